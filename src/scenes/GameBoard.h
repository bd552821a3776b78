#pragma once
// The world half of the game scene: the camera, the board sprite, the
// container the board is built in, the node, link and line templates, and
// the drawing surface over the board.
#include "engine/Engine.h"

namespace onestroke {

class GameBoard {
public:
    // Board units (level units x 0.015): the level file lays out its levels
    // on a 480 x 480 square.
    static constexpr float kBoardSize = 480.f * 0.015f;
    // What a node shows and what a finger finds: the picture is 50 level units
    // across; the collider reaches 32 from the centre, more than the picture
    // and less than half of the 80 units that keep two nodes apart, so a
    // finger never finds two at once.
    static constexpr float kNodeSize = 50.f * 0.015f;
    static constexpr float kNodeReach = 32.f * 0.015f;
    // 62.5 screen pixels per board unit: the board is 450 pixels wide.
    static constexpr float kCameraSize = 6.4f;
    // The board's centre sits this far above the screen's, in board units,
    // leaving room for the buttons below it.
    static constexpr float kBoardLift = 0.16f;

    static void build(engine::Engine& engine);
};

}  // namespace onestroke

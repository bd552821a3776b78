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
    // The board is 420 pixels wide on the 480 x 800 screen, its centre 55
    // pixels above the screen's: room for the clock above it, and for the
    // instruction, the two buttons and a banner ad below it.
    static constexpr float kBoardPixels = 420.f;
    static constexpr float kBoardLiftPixels = 55.f;
    static constexpr float kCameraSize = 400.f * kBoardSize / kBoardPixels;
    static constexpr float kBoardLift = kBoardLiftPixels * kBoardSize / kBoardPixels;

    // Win confetti flies over every piece of the board.
    static constexpr int kConfettiOrder = 10;

    static void build(engine::Engine& engine);
};

}  // namespace onestroke

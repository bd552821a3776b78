#pragma once
// A node of the board, on the child of the node object that also holds its
// collider and sprite: untouched (0), touched (1), or the node the stroke
// reached last (2). Its press handler applies the move rules; the engine runs
// it for a press on the node, and the stroke for every node under the finger.
#include <optional>
#include <string_view>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"

namespace onestroke {

class StrokeEffects;
class VornLink;

class VornNode final : public engine::Component {
public:
    // The sprite of the node where the stroke stands; none before the first
    // press of a stroke. It outlives boards and scenes: a sprite gone with
    // its scene reads as none.
    static inline engine::Ref<engine::Sprite> currentNode;

    void changeState(int state_);
    void OnUpdateTween(engine::Color value);
    // The move rules, in their order.
    void OnMouseDown();

    int currentState() const { return state; }
    void describe(nlohmann::json& out) const override;

protected:
    void onPointerDown() override { OnMouseDown(); }

private:
    // The controller on "serviceManager", looked up at each use; without one
    // the call is skipped with a line in the log that says which.
    StrokeEffects* strokeEffects(std::string_view wanted) const;
    // The link between this node and the current one, found by its name;
    // none when no link joins them.
    VornLink* linkToCurrent() const;
    // Tells the game-scene controller that the stroke now stands here.
    void noteStroke() const;

    int state = 0;
};

}  // namespace onestroke

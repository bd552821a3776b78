/*
 * Maps state numbers to colours for nodes and links, and reads the colour a tween starts from.
 */
#include "puzzle/StateColors.h"

#include "engine/Component.h"
#include "engine/SceneObject.h"
#include "engine/Sprite.h"

namespace onestroke {

std::optional<engine::Color> StateColors::ofNode(int state) {
    switch (state) {
        case 0: return kUntouched;
        case 1: return kTouched;
        case 2: return kNodeReached;
        default: return std::nullopt;
    }
}

// State 2 differs from the node table: red for a link travelled again, where a node reached turns
// green.
std::optional<engine::Color> StateColors::ofLink(int state) {
    switch (state) {
        case 0: return kUntouched;
        case 1: return kTouched;
        case 2: return kLinkFailed;
        default: return std::nullopt;
    }
}

engine::Color StateColors::present(const engine::Component& piece) {
    const auto* sprite = piece.sceneObject().getComponent<engine::Sprite>();
    return sprite ? sprite->color() : engine::Color{};
}

}  // namespace onestroke

/*
 * Stores a link's state and tweens its bar to the matching colour, raising the shared failure
 * flags on state 2.
 */
#include "puzzle/VornLink.h"

#include <nlohmann/json.hpp>

#include "common/GameData.h"
#include "engine/SceneObject.h"
#include "engine/Sprite.h"
#include "puzzle/StateColors.h"

namespace onestroke {

void VornLink::changeState(int state_) {
    state = state_;
    const engine::Color from = StateColors::present(*this);
    const std::optional<engine::Color> to = StateColors::ofLink(state_);
    // A state without a colour is already stored here, but it starts no tween and raises no flag.
    if (!to) return;
    GameData& data = GameData::getInstance();
    if (state_ == 2) data.isfail = true;
    StateColors::tween(*this, from, *to);
    if (state_ == 2) data.FailLink = true;
}

void VornLink::OnUpdateTween(engine::Color value) {
    if (auto* sprite = sceneObject().getComponent<engine::Sprite>()) sprite->setColor(value);
}

void VornLink::describe(nlohmann::json& out) const { out["state"] = state; }

}  // namespace onestroke

/*
 * Swells and tints the retry button each frame while the shared isfail flag is up.
 */
#include "puzzle/RetryCue.h"

#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "common/GameData.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

namespace onestroke {

namespace {
constexpr float kBeatsPerSecond = 1.2f;
constexpr float kSwell = 0.06f;
}  // namespace

void RetryCue::update() {
    const bool failed = GameData::getInstance().isfail;
    // One more pass runs after the flag clears, to restore the idle colour and a scale of 1.
    if (!failed && !showing_) return;
    showing_ = failed;
    if (failed) engine().wakeWithin(0.0);  // the beat
    beat_ = failed ? beat_ + time().deltaTime() : 0.f;
    // The raised cosine grows from 0 without a jump and peaks after about 0.42 seconds at 0.06, a
    // scale of 1.06.
    const float swell = failed ? kSwell * 0.5f * (1.f - std::cos(2.f * std::numbers::pi_v<float> * kBeatsPerSecond * beat_)) : 0.f;
    sceneObject().setLocalScale({1.f + swell, 1.f + swell, 1.f});
    if (auto* image = sceneObject().getComponent<engine::Image>()) image->setColor(failed ? alert_ : idle_);
}

void RetryCue::describe(nlohmann::json& out) const { out["retryCue"] = showing_; }

}  // namespace onestroke

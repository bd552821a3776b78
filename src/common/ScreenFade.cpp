/*
 * Runs a scene's black mask through two one-second alpha tweens. The reveal goes from 1 to 0 and
 * then deactivates the mask; the cover goes from 0 to 1 and then loads the next scene. The mask's
 * active state doubles as the busy flag: it is set as either fade starts, and fadeIn refuses to
 * begin while it is showing.
 */
#include "common/ScreenFade.h"

#include <nlohmann/json.hpp>

#include "engine/CloneMap.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"

namespace onestroke {

void ScreenFade::fadeOut() {
    if (!mask) return;
    mask->sceneObject().setActive(true);
    mask->setColor({0.f, 0.f, 0.f, 1.f});
    tweens().value(mask->sceneObject(), 1.f, 0.f, settings(), [this](float v) { OnUpdateTween(v); },
                   [this] { fadeOutOver(); });
}

void ScreenFade::fadeIn(const std::string& sceneName) {
    if (!mask || maskShown()) return;
    mask->sceneObject().setActive(true);
    mask->setColor({0.f, 0.f, 0.f, 0.f});
    // The name is captured by value, since the caller's string may be gone when the tween ends.
    tweens().value(mask->sceneObject(), 0.f, 1.f, settings(), [this](float v) { OnUpdateTween(v); },
                   [this, sceneName] { fadeInOver(sceneName); });
}

// Both fades drive the mask's alpha: a later one takes over. Owned by the
// fade, so nothing runs once it is gone, whatever becomes of the mask.
engine::TweenSettings ScreenFade::settings() {
    return engine::TweenSettings(kDuration, clock_).inChannel("alpha");
}

void ScreenFade::OnUpdateTween(float value) {
    if (mask) mask->setColor({0.f, 0.f, 0.f, value});
}

void ScreenFade::fadeOutOver() {
    if (mask) mask->sceneObject().setActive(false);
}

void ScreenFade::fadeInOver(const std::string& sceneName) { scenes().loadScene(sceneName); }

// Reads the mask unchecked, so callers test it first.
bool ScreenFade::maskShown() const { return mask->sceneObject().activeInHierarchy() && mask->enabled(); }

void ScreenFade::remapRefs(const engine::CloneMap& map) { map.remap(mask); }

void ScreenFade::describe(nlohmann::json& out) const {
    out["fadeClock"] = clock_ == engine::Clock::Real ? "real" : "scaled";
    out["maskShown"] = mask && maskShown();
}

}  // namespace onestroke

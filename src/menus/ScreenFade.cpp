/*
 * Hides scene changes behind a black mask. fadeOut takes it from opaque to clear and then switches
 * it off; fadeIn darkens it and loads the named scene once it is opaque. Both tween the opacity
 * through OnUpdateTween on the clock chosen for the screen.
 */
#include "menus/ScreenFade.h"

#include "engine/CloneMap.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"

namespace onestroke {

void ScreenFade::fadeOut() {
    if (!mask) return;
    mask->sceneObject().setActive(true);
    mask->setColor({0.f, 0.f, 0.f, 1.f});
    engine::Ref<ScreenFade> self(this);
    tweens().value(mask->sceneObject(), 1.f, 0.f, {kDuration, clock_},
                   [self](float v) { if (self) self->OnUpdateTween(v); },
                   [self] { if (self) self->fadeOutOver(); });
}

void ScreenFade::fadeIn(const std::string& sceneName) {
    // A mask still shown, by the opening fade or an earlier fadeIn, drops the call, so a second
    // tap cannot replace the scene already chosen.
    if (!mask || maskShown()) return;
    mask->sceneObject().setActive(true);
    mask->setColor({0.f, 0.f, 0.f, 0.f});
    engine::Ref<ScreenFade> self(this);
    tweens().value(mask->sceneObject(), 0.f, 1.f, {kDuration, clock_},
                   [self](float v) { if (self) self->OnUpdateTween(v); },
                   [self, sceneName] { if (self) self->fadeInOver(sceneName); });
}

void ScreenFade::OnUpdateTween(float value) {
    if (mask) mask->setColor({0.f, 0.f, 0.f, value});
}

void ScreenFade::fadeOutOver() {
    if (mask) mask->sceneObject().setActive(false);
}

void ScreenFade::fadeInOver(const std::string& sceneName) { scenes().loadScene(sceneName); }

// Reads mask without a test, so callers have to check it first, as fadeIn and describe do.
bool ScreenFade::maskShown() const { return mask->sceneObject().activeInHierarchy() && mask->enabled(); }

void ScreenFade::remapRefs(const engine::CloneMap& map) { map.remap(mask); }

void ScreenFade::describe(nlohmann::json& out) const {
    out["fadeClock"] = clock_ == engine::Clock::Real ? "real" : "scaled";
    out["maskShown"] = mask && maskShown();
}

}  // namespace onestroke

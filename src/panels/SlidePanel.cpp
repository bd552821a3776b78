/*
 * Moves a panel between two local heights with a tween and lets a completion handler set the state
 * flags at the end. Both directions share one helper that is handed the handler to call, and the
 * hide handler comes from the derived class. Starting a slide does not clear canShow here, so the
 * derived class must clear it to turn away requests meanwhile.
 */
#include "panels/SlidePanel.h"

#include <nlohmann/json.hpp>

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Tweens.h"
#include "services/Localization.h"

namespace onestroke {

void SlidePanel::OnShowCompleted() {
    isShowed = true;
    canShow = true;
}

void SlidePanel::slideIn() { slideTo(kShownY, &SlidePanel::OnShowCompleted); }

void SlidePanel::slideOut() { slideTo(kHiddenY, &SlidePanel::OnHideCompleted); }

// The call through the member pointer still dispatches virtually, so a derived override of the
// handler is what runs.
void SlidePanel::slideTo(float y, void (SlidePanel::*completed)()) {
    tweens().moveLocal(sceneObject(), engine::MoveTarget::alongY(y),
                       engine::TweenSettings(kSlideSeconds, engine::Clock::Scaled),
                       [this, completed] { (this->*completed)(); });
}

void SlidePanel::setCaption(std::string_view objectName, std::string_view key) {
    Localization::SetCaption(engine(), objectName, key);
}

void SlidePanel::setButtonInteractable(std::string_view name, bool interactable) {
    engine::SceneObject* object = engine().find(name);
    engine::Button* button = object ? object->getComponent<engine::Button>() : nullptr;
    if (!button) {
        engine::Log::warn(std::string(this->name()) + ": no button \"" + std::string(name) + "\" in the scene");
        return;
    }
    button->setInteractable(interactable);
}

void SlidePanel::describe(nlohmann::json& out) const {
    out["isShowed"] = isShowed;
    out["canShow"] = canShow;
}

}  // namespace onestroke

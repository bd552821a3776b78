#pragma once
// What the game scene's panels share: they wait out of view above the
// screen and drop in over the board, and a request that arrives while a
// slide runs is dropped, never queued.
#include <string_view>

#include "engine/Component.h"

namespace onestroke {

class SlidePanel : public engine::Component {
public:
    static constexpr float kShownY = 53.f;
    static constexpr float kHiddenY = 419.f;
    static constexpr float kSlideSeconds = 1.f;

    // Fully in view: the slide in has ended.
    bool isShowed = false;
    // No slide runs, so a show or hide request is taken.
    bool canShow = true;

    virtual void OnShowCompleted();
    virtual void OnHideCompleted() = 0;

    // In view and still: the only state in which an answer on the panel is
    // taken. isShowed stays true while the panel slides out, and a press
    // then would answer a second time.
    bool takesAnswer() const { return isShowed && canShow; }

    void describe(nlohmann::json& out) const override;

protected:
    SlidePanel() = default;
    SlidePanel(const SlidePanel&) = default;

    // The slides run on the game's scaled clock, like the level clock, so a
    // stopped game stops them too. Each ends in its completion handler.
    void slideIn();
    void slideOut();

    // The UI text in `objectName` or below it shows the text of `key`.
    void setCaption(std::string_view objectName, std::string_view key);
    // The button on the scene object `name`, if that object is in the scene.
    void setButtonInteractable(std::string_view name, bool interactable);

private:
    void slideTo(float y, void (SlidePanel::*completed)());
};

}  // namespace onestroke

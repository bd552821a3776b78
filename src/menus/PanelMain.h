#pragma once
// The main menu's screen controller: loads the saved progress once, reveals
// the menu, and leaves it for the level select through the start button.
#include "engine/SceneObject.h"
#include "menus/ScreenFade.h"

namespace onestroke {

class PanelMain final : public ScreenFade {
public:
    PanelMain() : ScreenFade(engine::Clock::Scaled) {}

    // The click of every menu button, told apart by the button's name.
    void OnClick(engine::SceneObject& g);

protected:
    void start() override;
};

}  // namespace onestroke

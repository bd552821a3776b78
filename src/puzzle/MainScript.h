#pragma once
// The game scene's screen controller: it reveals the board when the scene
// starts and leaves the scene through its menu buttons.
#include "engine/SceneObject.h"
#include "menus/ScreenFade.h"

namespace onestroke {

class MainScript final : public ScreenFade {
public:
    MainScript() : ScreenFade(engine::Clock::Scaled) {}

    // The scene's menu buttons, told apart by the pressed button's name.
    void buttonHandler(engine::SceneObject& control);
    void loadMainScene();
    void loadLevelScene();

protected:
    void start() override;

private:
    void hideParticle();
};

}  // namespace onestroke

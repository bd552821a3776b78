#pragma once
// The level select's screen controller. Its fades run on real time, so the
// screen can be left even while the game's clock is stopped.
#include "engine/Button.h"
#include "menus/ScreenFade.h"

namespace onestroke {

class LevelMenu final : public ScreenFade {
public:
    LevelMenu() : ScreenFade(engine::Clock::Real) {}

    void clickLevel(engine::Button& tbtn);
    void continueLevel();
    void backMain();
    void loadGameScene();
    void loadMainScene();

    // Set while the pages are dragged: a drag never opens a level.
    bool isMoving = false;

protected:
    void start() override;
};

}  // namespace onestroke

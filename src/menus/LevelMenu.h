#pragma once
// The level select of the "LevelMenu" scene, on the scene object "Canvas":
// ten levels to a page, pages one "bg" width apart, page turns and level
// taps with their sounds. The swipe detector drives it.
#include "menus/LevelSelect.h"

namespace onestroke {

class LevelMenu final : public LevelSelect {
public:
    LevelMenu() : LevelSelect(10, true) {}

protected:
    void beforePageCopies() override;
    engine::SceneObject& copyPage(engine::SceneObject& first, int c) override;
    void scaleButton(engine::SceneObject& button, engine::SceneObject& container) override;
    const char* scoreKey() const override { return "Total Score: "; }

private:
    float width_ = 0.f;  // of "bg": one page
};

}  // namespace onestroke

#pragma once
// The level select's other page layout: eight levels to a page at double
// size, pages spaced by a fraction of the screen width, and silent page
// turns and level taps. No scene of the game uses it and the swipe detector
// does not drive it; its pages turn by dots and bound controls.
#include "menus/LevelSelect.h"

namespace onestroke {

class LevelMenu1 final : public LevelSelect {
public:
    LevelMenu1();

    // The page spacing unit: the screen width over 8.5, in world units.
    float gap;

protected:
    void beforePageCopies() override;
    engine::SceneObject& copyPage(engine::SceneObject& first, int c) override;
    void scaleButton(engine::SceneObject& button, engine::SceneObject& container) override;
    const char* scoreKey() const override { return "totalScore"; }
};

}  // namespace onestroke

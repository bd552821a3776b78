#pragma once
// What the level select's two page layouts share: it builds one button per
// level on pages of `perpage`, side by side on a horizontal strip, one dot
// per page, the stars and lock of every level, the total score and the
// continue caption; then it turns pages (drags, dots, arrows) with a short
// real-time animation and opens the chosen level. A page's buttons are made
// when the page first comes into reach, so a visit that stays on the first
// pages holds their objects only, not every level's. Its fades run on real time
// too, so the screen can be left while the game's clock is stopped.
//
// The layouts differ in how the page copies are placed and scaled, in the
// score caption's key and in whether page turns and level taps make a sound.
#include <string>
#include <vector>

#include "common/ScreenFade.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"

namespace onestroke {

class LevelSelect : public ScreenFade {
public:
    static constexpr float kPageTurnSeconds = 0.3f;

    // The page strip, the parent of every page container ("mainContainer").
    engine::Ref<engine::SceneObject> mainContainer;
    // The strip's children when the select was built: the page containers.
    std::vector<engine::Ref<engine::SceneObject>> groups;
    // Pages were dragged since the last release was handled: level taps wait.
    bool isMoving = false;
    // Templates, set in the scene: a level button inside the first page
    // container, and a dot inside the row of dots.
    engine::Ref<engine::SceneObject> levelButton;
    engine::Ref<engine::SceneObject> dot;
    int page = 0;
    int pages = 1;  // index of the last page
    int perpage;
    std::vector<engine::Ref<engine::SceneObject>> gContainer;
    std::vector<engine::Ref<engine::SceneObject>> pageDots;
    // mask: see ScreenFade.
    // No page animation runs: drags and the arrows act only then.
    bool canmove = true;

    void move(float dis);
    void swipePage(float force);
    void GoRight();
    void GoLeft();
    void clickDot(engine::SceneObject& tdot);
    void continueLevel();
    void backMain();
    void loadGameScene();
    void loadMainScene();
    void clickLevel(engine::SceneObject& tbtn);
    void returnPage();
    void dotclicked();
    void setpageDot();

    void describe(nlohmann::json& out) const override;

protected:
    LevelSelect(int levelsPerPage, bool pageSounds)
        : ScreenFade(engine::Clock::Real), perpage(levelsPerPage), pageSounds_(pageSounds) {}
    LevelSelect(const LevelSelect&) = default;

    void start() override;
    void lateUpdate() override;
    void remapRefs(const engine::CloneMap& map) override;

    // Before the first copy of a page is made.
    virtual void beforePageCopies() = 0;
    // Copy number c (from 1) of the first page container, placed on the strip.
    virtual engine::SceneObject& copyPage(engine::SceneObject& first, int c) = 0;
    // A level button on its page, once its number is written.
    virtual void scaleButton(engine::SceneObject& button, engine::SceneObject& container) = 0;
    virtual const char* scoreKey() const = 0;

private:
    void build();
    // The buttons of page p, once.
    void buildPage(std::size_t p);
    void buildButton(int j);
    void animateTo(int target);
    // Only the pages in view or beside it are switched on, so a drag moves
    // a few hundred objects, not every level's.
    void showPagesInReach();
    engine::Routine swiped();
    void playSfx(const char* sound) const;

    bool pageSounds_;
    // Per page container: its buttons are made.
    std::vector<bool> pageBuilt_;
};

}  // namespace onestroke

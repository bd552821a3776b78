// The level select through the real "LevelMenu" scene: what it builds from
// the stored progress, level taps, the continue button, and page turns by
// drags, dots and arrows.
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/GameData.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Selectable.h"
#include "engine/Text.h"
#include "menus/LevelMenu.h"
#include "menus/MenuTesting.h"
#include "menus/SwipeHandler.h"
#include "scenes/BootScene.h"
#include "scenes/LevelMenuScene.h"
#include "support/GameHarness.h"

namespace onestroke {
namespace {

using testing::anyObject;
using testing::covered;
using testing::GameHarness;
using testing::levelSelect;
using testing::played;

constexpr float kRestX = 240.f;  // the middle of the screen
constexpr float kRowY = 440.f;   // a line across the page strip, y up

// The game started as a player starts it, the stored values in place first,
// then the level select opened and its reveal over.
void openLevelSelect(GameHarness& game, const std::map<std::string, int>& stored = {}) {
    for (const auto& [key, value] : stored) game.prefs().setInt(key, value);
    game.open(BootScene::kName);
    game.frames(engine::SceneManager::kAsyncFrames + 2);
    game.open("LevelMenu");
    game.wait(1.1);
}

// Level index j's button: its name depends on the lock, so it is found by its
// place on its page.
engine::SceneObject& button(GameHarness& game, int j) {
    LevelSelect& select = levelSelect(game);
    engine::SceneObject& page = *select.gContainer.at(static_cast<std::size_t>(j / select.perpage));
    std::vector<engine::SceneObject*> buttons;
    for (engine::SceneObject* child : page.children()) {
        if (child->activeSelf()) buttons.push_back(child);
    }
    return *buttons.at(static_cast<std::size_t>(j % select.perpage));
}

engine::Text& label(engine::SceneObject& button) { return *button.getComponentInChildren<engine::Text>(true); }
bool imageOn(engine::SceneObject& button, const char* child) {
    return button.findChild(child)->getComponent<engine::Image>()->enabled();
}
int starsShown(engine::SceneObject& button) {
    return imageOn(button, "star1") + imageOn(button, "star2") + imageOn(button, "star3");
}

float pageX(GameHarness& game, int page) {
    return levelSelect(game).gContainer.at(static_cast<std::size_t>(page))->position().x;
}

// Lets the page animation (0.3 s) end.
void settle(GameHarness& game) { game.wait(0.35); }

void goToPage(GameHarness& game, int page) {
    ASSERT_TRUE(game.tap("dot_" + std::to_string(page)));
    settle(game);
    ASSERT_EQ(levelSelect(game).page, page);
}

// check(j, button) for every level, each page turned to by its dot first.
template <class Check>
void everyLevel(GameHarness& game, Check check) {
    const LevelSelect& select = levelSelect(game);
    for (int page = 0; page <= select.pages; ++page) {
        if (page > 0) goToPage(game, page);
        for (int j = page * select.perpage; j < std::min((page + 1) * select.perpage, GameData::totalLevel); ++j) {
            SCOPED_TRACE(j);
            check(j, button(game, j));
        }
    }
}

// The page strip and everything on it.
int objectsUnder(const engine::SceneObject& object) {
    int count = 1;
    for (const engine::SceneObject* child : object.children()) count += objectsUnder(*child);
    return count;
}

TEST(LevelMenu, BuildsTwentySixPagesOfTenWithADotEach) {
    GameHarness game;
    openLevelSelect(game);
    LevelSelect& select = levelSelect(game);

    EXPECT_EQ(select.perpage, 10);
    EXPECT_EQ(select.pages, 25);
    ASSERT_EQ(select.gContainer.size(), 26u);
    ASSERT_EQ(select.groups.size(), 26u);
    EXPECT_EQ(select.mainContainer->childCount(), 26u);
    ASSERT_EQ(select.pageDots.size(), 26u);
    for (int i = 0; i < 26; ++i) {
        SCOPED_TRACE(i);
        engine::SceneObject* dot = game.find("dot_" + std::to_string(i));
        ASSERT_NE(dot, nullptr);
        EXPECT_EQ(dot->getComponent<engine::Image>()->color().a, i == 0 ? 1.f : 0.5f);
        // Pages lie one screen apart, the first at the middle.
        EXPECT_NEAR(pageX(game, i), kRestX + 480.f * static_cast<float>(i), 1e-3f);
    }
    // The first page's buttons are laid out by the page, each on the screen
    // and none on another.
    std::vector<engine::Rect> seen;
    for (int j = 0; j < 10; ++j) {
        const std::optional<engine::Rect> rect = game.engine().screenRectOf(button(game, j));
        ASSERT_TRUE(rect);
        EXPECT_GE(rect->x, 0.f);
        EXPECT_LE(rect->x + rect->w, 480.f);
        for (const engine::Rect& other : seen) EXPECT_NE(rect->center(), other.center()) << j;
        seen.push_back(*rect);
    }
    EXPECT_EQ(game.find("txtScore")->getComponent<engine::Text>()->text(), "Total Score: 0");
    EXPECT_EQ(game.find("confirm")->getComponentInChildren<engine::Text>()->text(), "Continue");

    goToPage(game, 25);
    for (int j = 250; j < 260; ++j) EXPECT_EQ(label(button(game, j)).text(), std::to_string(j + 1));
}

// A visit holds the objects of the pages it came near, not every level's: a
// page's buttons are made as it first comes into reach and stay made.
TEST(LevelMenu, APageIsMadeWhenItFirstComesIntoReach) {
    GameHarness game;
    openLevelSelect(game, {{"levelPassed", 259}});
    LevelSelect& select = levelSelect(game);
    const auto made = [&](int page) {
        int buttons = 0;
        for (engine::SceneObject* child : select.gContainer.at(static_cast<std::size_t>(page))->children()) {
            buttons += child->activeSelf() ? 1 : 0;
        }
        return buttons;
    };
    const auto pagesMade = [&] {
        int pages = 0;
        for (int page = 0; page < 26; ++page) pages += made(page) > 0 ? 1 : 0;
        return pages;
    };
    EXPECT_EQ(made(0), 10);
    EXPECT_EQ(made(1), 10);
    for (int page = 2; page < 26; ++page) EXPECT_EQ(made(page), 0) << page;
    const int perPage = 10 * objectsUnder(button(game, 0));
    const int emptyStrip = objectsUnder(*select.mainContainer) - 2 * perPage;
    EXPECT_LT(emptyStrip + 2 * perPage, 26 * perPage / 5);

    game.drag({400.f, kRowY}, {60.f, kRowY}, 8);
    settle(game);
    ASSERT_EQ(select.page, 1);
    EXPECT_EQ(made(2), 10) << "beside the page in view";
    EXPECT_EQ(made(4), 0);

    goToPage(game, 25);
    EXPECT_EQ(made(24), 10);
    EXPECT_EQ(made(25), 10);
    EXPECT_NE(game.find("level260"), nullptr);
    goToPage(game, 0);
    EXPECT_EQ(made(25), 10) << "out of reach again, kept";
    EXPECT_EQ(objectsUnder(*select.mainContainer), emptyStrip + pagesMade() * perPage);
}

// Only the pages in view or beside it are switched on; one that comes into
// view, dragged, turned to or flown past, is on and laid out when it shows.
TEST(LevelMenu, OnlyThePagesInReachAreOnAndEachShowsLaidOut) {
    GameHarness game;
    openLevelSelect(game);
    LevelSelect& select = levelSelect(game);
    const auto on = [&](int page) { return select.gContainer.at(static_cast<std::size_t>(page))->activeInHierarchy(); };
    EXPECT_TRUE(on(0));
    EXPECT_TRUE(on(1));
    for (int page = 2; page < 26; ++page) EXPECT_FALSE(on(page)) << page;
    std::vector<engine::Rect> laidOut;
    for (int j = 0; j < 10; ++j) laidOut.push_back(*game.engine().screenRectOf(button(game, j)));

    int shown = 0;
    game.afterEachFrame([&] {
        for (int page = 0; page < 26; ++page) {
            // Half a page plus a page's half: some of it is on the screen.
            if (std::fabs(pageX(game, page) - kRestX) >= 470.f) continue;
            ++shown;
            EXPECT_TRUE(on(page)) << "page " << page << " in view at x " << pageX(game, page);
            const int j = page * 10 + 7;
            const std::optional<engine::Rect> rect = game.engine().screenRectOf(button(game, j));
            ASSERT_TRUE(rect);
            EXPECT_NEAR(rect->x - (pageX(game, page) - kRestX), laidOut[7].x, 1e-2f) << "level " << j + 1;
            EXPECT_NEAR(rect->y, laidOut[7].y, 1e-2f) << "level " << j + 1;
        }
    });
    game.drag({400.f, kRowY}, {60.f, kRowY}, 8);
    settle(game);
    goToPage(game, 25);
    game.drag({100.f, kRowY}, {300.f, kRowY}, 8);
    settle(game);
    game.afterEachFrame({});
    EXPECT_GT(shown, 30);

    EXPECT_EQ(select.page, 24);
    EXPECT_TRUE(on(23));
    EXPECT_TRUE(on(24));
    EXPECT_TRUE(on(25));
    EXPECT_FALSE(on(22));
    EXPECT_FALSE(on(0));
    for (int j = 0; j < 10; ++j) EXPECT_EQ(*game.engine().screenRectOf(button(game, 240 + j)), laidOut[j]) << j;
}

struct LockCase {
    const char* name;
    int levelPassed;
    int unlocked;       // levels 1 to this one have handlers
    int continueIndex;  // what the continue button opens
};

class LevelLocks : public ::testing::TestWithParam<LockCase> {};

TEST_P(LevelLocks, UnlockUpToTheStoredProgressAndContinueThere) {
    const LockCase& c = GetParam();
    GameHarness game;
    openLevelSelect(game, {{"levelPassed", c.levelPassed}});

    everyLevel(game, [&](int j, engine::SceneObject& b) {
        const bool open = j < c.unlocked;
        EXPECT_EQ(b.name(), open ? "level" + std::to_string(j + 1) : "levelButton(Clone)");
        EXPECT_EQ(label(b).enabled(), open);
        EXPECT_EQ(imageOn(b, "lock"), !open);
        EXPECT_EQ(b.getComponent<engine::Button>()->onClick().listenerCount(), open ? 1u : 0u);
    });

    // A locked level does nothing when tapped.
    if (c.unlocked < GameData::totalLevel) {
        goToPage(game, c.unlocked / 10);
        const int clicks = played(game, "click");
        ASSERT_TRUE(game.engine().screenPointOf(button(game, c.unlocked)));
        const engine::Vec2 at = *game.engine().screenPointOf(button(game, c.unlocked));
        game.touchDown(at);
        game.touchUp(at);
        EXPECT_FALSE(covered(game));
        EXPECT_EQ(played(game, "click"), clicks);
    }

    ASSERT_TRUE(game.tap("confirm"));
    EXPECT_EQ(GameData::getInstance().cLevel, c.continueIndex);
    game.wait(1.05);
    EXPECT_EQ(game.scene(), "Game");
    EXPECT_EQ(GameData::getInstance().cLevel, c.continueIndex);
}

INSTANTIATE_TEST_SUITE_P(Progress, LevelLocks,
                         ::testing::Values(LockCase{"Fresh", 0, 1, 0}, LockCase{"Seven", 7, 8, 7},
                                           LockCase{"LastLevel", 259, 260, 259},
                                           // Beyond the last level: everything open, continue opens the last.
                                           LockCase{"BeyondTheEnd", 300, 260, 259},
                                           // Below zero: the first level stays open and continue opens it.
                                           LockCase{"Negative", -5, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LevelMenu, ShowsTheStoredStarsOfEveryLevelAndTheTotalScore) {
    // Stored counts outside 0..3 show as many stars as there are, or none.
    const std::map<int, int> stars{{0, 3}, {1, 1}, {2, 0}, {3, 2}, {5, 7}, {6, -2}, {258, 2}, {259, 3}};
    std::map<std::string, int> stored{{"levelPassed", 259}, {"levelScore_3", 40}, {"levelScore_10", 95}};
    for (const auto& [j, count] : stars) stored["levelStar_" + std::to_string(j)] = count;
    GameHarness game;
    openLevelSelect(game, stored);

    everyLevel(game, [&](int j, engine::SceneObject& b) {
        const auto it = stars.find(j);
        const int count = it == stars.end() ? 0 : it->second;
        EXPECT_EQ(starsShown(b), count < 0 ? 0 : count > 3 ? 3 : count);
    });
    EXPECT_EQ(game.find("txtScore")->getComponent<engine::Text>()->text(), "Total Score: 135");
}

TEST(LevelMenu, ALevelTapCoversAndOpensTheGameWithThatLevel) {
    GameHarness game;
    openLevelSelect(game, {{"levelPassed", 7}});
    const int clicks = played(game, "click");
    ASSERT_TRUE(game.tap("level3"));
    EXPECT_EQ(GameData::getInstance().cLevel, 2);
    EXPECT_TRUE(covered(game));
    EXPECT_EQ(played(game, "click"), clicks + 1);
    // A second tap while the cover runs changes the level but not the scene
    // that the first one asked for.
    ASSERT_TRUE(game.tap("level5"));
    EXPECT_EQ(GameData::getInstance().cLevel, 4);
    game.wait(1.0);
    EXPECT_EQ(game.scene(), "Game");
}

TEST(LevelMenu, ATapDuringTheRevealStoresTheLevelButStays) {
    GameHarness game;
    game.prefs().setInt("levelPassed", 7);
    game.open(BootScene::kName);
    game.frames(engine::SceneManager::kAsyncFrames + 2);
    game.open("LevelMenu");
    const int clicks = played(game, "click");
    ASSERT_TRUE(game.tap("level4"));
    EXPECT_EQ(GameData::getInstance().cLevel, 3);
    EXPECT_EQ(played(game, "click"), clicks + 1);
    game.wait(2.0);
    EXPECT_EQ(game.scene(), "LevelMenu");
    EXPECT_FALSE(covered(game));
}

TEST(LevelMenu, ADragThatEndsOverALevelButtonDoesNotOpenIt) {
    GameHarness game;
    openLevelSelect(game, {{"levelPassed", 7}});
    const int clicks = played(game, "click");
    const engine::Vec2 at = *game.engine().screenPointOf(*game.find("level2"));

    // Press on the button, drag a little aside and back, lift over it: the
    // button takes that as a tap in the frame of the release.
    game.touchDown(at);
    game.touchMove({at.x - 15.f, at.y});
    game.touchMove(at);
    EXPECT_TRUE(levelSelect(game).isMoving);
    game.touchUp(at);
    EXPECT_FALSE(levelSelect(game).isMoving) << "cleared at the end of the release's frame";

    EXPECT_EQ(played(game, "click"), clicks + 1) << "the tap still clicks";
    EXPECT_FALSE(covered(game));
    EXPECT_FALSE(levelSelect(game).canmove) << "the page returns to its place";
    settle(game);
    EXPECT_EQ(levelSelect(game).page, 0);
    EXPECT_NEAR(pageX(game, 0), kRestX, 1e-3f);
    game.wait(1.1);
    EXPECT_EQ(game.scene(), "LevelMenu");

    // A plain tap afterwards opens it.
    ASSERT_TRUE(game.tap("level2"));
    EXPECT_EQ(GameData::getInstance().cLevel, 1);
    EXPECT_TRUE(covered(game));
}

struct ReleaseCase {
    const char* name;
    int fromPage;
    float pageShift;  // how far the drag carries the page, in pixels (+ right)
    bool strong;
    int toPage;
};

class PageRelease : public ::testing::TestWithParam<ReleaseCase> {};

// The pages follow the finger at 2/3 of its speed at 60 frames a second, so
// the finger travels 1.5 times the page's shift. A slow drag ends weak, a
// quick one strong.
TEST_P(PageRelease, TurnsOrReturnsByPosition) {
    const ReleaseCase& c = GetParam();
    GameHarness game;
    openLevelSelect(game);
    if (c.fromPage != 0) goToPage(game, c.fromPage);
    const int pushes = played(game, "push");

    const float finger = c.pageShift * 1.5f;
    const engine::Vec2 from{finger < 0.f ? 450.f : 30.f, kRowY};
    const int steps = c.strong ? 4 : 200;
    game.touchDown(from);
    for (int i = 1; i <= steps; ++i) {
        game.touchMove({from.x + finger * static_cast<float>(i) / static_cast<float>(steps), kRowY});
    }
    EXPECT_NEAR(pageX(game, c.fromPage), kRestX + c.pageShift, 0.5f) << "the page follows the finger";
    game.touchUp({from.x + finger, kRowY});
    const float force = std::fabs(game.find("SwipeHandler")->getComponent<SwipeHandler>()->lastForce());
    EXPECT_EQ(force >= 1.f, c.strong) << force;

    EXPECT_EQ(levelSelect(game).page, c.toPage);
    EXPECT_EQ(played(game, "push"), pushes + (c.toPage != c.fromPage ? 1 : 0));
    settle(game);
    EXPECT_TRUE(levelSelect(game).canmove);
    EXPECT_NEAR(pageX(game, c.toPage), kRestX, 1e-3f) << "the chosen page comes to rest in the middle";
    EXPECT_EQ(game.find("dot_" + std::to_string(c.toPage))->getComponent<engine::Image>()->color().a, 1.f);
}

INSTANTIATE_TEST_SUITE_P(
    Releases, PageRelease,
    ::testing::Values(ReleaseCase{"WeakLeft03W", 0, -144.f, false, 1},   //
                      ReleaseCase{"WeakRight03W", 1, 144.f, false, 1},   //
                      ReleaseCase{"WeakRight06W", 1, 288.f, false, 0},   //
                      ReleaseCase{"WeakLeftOnTheLastPage", 25, -144.f, false, 25},
                      ReleaseCase{"StrongShortLeft", 0, -20.f, true, 1},
                      ReleaseCase{"StrongShortRight", 3, 20.f, true, 2},
                      ReleaseCase{"StrongLeftOnTheLastPage", 25, -60.f, true, 25},
                      ReleaseCase{"StrongRightOnTheFirstPage", 0, 60.f, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelMenu, ADotTappedDuringAPageTurnTurnsToItsPageAtOnce) {
    GameHarness game;
    openLevelSelect(game);
    ASSERT_TRUE(game.tap("btnRight"));
    EXPECT_EQ(levelSelect(game).page, 1);
    EXPECT_FALSE(levelSelect(game).canmove);
    ASSERT_TRUE(game.tap("dot_3"));
    EXPECT_EQ(levelSelect(game).page, 3);
    // The arrows wait for the animation to end.
    ASSERT_TRUE(game.tap("btnRight"));
    EXPECT_EQ(levelSelect(game).page, 3);
    settle(game);
    EXPECT_TRUE(levelSelect(game).canmove);
    EXPECT_NEAR(pageX(game, 3), kRestX, 1e-3f);
    for (int i = 0; i < 26; ++i) {
        EXPECT_EQ(game.find("dot_" + std::to_string(i))->getComponent<engine::Image>()->color().a, i == 3 ? 1.f : 0.5f);
    }
}

TEST(LevelMenu, ArrowsStopAtTheFirstAndLastPageWithoutASound) {
    GameHarness game;
    openLevelSelect(game);
    const int pushes = played(game, "push");
    ASSERT_TRUE(game.tap("btnLeft"));
    settle(game);
    EXPECT_EQ(levelSelect(game).page, 0);
    EXPECT_EQ(played(game, "push"), pushes);
    EXPECT_TRUE(levelSelect(game).canmove);

    // The page turn runs on real time: a stopped game clock does not hold it.
    game.engine().time().setTimeScale(0.f);
    ASSERT_TRUE(game.tap("btnRight"));
    settle(game);
    EXPECT_EQ(levelSelect(game).page, 1);
    EXPECT_EQ(played(game, "push"), pushes + 1);
    EXPECT_NEAR(pageX(game, 1), kRestX, 1e-3f);
    game.engine().time().setTimeScale(1.f);

    goToPage(game, 25);
    ASSERT_TRUE(game.tap("btnRight"));
    settle(game);
    EXPECT_EQ(levelSelect(game).page, 25);
    EXPECT_EQ(played(game, "push"), pushes + 1);
    EXPECT_NEAR(pageX(game, 25), kRestX, 1e-3f);
    ASSERT_TRUE(game.tap("btnLeft"));
    EXPECT_EQ(levelSelect(game).page, 24);
}

TEST(LevelMenu, ADotThatNamesNoPageIsIgnored) {
    GameHarness game;
    openLevelSelect(game);
    engine::SceneObject& stray = game.engine().createObject("dot_99");
    engine::SceneObject& tap = game.engine().createObject("btnDot", &stray);
    engine::Log::Capture log;
    levelSelect(game).clickDot(tap);
    EXPECT_EQ(levelSelect(game).page, 0);
    EXPECT_TRUE(levelSelect(game).canmove);
    EXPECT_TRUE(log.contains("names no page"));
}

TEST(LevelMenu, APageSizeBelowOneIsLoggedAndTakenAsOne) {
    GameHarness game;
    game.engine().scenes().registerScene("LevelMenuNoPageSize", [](engine::Engine& e) {
        LevelMenuScene::buildAround(e, [](engine::SceneObject& canvas) -> LevelSelect& {
            auto& select = canvas.addComponent<LevelMenu>();
            select.perpage = 0;
            return select;
        });
    });
    engine::Log::Capture log;
    game.open("LevelMenuNoPageSize");
    EXPECT_TRUE(log.contains("perpage 0 is not a page size"));
    EXPECT_EQ(levelSelect(game).perpage, 1);
    EXPECT_EQ(levelSelect(game).pages, 259);
    EXPECT_EQ(levelSelect(game).gContainer.size(), 260u);
    EXPECT_EQ(label(button(game, 1)).text(), "2");
    // This scene has no swipe detector and more dots than the screen shows.
    levelSelect(game).clickDot(*anyObject(game, "dot_259")->findChild("btnDot"));
    settle(game);
    EXPECT_EQ(label(button(game, 259)).text(), "260");
}

TEST(LevelMenu, TheBackButtonClicksAndCoversBackToTheMainMenu) {
    GameHarness game;
    openLevelSelect(game);
    const int clicks = played(game, "click");
    ASSERT_TRUE(game.tap("btnBack"));
    EXPECT_EQ(played(game, "click"), clicks + 1);
    EXPECT_TRUE(covered(game));
    game.wait(1.05);
    EXPECT_EQ(game.scene(), "MainMenu");
}

// What the tiles look like under a finger: a tile shows its press by a
// darker face, seen in the frame it is drawn in.
bool looksPressed(engine::SceneObject& tile) {
    return tile.getComponent<engine::Image>()->stateTint() == engine::Selectable::kPressedTint;
}

// The pressed look is where a press will do something: on an unlocked tile
// held still, never on a locked one, and on none while the pages follow the
// finger across locked and unlocked tiles alike.
TEST(LevelMenu, OnlyAnUnlockedTileHeldStillLooksPressed) {
    GameHarness game;
    openLevelSelect(game, {{"levelPassed", 3}});
    engine::SceneObject& locked = button(game, 6);
    game.touchDown(*game.engine().screenPointOf(locked));
    EXPECT_FALSE(looksPressed(locked));
    game.touchUp(*game.engine().screenPointOf(locked));
    settle(game);

    engine::SceneObject& unlocked = button(game, 3);
    engine::Vec2 at = *game.engine().screenPointOf(unlocked);
    game.touchDown(at);
    EXPECT_TRUE(looksPressed(unlocked));
    for (int step = 0; step < 20; ++step) {
        at.x -= 12.f;
        at.y -= 6.f;  // down across the locked row
        game.touchMove(at);
        for (int j = 0; j < 20; ++j) EXPECT_FALSE(looksPressed(button(game, j))) << "level " << j + 1 << ", step " << step;
    }
    game.touchUp(at);
    settle(game);
    for (int j = 0; j < 20; ++j) EXPECT_FALSE(looksPressed(button(game, j))) << "level " << j + 1;

    // The next press on it shows again.
    game.touchDown(*game.engine().screenPointOf(unlocked));
    EXPECT_TRUE(looksPressed(unlocked));
}

}  // namespace
}  // namespace onestroke

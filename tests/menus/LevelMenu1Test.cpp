// The level select's second page layout, built into the level select's
// scene in place of the first (the game itself places it nowhere).
#include <string>

#include <gtest/gtest.h>

#include "common/GameData.h"
#include "engine/Button.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "menus/LevelMenu1.h"
#include "menus/MenuTesting.h"
#include "menus/SwipeHandler.h"
#include "scenes/BootScene.h"
#include "scenes/LevelMenuScene.h"
#include "support/GameHarness.h"

namespace onestroke {
namespace {

using testing::covered;
using testing::GameHarness;
using testing::levelSelect;
using testing::played;

// Each test starts on this layout with its reveal over, in a scene registered under its own name,
// so the opening and waiting done here is not repeated in the tests.
class Layout1 : public ::testing::Test {
protected:
    Layout1() {
        game.engine().scenes().registerScene("LevelMenu1", [](engine::Engine& e) {
            // The scene builder takes the level select from this callback, which is where the
            // second layout goes onto the canvas.
            LevelMenuScene::buildAround(
                e, [](engine::SceneObject& canvas) -> LevelSelect& { return canvas.addComponent<LevelMenu1>(); });
            e.createObject("SwipeHandler").addComponent<SwipeHandler>();
        });
        // Stored before any scene opens, because the level select builds its locks from it: 9
        // passed leaves level 10 (index 9) as the furthest open one.
        game.prefs().setInt("levelPassed", 9);
        game.open(BootScene::kName);
        game.frames(engine::SceneManager::kAsyncFrames + 2);
        game.open("LevelMenu1");
        // Outlasts the reveal; a press during it could store a level without leaving the scene.
        game.wait(1.1);
    }

    LevelMenu1& select() { return levelSelect<LevelMenu1>(game); }
    // Clicks the button directly, with no pointer involved, so neither screen position nor
    // dragging matters.
    void press(const char* button) { game.find(button)->getComponent<engine::Button>()->click(); }

    GameHarness game;
    // As a member it is already capturing when the constructor body opens the scenes, so messages
    // logged while they are built can be checked.
    engine::Log::Capture log;
};

TEST_F(Layout1, BuildsThirtyThreePagesOfEightSpacedByTheGap) {
    EXPECT_EQ(select().perpage, 8);
    // The last page's index, not a count: 260 levels at 8 a page fill pages 0 to 32.
    EXPECT_EQ(select().pages, 32);
    ASSERT_EQ(select().gContainer.size(), 33u);
    EXPECT_EQ(select().pageDots.size(), 33u);
    EXPECT_NE(game.find("dot_32"), nullptr);
    EXPECT_FLOAT_EQ(select().gap, 480.f / 8.5f);

    const float firstX = select().gContainer[0]->position().x;
    for (int c = 1; c <= 32; ++c) {
        SCOPED_TRACE(c);
        // Page 1 lies 9 gaps from page 0 (about 508), but later pages follow 8 gaps apart (about
        // 452).
        EXPECT_NEAR(select().gContainer[static_cast<std::size_t>(c)]->position().x,
                    firstX + select().gap * static_cast<float>(c * 8 + 1), 1e-2f);
    }
    // Its buttons are made once it comes into reach.
    ASSERT_TRUE(game.tap("dot_32"));
    game.wait(0.35);
    ASSERT_EQ(select().page, 32);
    int onLastPage = 0;
    for (engine::SceneObject* b : select().gContainer.back()->children()) {
        if (!b->activeSelf()) continue;
        // Page 32 starts at index 32 * 8 = 256, so its labels run from 257 to 260.
        EXPECT_EQ(b->getComponentInChildren<engine::Text>(true)->text(), std::to_string(257 + onLastPage));
        EXPECT_EQ(b->localScale(), (engine::Vec3{2.f, 2.f, 1.f}));
        ++onLastPage;
    }
    EXPECT_EQ(onLastPage, 4);
    EXPECT_EQ(select().gContainer.back()->localScale(), (engine::Vec3{1.f, 1.f, 1.f}));
    // Its caption key is the language's own "totalScore".
    EXPECT_EQ(game.find("txtScore")->getComponent<engine::Text>()->text(), "Total Score:0");
}

TEST_F(Layout1, TheSwipeDetectorDoesNotDriveIt) {
    EXPECT_TRUE(log.contains("no level select on \"Canvas\"")) << "a scene fault says so";
    const float before = select().gContainer[0]->position().x;
    game.drag({400.f, 440.f}, {100.f, 440.f}, 6);
    EXPECT_FLOAT_EQ(select().gContainer[0]->position().x, before);
    EXPECT_EQ(select().page, 0);
}

TEST_F(Layout1, TurnsPagesAndOpensLevelsSilentlyButBackStillClicks) {
    const int clicks = played(game, "click");
    press("btnRight");
    game.wait(0.35);
    EXPECT_EQ(select().page, 1);
    EXPECT_NEAR(select().gContainer[1]->position().x, 240.f, 1e-2f);
    EXPECT_EQ(played(game, "push"), 0);

    // A level tap while the pages count as dragged does nothing at all.
    select().move(5.f);
    press("level2");
    EXPECT_FALSE(covered(game));
    // Ends the drag begun by move(), so that the next level press counts.
    select().swipePage(0.f);
    game.wait(0.35);

    press("level10");
    EXPECT_EQ(GameData::getInstance().cLevel, 9);
    EXPECT_TRUE(covered(game));
    EXPECT_EQ(played(game, "click"), clicks);
    game.wait(1.05);
    EXPECT_EQ(game.scene(), "Game");
}

TEST_F(Layout1, ContinueIsSilentAndBackClicks) {
    const int clicks = played(game, "click");
    press("confirm");
    EXPECT_EQ(GameData::getInstance().cLevel, 9);
    EXPECT_TRUE(covered(game));
    EXPECT_EQ(played(game, "click"), clicks);

    // Opened afresh, since the continue press has already covered the screen.
    game.open("LevelMenu1");
    game.wait(1.1);
    press("btnBack");
    EXPECT_EQ(played(game, "click"), clicks + 1);
    game.wait(1.05);
    EXPECT_EQ(game.scene(), "MainMenu");
}

}  // namespace
}  // namespace onestroke

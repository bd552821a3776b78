// The scenes and the fades between them, driven through the real scenes.
#include <cstdint>
#include <set>

#include <gtest/gtest.h>

#include "engine/Image.h"
#include "menus/LevelMenu.h"
#include "menus/PanelMain.h"
#include "puzzle/MainScript.h"
#include "scenes/BootScene.h"
#include "scenes/LevelMenuScene.h"
#include "support/GameHarness.h"

namespace onestroke {
namespace {

using testing::GameHarness;

// Follows the black mask that hides scene changes, by sampling its visibility and alpha between
// timed waits. The mask is looked up anew on each call, through the first object with a
// ScreenFade, so the result follows a scene change; it is null if there is none. Alpha 1 is full
// black, and a hidden mask means the reveal is over. Reveal and cover each last about a second, so
// a wait of 0.5 lands in the middle and one slightly above 1 lands behind the end.
engine::Image* mask(GameHarness& game) {
    for (engine::SceneObject* object : game.engine().objects()) {
        if (auto* fade = object->getComponent<ScreenFade>()) return fade->mask.get();
    }
    return nullptr;
}

// False in two cases: the scene has no fade, or its mask is inactive. The null test has to come
// first, as the second call dereferences the result.
bool maskShown(GameHarness& game) { return mask(game) && mask(game)->sceneObject().activeInHierarchy(); }

struct SceneCase {
    const char* scene;
    const char* leaveButton;
    const char* target;
};

class EveryMainScene : public ::testing::TestWithParam<SceneCase> {};

TEST_P(EveryMainScene, RevealsThenLeavesUnderACover) {
    GameHarness game;
    game.open(GetParam().scene);
    ASSERT_TRUE(maskShown(game));
    EXPECT_EQ(mask(game)->color(), (engine::Color{0.f, 0.f, 0.f, 1.f}));

    game.wait(0.5);
    ASSERT_TRUE(maskShown(game));
    const float half = mask(game)->color().a;
    EXPECT_GT(half, 0.f);
    EXPECT_LT(half, 0.1f);  // exponential ease-out: most of the way after half the time

    // A leave request during the reveal is dropped, not queued.
    ASSERT_TRUE(game.tap(GetParam().leaveButton));
    // Brings the total to 1.1 seconds since opening, just past the reveal.
    game.wait(0.6);
    EXPECT_FALSE(maskShown(game));
    // Longer than a whole cover, so a request that had been queued would have changed the scene by
    // now.
    game.wait(1.5);
    EXPECT_EQ(game.scene(), GetParam().scene);

    ASSERT_TRUE(game.tap(GetParam().leaveButton));
    ASSERT_TRUE(maskShown(game));
    EXPECT_LT(mask(game)->color().a, 0.5f);  // the cover starts from transparent
    game.wait(0.5);
    EXPECT_EQ(game.scene(), GetParam().scene);
    // Together with the wait before, 1.05 seconds: the load comes at the end of the cover,
    // somewhere after the half second at which the old scene was still there.
    game.wait(0.55);
    EXPECT_EQ(game.scene(), GetParam().target);
    EXPECT_TRUE(maskShown(game));  // and the new scene reveals itself
}

// Scenes appear more than once in the table, so the button is added to keep the test names unique,
// as in LevelMenu_confirm and LevelMenu_btnBack.
INSTANTIATE_TEST_SUITE_P(Scenes, EveryMainScene,
                         ::testing::Values(SceneCase{"MainMenu", "btnStart", "LevelMenu"},
                                           SceneCase{"LevelMenu", "confirm", "Game"},
                                           SceneCase{"LevelMenu", "btnBack", "MainMenu"},
                                           SceneCase{"Game", "btnMain", "MainMenu"},
                                           SceneCase{"Game", "btnMenu", "LevelMenu"}),
                         [](const auto& info) {
                             return std::string(info.param.scene) + "_" + info.param.leaveButton;
                         });

TEST(SceneFlow, TwoLeaveRequestsDuringOneCoverLoadTheSceneOnce) {
    GameHarness game;
    int loads = 0;
    // Registers a counting builder under the scene's own name; it still calls the real build, so
    // the flow is unchanged. It has to be in place before btnStart asks for the scene.
    game.engine().scenes().registerScene("LevelMenu", [&loads](engine::Engine& e) {
        ++loads;
        LevelMenuScene::build(e);
    });
    game.open("MainMenu");
    game.wait(1.1);
    ASSERT_TRUE(game.tap("btnStart"));
    game.wait(0.3);
    ASSERT_TRUE(game.tap("btnStart"));
    game.wait(1.0);
    EXPECT_EQ(loads, 1);
}

// The main menu and the game reveal in scaled time and stand still at scale 0. The level select
// reveals and covers in real time, so it can be left even then. The scale stays 0 across the open
// calls.
TEST(SceneFlow, TimeScaleZeroFreezesTheScaledFadesButNotTheRealTimeOnes) {
    GameHarness game;
    game.open("MainMenu");
    game.engine().time().setTimeScale(0.f);
    game.wait(2.0);
    EXPECT_TRUE(maskShown(game));
    EXPECT_EQ(mask(game)->color().a, 1.f);

    game.open("Game");
    game.wait(2.0);
    EXPECT_TRUE(maskShown(game));

    game.open("LevelMenu");
    game.wait(1.05);
    EXPECT_FALSE(maskShown(game));
    ASSERT_TRUE(game.tap("btnBack"));
    game.wait(1.05);
    EXPECT_EQ(game.scene(), "MainMenu");
}

// The boot and the audio host both ask for the main menu; it was built twice,
// and the player saw black, a dim menu, black again, then the fade anew.
TEST(SceneFlow, TheBootFadesIntoOneMainMenuAndItsMaskNeverDarkensAgain) {
    GameHarness game;
    game.open(BootScene::kName);
    // Collects the serial of the menu panel seen in each frame; a menu built a second time would
    // add a second entry.
    std::set<std::uint64_t> menus;
    float darkness = 1.f;  // the boot scene is black
    // At 60 frames a second, 75 frames are 1.25 seconds, which takes in the whole reveal.
    for (int frame = 1; frame <= 75; ++frame) {
        game.frames(1);
        ASSERT_EQ(game.scene(), "MainMenu");
        ASSERT_NE(game.engine().findObjectOfType<PanelMain>(), nullptr);
        menus.insert(game.engine().findObjectOfType<PanelMain>()->serial());
        // A hidden mask counts as 0, so a mask that comes back after the reveal also breaks the
        // comparison below.
        const float now = maskShown(game) ? mask(game)->color().a : 0.f;
        if (frame == 1) {
            EXPECT_EQ(now, 1.f) << "the menu's first frame is black";
        }
        EXPECT_LE(now, darkness) << "frame " << frame;
        darkness = now;
    }
    EXPECT_EQ(menus.size(), 1u);
    EXPECT_FALSE(maskShown(game));
    ASSERT_NE(game.find("music"), nullptr);
    EXPECT_TRUE(game.find("music")->persistent());
}

struct BackCase {
    const char* from;
    const char* to;
};

class BackKey : public ::testing::TestWithParam<BackCase> {};

TEST_P(BackKey, LoadsTheSceneBehindAtOnceAndItStillReveals) {
    GameHarness game;
    game.open(BootScene::kName);
    game.frames(engine::SceneManager::kAsyncFrames + 2);
    game.open(GetParam().from);
    game.wait(1.2);
    // Stops time as a pause would, to show that the back key sets the scale to 1 again; the main
    // menu's reveal would otherwise stand still.
    game.engine().time().setTimeScale(0.f);
    game.key("Escape");
    EXPECT_EQ(game.engine().time().timeScale(), 1.f);
    // One frame is enough because the back key skips the cover that the buttons go through.
    game.frames(1);
    EXPECT_EQ(game.scene(), GetParam().to);
    ASSERT_TRUE(maskShown(game));
    EXPECT_EQ(mask(game)->color().a, 1.f);
}

INSTANTIATE_TEST_SUITE_P(Scenes, BackKey,
                         ::testing::Values(BackCase{"Game", "LevelMenu"}, BackCase{"LevelMenu", "MainMenu"}),
                         [](const auto& info) { return std::string(info.param.from); });

TEST(SceneFlow, BackKeyOnTheMainMenuClosesTheGameWithoutLoadingAScene) {
    GameHarness game;
    game.open(BootScene::kName);
    game.frames(engine::SceneManager::kAsyncFrames + 2);
    game.wait(1.2);
    game.key("Escape");
    // One frame more than BackKey needs to see a new scene, so a load would show here.
    game.frames(2);
    EXPECT_EQ(game.scene(), "MainMenu");
    EXPECT_TRUE(game.engine().quitRequested());
}

}  // namespace
}  // namespace onestroke

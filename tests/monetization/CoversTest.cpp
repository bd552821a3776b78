// What covers the game: the phone's full-screen ads and videos pause it as a
// phone pauses an app under them, and the back key closes whatever is on top
// (the phone's own screens first, then the game's own windows) before it
// acts on the scene.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Services.h"
#include "common/GameData.h"
#include "engine/Log.h"
#include "puzzle/MainScript.h"
#include "scenes/BootScene.h"
#include "services/GameManager.h"

namespace onestroke {
namespace {

using testing::GameHarness;
using testing::ads;

// Boots the way the program does (the audio host, which owns the back key,
// comes with the boot), so every ad has loaded by the time the test acts.
void boot(GameHarness& game) {
    game.open(BootScene::kName);
    game.frames(engine::SceneManager::kAsyncFrames + 2);
    game.wait(1.2);
}

void openLevel(GameHarness& game, int level) {
    GameData::getInstance().cLevel = level;
    game.open("Game");
    game.wait(1.05);
}

int clock() { return MainScript::current()->timeCount; }

struct PauseCase {
    const char* name;
    std::vector<std::string> settings;
    const char* overlay;
    std::function<void(GameHarness&)> show;
    bool closesItself;  // a video ends on its own; an interstitial waits for its close control
};

void PrintTo(const PauseCase& c, std::ostream* out) { *out << c.name; }

// The reward button of the hint panel, with no hint left, as a player asks
// for a video.
void videoFromTheHintPanel(GameHarness& game) {
    ASSERT_TRUE(game.tap("btnTip"));
    game.wait(1.05);
    ASSERT_TRUE(game.tap("btnReward"));
}

void seventhWin(GameHarness& game) {
    ads(game)->adCount = 6;
    ads(game)->ShowInterstitial();
}

class FullScreenAd : public ::testing::TestWithParam<PauseCase> {};

// The level clock, a slide on scaled time and the sounds stand still while
// the ad is up, and go on from there once it has gone; keys meant for the
// game (the developer keys, turned on here) do not reach it under the ad.
TEST_P(FullScreenAd, PausesTheGameUntilItCloses) {
    const PauseCase& c = GetParam();
    std::vector<std::string> settings = c.settings;
    settings.push_back("developerKeys=true");
    GameHarness game("Android", settings);
    game.prefs().setInt("tipRemain", 0);
    game.prefs().setString("tipStart", "99999999999");  // a refill clock far from done
    boot(game);
    openLevel(game, 0);
    game.wait(5.0);
    c.show(game);
    game.frames(1);
    ASSERT_TRUE(game.find(c.overlay));
    const int before = clock();
    ASSERT_LT(before, MainScript::kClockStart);
    const double scaled = game.engine().time().time();
    const float panelY = game.find("PanelTip")->localPosition().y;
    EXPECT_TRUE(game.engine().paused());
    EXPECT_TRUE(game.backend().audioPaused());

    game.key("1");
    game.wait(4.0);
    EXPECT_TRUE(game.find(c.overlay));
    EXPECT_EQ(GameData::getInstance().tipRemain, 0) << "no key reached the game";
    EXPECT_EQ(clock(), before);
    EXPECT_EQ(game.engine().time().time(), scaled);
    EXPECT_EQ(game.find("PanelTip")->localPosition().y, panelY) << "the hint panel's slide waits too";
    if (!c.closesItself) {
        ASSERT_TRUE(game.tap("btnClose"));
    }
    for (int i = 0; i < 120 && game.find(c.overlay); ++i) game.frames(1);
    ASSERT_FALSE(game.find(c.overlay));
    game.frames(1);
    EXPECT_FALSE(game.engine().paused());
    EXPECT_FALSE(game.backend().audioPaused());
    EXPECT_EQ(clock(), before) << "the clock goes on where it stood";
    EXPECT_LE(game.engine().time().time() - scaled, 2.5 * GameHarness::kStep);
    game.wait(1.0);
    EXPECT_EQ(clock(), before - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ads, FullScreenAd,
    ::testing::Values(PauseCase{"RewardedVideo", {}, "RewardedVideoAd", videoFromTheHintPanel, true},
                      PauseCase{"SecondServiceVideo", {"adFillRate=0"}, "VideoAd", videoFromTheHintPanel, true},
                      PauseCase{"Interstitial", {}, "InterstitialAd", seventhWin, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct BackCase {
    const char* name;
    std::vector<std::string> settings;
    std::vector<std::pair<std::string, int>> stored;  // before the boot
    bool inGame;  // else the main menu
    std::function<void(GameHarness&)> open;
    const char* overlay;
};

void PrintTo(const BackCase& c, std::ostream* out) { *out << c.name; }

class BackKeyOverAnOverlay : public ::testing::TestWithParam<BackCase> {};

// The first press closes what is on top and nothing else; the second does
// what the back key does in the scene.
TEST_P(BackKeyOverAnOverlay, ClosesItFirst) {
    const BackCase& c = GetParam();
    GameHarness game("Android", c.settings);
    for (const auto& [key, value] : c.stored) game.prefs().setInt(key, value);
    boot(game);
    if (c.inGame) openLevel(game, 0);
    const std::string scene = game.scene();
    const int hints = GameData::getInstance().tipRemain;
    c.open(game);
    game.frames(2);
    ASSERT_TRUE(game.find(c.overlay));

    game.key("Escape");
    game.frames(1);
    EXPECT_FALSE(game.find(c.overlay));
    EXPECT_EQ(game.scene(), scene);
    EXPECT_FALSE(game.engine().quitRequested());
    EXPECT_FALSE(game.engine().paused());
    game.wait(6.0);
    EXPECT_EQ(GameData::getInstance().tipRemain, hints) << "a video left early rewards nothing";
    EXPECT_EQ(game.scene(), scene);

    game.key("Escape");
    game.frames(2);
    if (c.inGame) {
        EXPECT_EQ(game.scene(), "LevelMenu");
    } else {
        EXPECT_EQ(game.scene(), "MainMenu");
        EXPECT_TRUE(game.engine().quitRequested());
    }
}

void nothing(GameHarness&) {}

INSTANTIATE_TEST_SUITE_P(
    Overlays, BackKeyOverAnOverlay,
    ::testing::Values(
        BackCase{"Interstitial", {}, {}, true, seventhWin, "InterstitialAd"},
        BackCase{"RewardedVideo", {}, {}, true, [](GameHarness& game) { ads(game)->ViewRewardVideo(); },
                 "RewardedVideoAd"},
        BackCase{"SecondServiceVideo", {"adFillRate=0"}, {}, true,
                 [](GameHarness& game) { ads(game)->ViewRewardVideo(); }, "VideoAd"},
        BackCase{"Leaderboard", {}, {{"rankCheck", 1}}, false,
                 [](GameHarness& game) {
                     game.wait(1.5);  // signed in
                     ASSERT_TRUE(game.tap("btnGC"));
                 },
                 "LeaderboardScreen"},
        BackCase{"Shop", {}, {}, false, [](GameHarness& game) { ASSERT_TRUE(game.tap("btnShop")); }, "PanelShop"},
        BackCase{"HouseAd", {}, {{"myAdCount", 3}}, false, nothing, "PanelHouseAd"},
        BackCase{"RatePrompt", {}, {{"rateCheck", 0}, {"processCount_rate", 5}}, false, nothing, "PanelRate"}),
    [](const auto& info) { return std::string(info.param.name); });

// Two at once: the phone's screen over the game's own window goes first.
TEST(BackKey, ThePhonesScreenClosesBeforeTheGamesWindowUnderIt) {
    GameHarness game;
    game.prefs().setInt("rankCheck", 1);
    boot(game);
    ASSERT_TRUE(game.tap("btnShop"));
    game.wait(1.5);
    GameManager::getInstance().ShowLeaderboard();
    game.frames(2);
    ASSERT_TRUE(game.find("LeaderboardScreen"));
    game.key("Escape");
    game.frames(1);
    EXPECT_FALSE(game.find("LeaderboardScreen"));
    EXPECT_TRUE(game.find("PanelShop"));
    game.key("Escape");
    game.frames(1);
    EXPECT_FALSE(game.find("PanelShop"));
    EXPECT_FALSE(game.engine().quitRequested());
}

}  // namespace
}  // namespace onestroke

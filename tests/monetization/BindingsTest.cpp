// The controls that reach the ads and the game services through
// "serviceManager" at each press.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "monetization/basicControl.h"
#include "monetization/buttonControl.h"
#include "platform/LocalVibrator.h"
#include "Services.h"

namespace onestroke {
namespace {

using testing::GameHarness;
using testing::ads;
using testing::play;

// Puts the component on a new object of its own, as the tests need it without the scene's buttons.
// The engine owns the object and the caller merely borrows the reference.
basicControl& basic(GameHarness& game) {
    return game.engine().createObject("basicControl").addComponent<basicControl>();
}

buttonControl& buttons(GameHarness& game) {
    return game.engine().createObject("buttonControl").addComponent<buttonControl>();
}

TEST(BasicControl, AddCoinAddsToTheStoredTotal) {
    GameHarness game;
    game.open("Game");
    basicControl& controls = basic(game);
    struct Step {
        int add;
        int total;
    };
    // The steps share one store, so each total builds on the one before: 0+5=5, 5+5=10, 10-12=-2,
    // -2+0=-2. The total may go below zero; it is not clamped.
    for (const Step& step : {Step{5, 5}, Step{5, 10}, Step{-12, -2}, Step{0, -2}}) {
        controls.addCoin(step.add);
        // The key is spelled just as the game stores it. The fallback of 99 is none of the
        // expected totals, so a missing key fails.
        EXPECT_EQ(game.prefs().getInt("Coin ammount", 99), step.total) << step.add;
    }
}

TEST(BasicControl, DataResetRemovesEveryKeyAndTheKeysComeBackWithTheirComponents) {
    GameHarness game;
    game.open("MainMenu");
    game.prefs().setInt("levelPassed", 12);
    game.prefs().setInt("tipRemain", 1);
    game.prefs().setInt("rankCheck", 1);
    basic(game).dataReset();
    // The whole store is compared, so keys the test did not set itself must be gone as well.
    EXPECT_EQ(game.prefs().toJson(), nlohmann::json::object());
    // The menu's own components are made anew with the scene and put their keys back. The game
    // services live on the surviving "serviceManager" and do not start again, so their key stays
    // away.
    game.open("MainMenu");
    game.frames(1);
    EXPECT_FALSE(game.prefs().hasKey("rankCheck")) << "made again when the game services are, at the next run";
    EXPECT_TRUE(game.prefs().hasKey("myAdCount"));
    EXPECT_TRUE(game.prefs().hasKey("rateCheck"));
}

TEST(BasicControl, TheOptInIsStoredEvenWithoutServices) {
    GameHarness game;
    game.open("MainMenu");
    // Removed at once and not at the end of a frame, so the press below already finds no services.
    // The opt-in must be stored regardless of whether a sign-in can be started.
    game.engine().destroyImmediate(*game.find("serviceManager"));
    engine::Log::Capture log;
    basic(game).rankButtonOn();
    EXPECT_EQ(game.prefs().getInt("rankCheck", 0), 1);
    EXPECT_TRUE(log.contains("no PlayService on \"serviceManager\""));
}

TEST(BasicControl, VibrationAndTheSocialPage) {
    GameHarness game;
    game.open("MainMenu");
    basicControl& controls = basic(game);
    // goFacebook opens whatever link the component holds, so the link is set before the call.
    controls.socialPageLink = "https://www.facebook.com/onestrokegame";
    controls.OnVibrate(45);
    ASSERT_EQ(game.device().vibrator().history().size(), 1u);
    EXPECT_EQ(game.device().vibrator().history()[0].milliseconds, 45);
    EXPECT_EQ(game.device().vibrator().history()[0].amplitude, 128);
    controls.goFacebook();
    EXPECT_EQ(game.backend().openedUrls(), std::vector<std::string>{"https://www.facebook.com/onestrokegame"});
}

// The button keeps no count of its own; it passes each press to the controller, whose seventh call
// tries the ad.
TEST(ButtonControl, SixPressesShowNothingAndTheSeventhTriesAnInterstitial) {
    GameHarness game;
    game.open("MainMenu");
    game.wait(1.1);
    buttonControl& controls = buttons(game);
    for (int i = 0; i < 6; ++i) {
        controls.showIntistitial();
        game.frames(1);
        EXPECT_FALSE(game.find("InterstitialAd")) << i + 1;
    }
    controls.showIntistitial();
    game.frames(1);
    EXPECT_TRUE(game.find("InterstitialAd"));
}

TEST(ButtonControl, ReachesEachOperation) {
    GameHarness game;
    game.open("MainMenu");
    game.wait(1.1);
    buttonControl& controls = buttons(game);
    engine::Log::Capture log;
    controls.reportScore(40);  // the default platform signed its placeholder in at the menu's start
    game.frames(1);
    EXPECT_TRUE(log.contains("[info] report score 40"));
    controls.showOvrelAd();
    game.frames(1);
    ASSERT_TRUE(game.find("VideoAd"));
    // Leaving early closes the overlay, so the VideoAd found after the next request is a new one
    // and not a leftover.
    game.tap("btnLeave");
    game.wait(1.1);
    controls.showOvrelRewardVideo();
    game.frames(1);
    EXPECT_TRUE(game.find("VideoAd"));
    game.tap("btnLeave");
    game.frames(1);
    EXPECT_TRUE(log.contains("[info] The ad was skipped before reaching the end."));
    controls.viewRewardVideo();
    game.frames(1);
    EXPECT_TRUE(game.find("RewardedVideoAd"));
}

TEST(ButtonControl, WithoutServicesAPressDoesNothingButSaySo) {
    GameHarness game;
    game.open("MainMenu");
    game.engine().destroyImmediate(*game.find("serviceManager"));
    buttonControl& controls = buttons(game);
    engine::Log::Capture log;
    controls.showIntistitial();
    controls.viewRewardVideo();
    controls.showLeaderboard();
    controls.reportScore(3);
    // Four presses, four lines: each one reports the missing service once and logs nothing else.
    EXPECT_EQ(log.lines().size(), 4u);
    EXPECT_TRUE(log.contains("no adControl on \"serviceManager\"; the interstitial skipped"));
}

}  // namespace
}  // namespace onestroke

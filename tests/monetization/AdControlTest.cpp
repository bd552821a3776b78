// The ad controller on "serviceManager", driven through the real scenes and
// the desktop build's ad services.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/PressGuard.h"
#include "platform/LocalBannerView.h"
#include "platform/LocalVibrator.h"
#include "Services.h"

namespace onestroke {
namespace {

using testing::GameHarness;
using testing::ads;
using testing::count;
using testing::lineOf;

// Reading with a default of -1 tells a key stored as 0 from a missing one: -1 would mean the
// controller never wrote it. The "banner" line is expected as soon as the scene is open, while the
// loaded lines need the 1.1 second wait, because the desktop services answer a request with a
// delay.
TEST(AdControl, AFirstRunStoresTheKeysAndRequestsEveryAd) {
    GameHarness game;
    engine::Log::Capture log;
    game.open("MainMenu");
    EXPECT_EQ(game.prefs().getInt("noAds", -1), 0);
    EXPECT_EQ(game.prefs().getInt("adCount", -1), 0);
    EXPECT_TRUE(log.contains("[info] banner"));
    game.wait(1.1);
    EXPECT_TRUE(log.contains("[info] HandleAdLoaded event received_banner"));
    EXPECT_TRUE(log.contains("[info] HandleAdLoaded event received_interstitial"));
    EXPECT_TRUE(log.contains("[info] OnAdLoaded"));
    // Must be an ASSERT, since the next line dereferences the found object.
    ASSERT_TRUE(game.find("BannerAd"));
    const auto rect = game.engine().screenRectOf(*game.find("BannerAd"));
    EXPECT_FLOAT_EQ(rect->y, 0.f);
    EXPECT_FLOAT_EQ(rect->w, 320.f);
    EXPECT_FLOAT_EQ(rect->h, 50.f);
    EXPECT_TRUE(ads(game)->ad->isLoaded());
}

TEST(AdControl, WithNoAdsSetThereIsNoBannerAndNoInterstitialButVideosStillWork) {
    GameHarness game;
    // Stored before the scene opens, because the controller decides at its start whether to
    // request the banner and the interstitial.
    game.prefs().setInt("noAds", 1);
    engine::Log::Capture log;
    game.open("MainMenu");
    game.wait(1.5);
    EXPECT_FALSE(log.contains("[info] banner"));
    EXPECT_FALSE(game.find("BannerAd"));
    EXPECT_FALSE(ads(game)->interstitial);
    adControl& controller = *ads(game);
    // Ten calls go past the seven that would normally bring an ad. Each one still logs its entry
    // line, but the counter stays at 0, so the noAds check comes after that line and before the
    // counting.
    for (int i = 0; i < 10; ++i) controller.ShowInterstitial();
    EXPECT_EQ(controller.adCount, 0);
    EXPECT_EQ(count(log, "전면광고 입력"), 10);
    EXPECT_FALSE(log.contains("ShowInterstitial"));
    EXPECT_TRUE(log.contains("[info] OnAdLoaded"));
    EXPECT_TRUE(game.device().videoAds().isReady());
}

// One source for the seventh call's ad. The settings are "key=value" strings handed to the
// harness. `instead` must never be null, because the test dereferences it to see whether there is
// a line to look for.
struct InterstitialCase {
    const char* name;
    std::vector<std::string> settings;
    const char* shows;       // the overlay of the seventh call
    const char* instead;     // the line that says the network had none, or ""
};

class SeventhCall : public ::testing::TestWithParam<InterstitialCase> {};

TEST_P(SeventhCall, TriesAnAdAndStartsTheCountAgain) {
    GameHarness game("Android", GetParam().settings);
    game.open("MainMenu");
    game.wait(1.1);
    adControl& controller = *ads(game);
    // Capturing starts only after the ads have loaded, so the count of "ShowInterstitial" lines
    // below covers just these seven calls.
    engine::Log::Capture log;
    std::vector<int> counters;
    for (int i = 0; i < 7; ++i) {
        controller.ShowInterstitial();
        counters.push_back(controller.adCount);
        // An overlay is looked for one frame after the call, so that a wrongly early ad would have
        // had time to appear.
        game.frames(1);
        if (i < 6) {
            EXPECT_FALSE(game.find("InterstitialAd")) << "call " << i + 1;
            EXPECT_FALSE(game.find("VideoAd")) << "call " << i + 1;
        }
    }
    // The counter is read right after each call. Calls one to six leave 1 to 6, and the seventh
    // sets it back to 0 whichever service supplies the ad, so the next ad is again seven calls
    // away.
    EXPECT_EQ(counters, (std::vector<int>{1, 2, 3, 4, 5, 6, 0}));
    EXPECT_EQ(count(log, "[info] ShowInterstitial"), 1);
    EXPECT_TRUE(game.find(GetParam().shows));
    if (*GetParam().instead) {
        EXPECT_TRUE(log.contains(GetParam().instead));
    }
}

// With a fill rate of 0 the ad network has no interstitial to give, and the video service steps in
// with its own overlay. The case names become part of the test names, where GoogleTest accepts
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Ads, SeventhCall,
    ::testing::Values(InterstitialCase{"FromTheNetwork", {}, "InterstitialAd", ""},
                      InterstitialCase{"FromTheVideoService", {"adFillRate=0"}, "VideoAd", "NOT Loaded Interstitial"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AdControl, AClosedInterstitialIsRequestedAgain) {
    GameHarness game;
    game.open("MainMenu");
    game.wait(1.1);
    adControl& controller = *ads(game);
    // Six counted calls are set directly, so the single call that follows is the seventh and shows
    // the ad.
    controller.adCount = 6;
    controller.ShowInterstitial();
    game.frames(1);
    ASSERT_TRUE(game.find("InterstitialAd"));
    engine::Log::Capture log;
    // The close button ignores presses until the guard time has passed, so an earlier tap would
    // leave the ad up.
    game.wait(engine::PressGuard::kSeconds);
    ASSERT_TRUE(game.tap("btnClose"));
    game.frames(1);
    EXPECT_FALSE(game.find("InterstitialAd"));
    EXPECT_TRUE(log.contains("[info] HandleAdClosed event received"));
    // Closing the ad starts a new request, which needs the same loading time as the first before
    // isLoaded() can be true.
    game.wait(1.1);
    EXPECT_TRUE(controller.interstitial->isLoaded());
}

TEST(AdControl, ASecondServiceManagerRemovesItselfAndTheFirstKeepsItsState) {
    GameHarness game;
    game.open("Boot");
    game.frames(1);
    adControl* first = ads(game);
    ASSERT_TRUE(first);
    game.wait(1.1);
    // Two calls leave the counter at 2, a value that a freshly made controller would not have. It
    // marks the first instance's state for the check after the scene changes.
    first->ShowInterstitial();
    first->ShowInterstitial();
    const auto banner = first->banner;
    for (const char* scene : {"MainMenu", "LevelMenu", "Game", "MainMenu"}) {
        game.open(scene);
        // A newly opened scene brings its own "serviceManager"; these frames let that copy remove
        // itself before the objects are counted.
        game.frames(2);
        int copies = 0;
        for (engine::SceneObject* object : game.engine().objects()) copies += object->name() == "serviceManager";
        EXPECT_EQ(copies, 1) << scene;
        EXPECT_EQ(ads(game), first) << scene;
    }
    EXPECT_EQ(first->adCount, 2);
    EXPECT_EQ(first->banner, banner);
    // The ad network outlives the scenes, so a copy that subscribed before removing itself would
    // raise this count above 1 and have the loaded event handled more than once.
    EXPECT_EQ(game.device().adNetwork().rewardBasedVideo().onAdLoaded.listenerCount(), 1u) << "subscribed once";
}

TEST(AdControl, DataResetWipesTheStoreOncePerRunBeforeNoAdsIsEnsured) {
    GameHarness game("Android", {"dataReset=true"});
    game.prefs().setInt("levelPassed", 9);
    game.prefs().setInt("noAds", 1);
    game.open("Boot");
    EXPECT_FALSE(game.prefs().hasKey("levelPassed"));
    // The order shows in this value: the stored 1 is wiped, then the missing key is written as 0.
    // If the key were ensured first and the store wiped after, the read would give -1.
    EXPECT_EQ(game.prefs().getInt("noAds", -1), 0);
    // Written after the wipe, so it survives only if the controller copy that comes with LevelMenu
    // leaves the store alone.
    game.prefs().setInt("levelPassed", 4);
    game.open("LevelMenu");
    game.frames(2);
    EXPECT_EQ(game.prefs().getInt("levelPassed", 0), 4) << "a later copy does not wipe";
}

TEST(AdControl, TestDevicesNameTheSimulatorAndTheDeviceOrLogAnEmptyLine) {
    struct Case {
        std::vector<std::string> settings;
        bool emptyLine;
        const char* title;
    };
    for (const Case& c : {Case{{"adIsTest=true"}, true, "Rewarded video"},
                          Case{{"adIsTest=true", "adTestDeviceId=33BE2250B43518CC"}, false, "Rewarded video (test device)"},
                          Case{{}, false, "Rewarded video"}}) {
        GameHarness game("Android", c.settings);
        engine::Log::Capture log;
        game.open("MainMenu");
        const std::vector<std::string> lines = log.lines();
        // Whole lines are compared here, because a search for "[info] " inside the lines would
        // match every info line. Only test mode without a device id logs the empty one.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "[info] "), c.emptyLine ? 1 : 0);
        game.wait(1.1);
        ads(game)->ViewRewardVideo();
        game.frames(1);
        ASSERT_TRUE(game.find("RewardedVideoAd"));
        engine::SceneObject* title = game.find("RewardedVideoAd")->findChild("card/title");
        EXPECT_EQ(title->getComponent<engine::Text>()->text(), c.title);
    }
}

TEST(AdControl, VibratesAtTheMiddleAmplitude) {
    GameHarness game;
    game.open("MainMenu");
    // The vibrator keeps its calls in order, so the two entries can be matched to these two
    // durations. Android's amplitudes run from 1 to 255, which puts the middle at 128.
    ads(game)->OnVibrate(30);
    ads(game)->OnVibrate(100);
    const auto& buzzes = game.device().vibrator().history();
    ASSERT_EQ(buzzes.size(), 2u);
    EXPECT_EQ(buzzes[0].milliseconds, 30);
    EXPECT_EQ(buzzes[0].amplitude, 128);
    EXPECT_EQ(buzzes[1].milliseconds, 100);
}

TEST(AdControl, EachPressOfCTogglesTheCursorAndACustomCursorIsSet) {
    GameHarness game("Android", {"customCursorOn=true"});
    game.open("MainMenu");
    game.frames(1);
    EXPECT_EQ(game.backend().cursorImage(), "images/cursor");
    EXPECT_TRUE(game.backend().cursorVisible());
    game.key("C");
    EXPECT_FALSE(game.backend().cursorVisible());
    // The odd number matters: a toggle running on every frame would flip five times and leave the
    // cursor visible, while an even number would bring it back to hidden and go unnoticed.
    game.frames(5);
    EXPECT_FALSE(game.backend().cursorVisible()) << "a held key toggles once";
    game.key("C");
    EXPECT_TRUE(game.backend().cursorVisible());
}

TEST(AdControl, OnlyWhatCannotBeAnIdentifierIsNamedAtStart) {
    struct Case {
        const char* setting;
        const char* value;
        const char* field;
    };
    // Each case spoils one setting and leaves the others at their defaults. The second, for
    // example, gives a unit the "~" form that belongs to an app id, where a unit id has "/".
    for (const Case& c : {Case{"adNetworkAppId", "ca-app-pub-123", "appId"},
                          Case{"adRewardedUnitId", "ca-app-pub-3940256099942544~1414213562", "rewardId"},
                          Case{"adBannerUnitId", "", "bannerId"},
                          Case{"adInterstitialUnitId", "ca-app-pub-3940256099942544/12", "interstitialId"},
                          Case{"ovrelAdsId", "12345678", "ovrelAdsId"}}) {
        GameHarness game("Android", {std::string(c.setting) + "=" + c.value});
        engine::Log::Capture log;
        game.open("MainMenu");
        game.frames(1);
        const int line = lineOf(log, std::string("[warn] adControl: ") + c.field + " \"" + c.value + "\" is malformed");
        EXPECT_GE(line, 0) << c.setting;
        EXPECT_TRUE(log.contains(std::string("Fix the setting \"") + c.setting + "\"")) << c.setting;
        // Exactly one warning means the spoiled field is reported once and none of the default
        // identifiers is reported with it.
        EXPECT_EQ(count(log, "[warn] adControl:"), 1) << c.setting;
    }
    // The shipped sample identifiers, and a publisher's own in the same form.
    for (const std::vector<std::string>& settings :
         {std::vector<std::string>{},
          std::vector<std::string>{"adNetworkAppId=ca-app-pub-1234567890123456~0987654321",
                                   "adRewardedUnitId=ca-app-pub-1234567890123456/1111111111",
                                   "adBannerUnitId=ca-app-pub-1234567890123456/2222222222",
                                   "adInterstitialUnitId=ca-app-pub-1234567890123456/3333333333"}}) {
        GameHarness fine("Android", settings);
        engine::Log::Capture log;
        fine.open("MainMenu");
        fine.wait(1.5);
        EXPECT_EQ(count(log, "is malformed"), 0);
        EXPECT_TRUE(fine.find("BannerAd")) << "the banner of a well-formed unit loads";
    }
}

TEST(AdControl, TheBannerShowsAndHidesOnRequest) {
    GameHarness game;
    game.open("MainMenu");
    game.wait(1.1);
    ads(game)->HideBanner();
    // No frame runs between the call and the search, so hiding and showing must both take effect
    // at once.
    EXPECT_FALSE(game.find("BannerAd"));
    ads(game)->ShowBanner();
    EXPECT_TRUE(game.find("BannerAd"));
}

TEST(AdControl, TheSmallEntryPoints) {
    GameHarness game;
    game.open("MainMenu");
    game.wait(1.1);
    engine::Log::Capture log;
    adControl& controller = *ads(game);
    controller.saveScore();
    EXPECT_TRUE(log.contains("[info] 세이브 스코어"));
    controller.rateCheck();
    ASSERT_EQ(game.backend().openedUrls().size(), 1u);
    EXPECT_EQ(game.backend().openedUrls()[0], "https://play.google.com/store/apps/details?id=com.onestroke.linkdots");
    // This goes through the interstitial counter: from 0 it becomes 1, well short of the seventh
    // call that would put an ad on the screen.
    controller.example();
    EXPECT_EQ(controller.adCount, 1);
    controller.showRewardVideo();
    EXPECT_TRUE(log.contains("[info] View Ad"));
}

}  // namespace
}  // namespace onestroke

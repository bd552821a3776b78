// The desktop build's ad network as the game meets it: loads answer after
// their delay, on the main thread; what shows is drawn above the game and
// can be closed; notifications arrive in the order a phone sends them.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/PressGuard.h"
#include "engine/Screen.h"
#include "platform/IdentifierForms.h"
#include "platform/LocalAdNetwork.h"
#include "platform/LocalBannerView.h"
#include "platform/LocalInterstitialAd.h"
#include "platform/VideoOverlay.h"
#include "Phone.h"

namespace platform {
namespace {

using test::Phone;

// Tests that need a load to succeed share this unit id, so it has to keep a form the network
// accepts. A badly formed one makes the load end with kBadUnitId, as the "MalformedUnit" case
// shows.
const std::string kUnit = "ca-app-pub-3940256099942544/1414213562";

// One row of the load table. `settings` are "name=value" strings that Phone takes when it is
// built, and `outcome` is either "loaded" or the exact failure message.
struct LoadCase {
    const char* name;
    std::vector<std::string> settings;
    std::string unit;
    std::string outcome;
};

class RewardedLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(RewardedLoad, AnswersOnceTheLoadDelayHasPassed) {
    Phone phone(GetParam().settings);
    // The rewarded video belongs to the network and comes back as a reference, so the phone has to
    // outlive it. Banners and interstitials are instead created for a caller, who holds them.
    RewardBasedVideoAd& ad = phone.device.adNetwork().rewardBasedVideo();
    std::vector<std::string> seen;
    ad.onAdLoaded.addListener([&] { seen.push_back("loaded"); });
    // Success and failure go into the same list, so the size check below proves that just one of
    // the two answered, and only once.
    ad.onAdFailedToLoad.addListener([&](const std::string& m) { seen.push_back(m); });
    ad.loadAd(AdRequest{}, GetParam().unit);
    // The two waits bracket the one-second delay: nothing at 0.9 s, the answer by 1.1 s. Failures
    // are held to the same delay as a filled load, since every row runs through here.
    phone.wait(0.9);
    EXPECT_TRUE(seen.empty()) << "answered before its one-second delay";
    phone.wait(0.2);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], GetParam().outcome);
    EXPECT_EQ(ad.isLoaded(), GetParam().outcome == "loaded");
}

// Each failing row changes one thing from "Filled": "NoFill" keeps the good unit and alters only
// the setting, "MalformedUnit" keeps the default settings and alters only the unit.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, RewardedLoad,
    ::testing::Values(LoadCase{"Filled", {}, kUnit, "loaded"},
                      LoadCase{"NoFill", {"adFillRate=0"}, kUnit, LocalAdNetwork::kNoFill},
                      LoadCase{"MalformedUnit", {}, "ca-app-pub-123/45", LocalAdNetwork::kBadUnitId}),
    [](const auto& info) { return std::string(info.param.name); });

// `events` is the whole list of notifications in order, so an extra, missing or misplaced one
// fails the row.
struct WatchCase {
    const char* name;
    std::vector<std::string> settings;
    bool closeEarly;
    std::vector<std::string> events;
};

class RewardedWatch : public ::testing::TestWithParam<WatchCase> {};

TEST_P(RewardedWatch, CountsDownThenRewardsAndCloses) {
    Phone phone(GetParam().settings);
    RewardBasedVideoAd& ad = phone.device.adNetwork().rewardBasedVideo();
    std::vector<std::string> seen;
    ad.onAdOpening.addListener([&] { seen.push_back("opening"); });
    ad.onAdStarted.addListener([&] { seen.push_back("started"); });
    ad.onAdRewarded.addListener([&](const Reward&) { seen.push_back("rewarded"); });
    ad.onAdClosed.addListener([&] { seen.push_back("closed"); });
    ad.loadAd(AdRequest{}, kUnit);
    phone.wait(1.1);
    ASSERT_TRUE(ad.isLoaded());

    ad.show();
    EXPECT_FALSE(ad.isLoaded()) << "one load is one show";
    phone.frames(2);
    ASSERT_TRUE(phone.shows("RewardedVideoAd"));
    EXPECT_EQ(phone.textOf("countdown"), "Reward in 5 s");
    EXPECT_NE(phone.textOf("badgeText").find("TEST AD"), std::string::npos);
    // The label started at 5, so after 2 seconds it reads 5 - 2 = 3. The 3.5 seconds waited
    // further down bring the total to about 5.5, past the end of the video.
    phone.wait(2.0);
    EXPECT_EQ(phone.textOf("countdown"), "Reward in 3 s");
    // Leaving happens with about 3 seconds to go. The wait that follows runs beyond the moment the
    // reward would have come, so a late "rewarded" would still show up in the list.
    if (GetParam().closeEarly) {
        ASSERT_TRUE(phone.tap("btnLeave"));
    }
    phone.wait(3.5);
    EXPECT_FALSE(phone.shows("RewardedVideoAd"));
    EXPECT_EQ(seen, GetParam().events);
}

// "ClosedEarly" and "NoRewardSetting" expect the same events for different reasons: the first
// leaves before the reward is due, the second runs to its end and closes by itself with the reward
// switched off.
INSTANTIATE_TEST_SUITE_P(
    Endings, RewardedWatch,
    ::testing::Values(WatchCase{"ToTheEnd", {}, false, {"opening", "started", "rewarded", "closed"}},
                      WatchCase{"ClosedEarly", {}, true, {"opening", "started", "closed"}},
                      WatchCase{"NoRewardSetting", {"adVideoRewards=false"}, false, {"opening", "started", "closed"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RewardedVideo, ShowWithoutALoadShowsNothingAndSaysSo) {
    Phone phone;
    // The capture has to exist before show() is called, or the message checked below could be
    // missed.
    engine::Log::Capture log;
    phone.device.adNetwork().rewardBasedVideo().show();
    phone.frames(2);
    EXPECT_FALSE(phone.shows("RewardedVideoAd"));
    EXPECT_TRUE(log.contains("no rewarded video is loaded"));
}

TEST(Banner, ShowsAtTheBottomInTheStandardSizeOnceLoaded) {
    Phone phone;
    auto banner = phone.device.adNetwork().createBanner(kUnit, AdSize::banner(), AdPosition::Bottom);
    std::vector<std::string> seen;
    banner->onAdLoaded.addListener([&] { seen.push_back("loaded"); });
    banner->onAdOpened.addListener([&] { seen.push_back("opened"); });
    banner->onAdLeavingApplication.addListener([&] { seen.push_back("leaving"); });
    banner->onAdClosed.addListener([&] { seen.push_back("closed"); });
    banner->loadAd(AdRequest{});
    phone.frames(2);
    EXPECT_FALSE(phone.shows("BannerAd"));
    // No show() has been called at this point: a banner appears by itself once its load is
    // answered.
    phone.wait(1.0);
    ASSERT_TRUE(phone.shows("BannerAd"));
    const auto rect = phone.engine.screenRectOf(*phone.find("BannerAd"));
    ASSERT_TRUE(rect);
    // Half of the width left over on each side centres the 320-wide banner. A y of 0 is the bottom
    // edge, so screen rectangles are measured from the bottom up.
    EXPECT_FLOAT_EQ(rect->x, (engine::Screen::kWidth - 320) / 2.f);
    EXPECT_FLOAT_EQ(rect->y, 0.f);
    EXPECT_FLOAT_EQ(rect->w, 320.f);
    EXPECT_FLOAT_EQ(rect->h, 50.f);
    EXPECT_NE(phone.textOf("caption").find("Test ad"), std::string::npos);

    // Hiding takes effect at once, with no frame run before the check.
    banner->hide();
    EXPECT_FALSE(phone.shows("BannerAd"));
    banner->show();
    // Shown again, it takes a tap only once it has been there a moment.
    ASSERT_TRUE(phone.tap("BannerAd"));
    phone.frames(1);
    // The tap found the banner and returned true, yet no event followed. The list also shows that
    // hiding and showing again send no notification of their own.
    EXPECT_EQ(seen, (std::vector<std::string>{"loaded"}));
    phone.wait(engine::PressGuard::kSeconds);
    ASSERT_TRUE(phone.tap("BannerAd"));
    phone.frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"loaded", "opened", "leaving", "closed"}));
}

TEST(Interstitial, ItsClosingReachesTheGameEvenAfterItWasDropped) {
    Phone phone;
    auto interstitial = phone.device.adNetwork().createInterstitial(kUnit);
    std::vector<std::string> seen;
    interstitial->onAdLoaded.addListener([&] { seen.push_back("loaded"); });
    interstitial->onAdOpened.addListener([&] { seen.push_back("opened"); });
    interstitial->onAdClosed.addListener([&] { seen.push_back("closed"); });
    interstitial->loadAd(AdRequest{});
    phone.wait(1.1);
    ASSERT_TRUE(interstitial->isLoaded());
    interstitial->show();
    // The listeners must still be called after their owner has let the ad go, because "opened" and
    // "closed" are expected below from an ad nobody holds any more.
    interstitial.reset();  // the game asks for a fresh one at once
    phone.frames(2);
    ASSERT_TRUE(phone.shows("InterstitialAd"));
    EXPECT_EQ(phone.textOf("title"), "Test interstitial");
    // Without this wait the close button would ignore the tap and the ad would stay up.
    phone.wait(engine::PressGuard::kSeconds);
    ASSERT_TRUE(phone.tap("btnClose"));
    phone.frames(1);
    EXPECT_FALSE(phone.shows("InterstitialAd"));
    EXPECT_EQ(seen, (std::vector<std::string>{"loaded", "opened", "closed"}));
}

TEST(Interstitial, CoversTheGameSoNothingUnderItCanBePressed) {
    Phone phone;
    auto interstitial = phone.device.adNetwork().createInterstitial(kUnit);
    interstitial->loadAd(AdRequest{});
    phone.wait(1.1);
    interstitial->show();
    phone.frames(1);
    engine::SceneObject* cover = phone.find("InterstitialAd");
    ASSERT_TRUE(cover);
    const auto rect = phone.engine.screenRectOf(*cover);
    ASSERT_TRUE(rect);
    EXPECT_FLOAT_EQ(rect->w, static_cast<float>(engine::Screen::kWidth));
    EXPECT_FLOAT_EQ(rect->h, static_cast<float>(engine::Screen::kHeight));
    // Size alone does not block presses: the image must also be a raycast target, or they would
    // pass through to the game below.
    EXPECT_TRUE(cover->getComponent<engine::Image>()->raycastTarget());
}

// It comes with a won level, where the player's next tap is Continue: in
// its first half second a tap on it takes nothing, and a press that began
// before it came never clicks it.
TEST(Interstitial, TakesNoTapInItsFirstHalfSecond) {
    Phone phone;
    auto interstitial = phone.device.adNetwork().createInterstitial(kUnit);
    int left = 0;
    interstitial->onAdLeavingApplication.addListener([&] { ++left; });
    interstitial->loadAd(AdRequest{});
    phone.wait(1.1);
    interstitial->show();
    phone.frames(1);
    ASSERT_TRUE(phone.tap("btnLearnMore"));
    ASSERT_TRUE(phone.tap("btnClose"));
    phone.frames(1);
    EXPECT_EQ(left, 0);
    EXPECT_TRUE(phone.shows("InterstitialAd")) << "the close control waits too";
    phone.wait(engine::PressGuard::kSeconds);
    ASSERT_TRUE(phone.tap("btnLearnMore"));
    phone.frames(1);
    // Exactly 1 also shows that the early tap was dropped and not kept back to be delivered once
    // the wait was over.
    EXPECT_EQ(left, 1);
}

TEST(Interstitial, APressBegunBeforeItCameNeverClicksIt) {
    Phone phone;
    auto interstitial = phone.device.adNetwork().createInterstitial(kUnit);
    int left = 0;
    interstitial->onAdLeavingApplication.addListener([&] { ++left; });
    interstitial->loadAd(AdRequest{});
    phone.wait(1.1);
    interstitial->show();
    phone.frames(1);
    // The first ad serves only to learn where the button sits. Its position is taken now, while
    // the ad is still on screen.
    const auto at = phone.engine.screenPointOf(*phone.find("btnLearnMore"));
    ASSERT_TRUE(at);
    phone.wait(engine::PressGuard::kSeconds);
    phone.tap("btnClose");
    phone.frames(1);
    ASSERT_FALSE(phone.shows("InterstitialAd"));

    // The finger is down where its "Learn more" will be when the next one comes.
    engine::InputEvent press;
    press.type = engine::InputEvent::Type::MouseDown;
    press.position = *at;
    phone.engine.injectEvent(press);
    phone.frames(1);
    auto next = phone.device.adNetwork().createInterstitial(kUnit);
    // Both ads add to the same counter, so a click reaching either of them would be noticed.
    next->onAdLeavingApplication.addListener([&] { ++left; });
    next->loadAd(AdRequest{});
    phone.wait(1.1);
    next->show();
    // This is longer than the half second in which taps are ignored, so that delay alone cannot
    // explain the result: the release must be refused because its press began before the ad came.
    phone.wait(1.0);
    // The same event is reused, so the release lands on the very point that was pressed.
    press.type = engine::InputEvent::Type::MouseUp;
    phone.engine.injectEvent(press);
    phone.frames(2);
    EXPECT_EQ(left, 0);
    EXPECT_TRUE(phone.shows("InterstitialAd"));
}

// `app` and `unit` are the expected answers of the two checks for one id. No row expects both, as
// "~" marks an app id and "/" a unit id.
struct FormCase {
    std::string id;
    bool app;
    bool unit;
};

TEST(IdentifierForms, AdIdentifiers) {
    const std::vector<FormCase> cases = {
        {"ca-app-pub-3940256099942544~3141592653", true, false},
        {"ca-app-pub-3940256099942544/3141592653", false, true},
        // A publisher's own identifiers, in the network's documented form.
        {"ca-app-pub-1234567890123456~0987654321", true, false},
        {"ca-app-pub-1234567890123456/0987654321", false, true},
        {"ca-app-pub-394025609994254~3141592653", false, false},   // 15 digits
        {"ca-app-pub-3940256099942544~31415926535", false, false}, // 11 digits
        {"demo-adpub-3940256099942544/3141592653", false, false},  // another prefix
        {"CA-APP-PUB-3940256099942544/3141592653", false, false},  // the prefix is lower case
        {"ca-app-pub-3940256099942544~3141592653/1", false, false},
        {" ca-app-pub-3940256099942544/3141592653", false, false},
        {"ca-app-pub-39402560999425a4/3141592653", false, false},  // a letter
        {"", false, false},
    };
    // Both checks run on every id, so a valid app id must also be refused as a unit id, and the
    // other way round.
    for (const FormCase& c : cases) {
        EXPECT_EQ(IdentifierForms::isAdAppId(c.id), c.app) << c.id;
        EXPECT_EQ(IdentifierForms::isAdUnitId(c.id), c.unit) << c.id;
    }
}

TEST(IdentifierForms, GameAndLeaderboardIdentifiers) {
    EXPECT_TRUE(IdentifierForms::isVideoAdGameId("3141592"));
    // Seven digits pass. The bad ones have six digits, eight digits, a letter among seven
    // characters, and nothing at all.
    for (const char* bad : {"314159", "31415926", "31415a2", ""}) EXPECT_FALSE(IdentifierForms::isVideoAdGameId(bad)) << bad;
    EXPECT_TRUE(IdentifierForms::isLeaderboardId("lbOnestrokeBest_Q1"));
    // The accepted id has 18 characters. The first and last bad ones have 17 and 19; the three
    // between keep 18 but have no underscore, one too many, or a hyphen, so length alone is not
    // enough.
    for (const char* bad : {"lbOnestrokeBest_Q", "lbOnestrokeBestQ12", "lbOnestrokeBes__Q1", "lbOnestroke-est_Q1",
                            "lbOnestrokeBest_Q12"}) {
        EXPECT_FALSE(IdentifierForms::isLeaderboardId(bad)) << bad;
    }
}

}  // namespace
}  // namespace platform

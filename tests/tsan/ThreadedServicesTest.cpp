// The phone services answering from their own thread while the game runs
// frames, with nobody waiting for them: loads, shows, sign-in, score reports
// written to the leaderboard file, the picture, vibration. Built with
// ThreadSanitizer, so any access the two threads share without order fails.
#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/NullBackend.h"
#include "engine/Preferences.h"
#include "engine/Resources.h"
#include "platform/LocalAdNetwork.h"
#include "platform/LocalDevice.h"
#include "platform/LocalGameServices.h"
#include "platform/LocalVibrator.h"
#include "platform/LocalVideoAdService.h"
#include "platform/Settings.h"
#include "platform/SocialRouter.h"
#include "platform/VideoOverlay.h"

namespace platform {
namespace {

Settings settingsWith(const std::vector<std::string>& changes) {
    Settings settings;
    EXPECT_EQ(settings.loadFile(std::filesystem::path(ONESTROKE_SOURCE_DIR) / "assets" / "settings.json"), std::nullopt);
    for (const std::string& change : changes) EXPECT_EQ(settings.assign(change), std::nullopt) << change;
    return settings;
}

TEST(ThreadedServices, AnswerWhileTheGameRunsFrames) {
    engine::Log::setStderr(false);
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("onestroke-tsan-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    // Short delays and videos: the point is the threads, not the waiting.
    const Settings settings = settingsWith({"adLoadSeconds=0", "adVideoSeconds=0.1", "ovrelInitSeconds=0",
                                            "ovrelVideoSeconds=0.1", "gameServicesSeconds=0",
                                            "gameServicesPictureSeconds=0", "adFillRate=0.5"});
    engine::NullBackend backend;
    engine::Preferences prefs;
    engine::Resources resources(std::filesystem::path(ONESTROKE_SOURCE_DIR) / "assets");
    {
        LocalDevice device(settings, dir);
        engine::Engine engine(backend, prefs, resources);
        engine.time().setFixedStep(1.0 / 60.0);
        device.attach(engine);
        device.setLockstep(false);  // nobody waits: the threads race as on a phone

        int loads = 0;
        int answered = 0;
        int rewards = 0;
        int videoResults = 0;
        int reports = 0;
        RewardBasedVideoAd& rewarded = device.adNetwork().rewardBasedVideo();
        rewarded.onAdLoaded.addListener([&] {
            ++answered;
            rewarded.show();
        });
        rewarded.onAdFailedToLoad.addListener([&](const std::string&) { ++answered; });
        rewarded.onAdRewarded.addListener([&](const Reward&) { ++rewards; });
        std::vector<std::shared_ptr<InterstitialAd>> interstitials;

        GameServices& services = device.gameServices();
        services.initializeInstance(GameServicesConfiguration::Builder().build());
        services.activate();
        SocialApi& social = device.social();
        bool signedIn = false;
        social.authenticate([&](bool ok) { signedIn = ok; });
        device.videoAds().initialize("3141592", false);

        constexpr int kRounds = 40;
        // Bounded by the clock, not by frames: frames cost next to nothing,
        // while the service thread writes the leaderboard to disk for every
        // report, so on a busy machine any count of frames can run out first.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (int frame = 0; std::chrono::steady_clock::now() < deadline; ++frame) {
            if (frame % 7 == 0 && loads < kRounds && !device.adNetwork().rewarded().loading() &&
                !device.adNetwork().rewarded().showing()) {
                ++loads;
                rewarded.loadAd(AdRequest{}, "ca-app-pub-3940256099942544/1414213562");
                auto interstitial = device.adNetwork().createInterstitial("ca-app-pub-3940256099942544/2236067977");
                interstitial->loadAd(AdRequest{});
                interstitials.push_back(std::move(interstitial));
                if (signedIn) social.reportScore(frame, "lbOnestrokeBest_Q1", [&](bool ok) { reports += ok; });
                device.vibrator().vibrate(30, 128);
            }
            if (frame % 11 == 0 && device.videoAds().isReady()) {
                device.videoAds().show("rewardedVideo", {[&](ShowResult) { ++videoResults; }});
            }
            engine.runFrame();
            if (loads == kRounds && answered == kRounds && !device.adNetwork().rewarded().showing() &&
                reports > 0 && social.userImage()) {
                break;
            }
        }
        EXPECT_EQ(answered, loads);
        EXPECT_GT(rewards, 0);
        EXPECT_GT(videoResults, 0);
        EXPECT_GT(reports, 0);
        EXPECT_TRUE(social.userImage());
        EXPECT_GT(device.gameServices().bestScore("lbOnestrokeBest_Q1"), 0);
        // Dropped before their answers land: the answers must find them alive or not at all.
        interstitials.clear();
        for (int i = 0; i < 5; ++i) engine.runFrame();
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "leaderboard.json"));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace platform

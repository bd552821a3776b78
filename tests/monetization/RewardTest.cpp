// A watched video's three hints, from either video service, through the hint
// panel of the game scene, or straight into the store when the player is
// elsewhere by the time the video ends.
#include <gtest/gtest.h>

#include "Services.h"
#include "common/GameData.h"
#include "engine/Log.h"

namespace onestroke {
namespace {

using testing::GameHarness;
using testing::ads;
using testing::lineOf;

// The level index is set before the scene opens, so the board is built for level 0. Callers that
// need stored values must write them before calling this.
void openGame(GameHarness& game) {
    GameData::getInstance().cLevel = 0;
    game.open("Game");
    game.wait(1.1);  // the ads have loaded
}

struct RewardCase {
    const char* name;
    std::vector<std::string> settings;
    bool pressSkip;
    // The total expected afterwards, not the gain: a case starts with 3, so 6 means granted and 3
    // means nothing was added.
    int hints;
    const char* line;  // the controller's line about the show
};

class Reward : public ::testing::TestWithParam<RewardCase> {};

TEST_P(Reward, AWatchedVideoGrantsThreeHints) {
    GameHarness game("Android", GetParam().settings);
    openGame(game);
    ASSERT_EQ(GameData::getInstance().tipRemain, 3);
    // Capturing starts once the ads have loaded, so the lines checked below come from the show
    // itself.
    engine::Log::Capture log;
    ads(game)->ViewRewardVideo();
    game.frames(2);
    if (GetParam().pressSkip) {
        ASSERT_TRUE(game.tap("btnLeave"));
    }
    game.wait(5.5);
    EXPECT_FALSE(game.find("RewardedVideoAd"));
    EXPECT_FALSE(game.find("VideoAd"));
    EXPECT_EQ(GameData::getInstance().tipRemain, GetParam().hints);
    // A missing key reads as 3, the starting count, so a case that grants nothing passes whether
    // or not the count was written.
    EXPECT_EQ(game.prefs().getInt("tipRemain", 3), GetParam().hints);
    EXPECT_TRUE(log.contains(GetParam().line)) << GetParam().line;
    // Only the AdNetwork row gets in here. The count of 6 is logged first, then the reward line,
    // then the closing line.
    if (GetParam().hints == 6 && std::string(GetParam().line) == "[info] OnAdRewarded") {
        EXPECT_LT(lineOf(log, "[info] 6"), lineOf(log, "[info] OnAdRewarded")) << "granted before the line";
        EXPECT_GT(lineOf(log, "[info] OnAdClosed"), lineOf(log, "[info] OnAdRewarded"));
    }
    // A second grant arriving late would raise the count to 9.
    game.wait(2.0);
    EXPECT_EQ(GameData::getInstance().tipRemain, GetParam().hints) << "granted once";
}

// A fill rate of 0 leaves the ad network with nothing to show, so the request falls to the video
// service. With that one not ready either, no video plays and the count stays at 3.
INSTANTIATE_TEST_SUITE_P(
    Services, Reward,
    ::testing::Values(
        RewardCase{"AdNetwork", {}, false, 6, "[info] OnAdRewarded"},
        RewardCase{"AdNetworkClosedEarly", {}, true, 3, "[info] OnAdClosed"},
        RewardCase{"VideoServiceFinished", {"adFillRate=0"}, false, 6, "[info] The ad was successfully shown."},
        RewardCase{"VideoServiceSkipped", {"adFillRate=0"}, true, 3, "[info] The ad was skipped before reaching the end."},
        RewardCase{"VideoServiceFailed", {"adFillRate=0", "ovrelVideoOutcome=failed"}, false, 3,
                   "[error] The ad failed to be shown."},
        RewardCase{"NothingReady", {"adFillRate=0", "ovrelReady=false"}, false, 3, "[info] AD FAIL"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Reward, TheHintPanelsRewardButtonPlaysAVideo) {
    GameHarness game;
    // The reward button takes presses only when no hints are left. The far-off clock keeps a free
    // refill from adding one, so the 3 at the end comes from the video alone.
    game.prefs().setInt("tipRemain", 0);
    game.prefs().setString("tipStart", "99999999999");  // a refill clock that is far from done
    openGame(game);
    ASSERT_TRUE(game.tap("btnTip"));
    // Until the panel has slid into view, its buttons do not act on a press.
    game.wait(1.1);
    engine::Log::Capture log;
    ASSERT_TRUE(game.tap("btnReward"));
    EXPECT_TRUE(log.contains("[info] View Ad"));
    game.wait(5.5);
    EXPECT_EQ(GameData::getInstance().tipRemain, 3);
}

TEST(Reward, AVideoEndingAfterThePlayerLeftTheGameSceneKeepsItsHints) {
    GameHarness game;
    openGame(game);
    ads(game)->ViewRewardVideo();
    game.wait(2.0);
    game.open("LevelMenu");  // the video plays on over the next scene
    ASSERT_TRUE(game.find("RewardedVideoAd"));
    engine::Log::Capture log;
    // With the 2.0 seconds before the scene change this makes 5.5, the time the other tests give a
    // video to end.
    game.wait(3.5);
    EXPECT_TRUE(log.contains("no hint panel is open; 3 hints stored for the next level (6 in all)"));
    EXPECT_LT(lineOf(log, "no hint panel is open"), lineOf(log, "[info] OnAdRewarded"));
    EXPECT_EQ(game.prefs().getInt("tipRemain", 3), 6);
    openGame(game);
    EXPECT_EQ(GameData::getInstance().tipRemain, 6) << "the next board has them, once";
}

TEST(Reward, AVideoWatchedFromTheMenuStoresItsHints) {
    GameHarness game("Android", {"adFillRate=0"});
    // No board is open here, so the grant has to build on the stored count: 1 + 3 = 4.
    game.prefs().setInt("tipRemain", 1);
    game.open("MainMenu");
    game.wait(1.1);
    ads(game)->ViewRewardVideo();
    game.wait(5.5);
    EXPECT_EQ(game.prefs().getInt("tipRemain", 0), 4);
}

}  // namespace
}  // namespace onestroke

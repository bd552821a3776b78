// The second video-ad service: ready some time after it starts, one result
// per show, skipped when the player skips.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/LocalVideoAdService.h"
#include "Phone.h"

namespace platform {
namespace {

using test::Phone;

struct ShowCase {
    const char* name;
    std::vector<std::string> settings;
    bool pressSkip;
    std::optional<ShowResult> result;  // after the video's five seconds
};

class VideoShow : public ::testing::TestWithParam<ShowCase> {};

TEST_P(VideoShow, ReportsOnceHowItEnded) {
    Phone phone(GetParam().settings);
    VideoAdService& videos = phone.device.videoAds();
    // Readiness takes time: not yet right after this call, but within the 1.1 s, or 66 frames,
    // that follow.
    videos.initialize("3141592", false);
    EXPECT_FALSE(videos.isReady());
    phone.wait(1.1);
    ASSERT_TRUE(videos.isReady());

    std::vector<ShowResult> results;
    videos.show("rewardedVideo", {[&](ShowResult r) { results.push_back(r); }});
    phone.frames(1);
    if (GetParam().pressSkip) {
        ASSERT_TRUE(phone.shows("VideoAd"));
        // One frame into the video the countdown still shows the full five seconds.
        EXPECT_EQ(phone.textOf("countdown"), "Video ends in 5 s");
        ASSERT_TRUE(phone.tap("btnLeave"));
    }
    // Outlasts the five-second video. After a skip it also gives a second, wrong result the time
    // to turn up, which the count of one below would catch.
    phone.wait(5.5);
    EXPECT_FALSE(phone.shows("VideoAd"));
    ASSERT_EQ(results.size(), 1u);
    // The optional is read without a check, so each case must give a result.
    EXPECT_EQ(results[0], *GetParam().result);
}

// A skip is reached in two ways, by the button and by the setting, and both must report the same
// result.
INSTANTIATE_TEST_SUITE_P(
    Endings, VideoShow,
    ::testing::Values(ShowCase{"Watched", {}, false, ShowResult::Finished},
                      ShowCase{"SkipPressed", {}, true, ShowResult::Skipped},
                      ShowCase{"SkippedBySetting", {"ovrelVideoOutcome=skipped"}, false, ShowResult::Skipped},
                      ShowCase{"FailedBySetting", {"ovrelVideoOutcome=failed"}, false, ShowResult::Failed}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VideoAds, AServiceThatIsNotReadyFailsTheShow) {
    struct Case {
        std::vector<std::string> settings;
        std::string gameId;
    };
    // Two ways of never becoming ready: the setting forbids it, or the game id is one the service
    // does not take.
    for (const Case& c : {Case{{"ovrelReady=false"}, "3141592"}, Case{{}, "31415"}}) {
        Phone phone(c.settings);
        VideoAdService& videos = phone.device.videoAds();
        videos.initialize(c.gameId, false);
        phone.wait(1.5);
        EXPECT_FALSE(videos.isReady()) << c.gameId;
        std::vector<ShowResult> results;
        videos.show("rewardedVideo", {[&](ShowResult r) { results.push_back(r); }});
        // One frame is enough, since the failure is reported without a video being shown.
        phone.frames(1);
        EXPECT_FALSE(phone.shows("VideoAd"));
        EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Failed});
    }
}

TEST(VideoAds, ReadyAgainAfterAShowAndAPlainShowNeedsNoCallback) {
    Phone phone;
    VideoAdService& videos = phone.device.videoAds();
    videos.initialize("3141592", false);
    phone.wait(1.1);
    videos.show();
    phone.frames(1);
    EXPECT_TRUE(phone.shows("VideoAd"));
    EXPECT_FALSE(videos.isReady()) << "one video at a time";
    phone.wait(5.1);
    EXPECT_FALSE(phone.shows("VideoAd"));
    // The service is not expected to be ready as soon as the video closes; it gets the same 1.1 s
    // as after initialize.
    phone.wait(1.1);
    EXPECT_TRUE(videos.isReady());
}

}  // namespace
}  // namespace platform

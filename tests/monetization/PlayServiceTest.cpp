// The game services component: the opt-in, the timed sign-in, the picture,
// the leaderboard and the score report, through the real main menu.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "Services.h"
#include "common/GameData.h"
#include "engine/Log.h"
#include "engine/RawImage.h"
#include "platform/LocalGameServices.h"
#include "platform/SocialRouter.h"
#include "services/GameManager.h"

namespace onestroke {
namespace {

using testing::GameHarness;
using testing::count;
using testing::lineOf;
using testing::play;

// An opted-in player would be signed in after a little over two seconds, so three seconds without
// activity show that no sign-in was scheduled.
TEST(PlayService, AFreshInstallCreatesTheOptOutAndAsksForNothing) {
    GameHarness game;
    game.open("MainMenu");
    EXPECT_EQ(game.prefs().getInt("rankCheck", -1), 0);
    game.wait(3.0);
    EXPECT_FALSE(game.device().gameServices().isActive());
    EXPECT_FALSE(play(game)->bWaitingForAuth);
    EXPECT_FALSE(game.device().gameServices().isAuthenticated());
}

// The waits add up to 0.95, 1.05, 1.55 and 2.15 seconds. Activation falls between the first two,
// the automatic sign-in has begun by the third and has succeeded by the fourth.
TEST(PlayService, AnOptedInPlayerIsActivatedAfterASecondAndSignsInHalfASecondLater) {
    GameHarness game;
    game.prefs().setInt("rankCheck", 1);
    game.open("MainMenu");
    platform::LocalGameServices& services = game.device().gameServices();
    game.wait(0.95);
    EXPECT_FALSE(services.isActive());
    game.wait(0.1);
    EXPECT_TRUE(services.isActive());
    EXPECT_TRUE(services.debugLog());
    // Activation also makes these services the router's current platform. The cast to the shared
    // base makes both sides pointers of the same type, so the comparison is about one object.
    EXPECT_EQ(&game.device().social().active(), static_cast<platform::SocialApi*>(&services));
    EXPECT_FALSE(play(game)->bWaitingForAuth);
    game.wait(0.5);
    EXPECT_TRUE(play(game)->bWaitingForAuth);
    game.wait(0.6);
    EXPECT_TRUE(services.isAuthenticated());
}

// The press stores the opt-in, starts the timed routine and asks for the leaderboard at once, a
// second before the services become active. That first request therefore shows nothing and is not
// kept for later.
TEST(PlayService, TheRankButtonOptsInShowsNothingYetAndTheNextPressShowsTheLeaderboard) {
    GameHarness game;
    game.open("MainMenu");
    game.wait(1.0);
    engine::Log::Capture log;
    ASSERT_TRUE(game.tap("btnRank"));
    EXPECT_EQ(game.prefs().getInt("rankCheck", 0), 1);
    EXPECT_TRUE(play(game)->isRoutineRunning("playStart"));
    EXPECT_FALSE(game.device().gameServices().isActive()) << "the leaderboard call comes before the activation";
    EXPECT_FALSE(game.find("LeaderboardScreen"));
    // Covers the second before activation, the half second before the sign-in and the time the
    // sign-in itself takes.
    game.wait(2.5);
    ASSERT_TRUE(game.device().gameServices().isAuthenticated());
    ASSERT_TRUE(game.tap("btnRank"));
    game.frames(1);
    EXPECT_TRUE(game.find("LeaderboardScreen"));
}

TEST(PlayService, ScoreReportsNeedASignInAndReachTheLeaderboard) {
    GameHarness game;
    game.open("Game");
    engine::Log::Capture before;
    play(game)->reportScore(120);
    game.frames(2);
    // Compares the complete log: the refusal is the one line written, so no report was sent on or
    // queued.
    EXPECT_EQ(before.lines(), std::vector<std::string>{"[info] 플레이서비스 인증이 안되어있다."});

    game.prefs().setInt("rankCheck", 1);
    // The opt-in was stored after the services had started, so the routine has to be started by
    // hand here.
    play(game)->call_playStart();
    game.wait(2.2);
    ASSERT_TRUE(game.device().social().isAuthenticated());
    engine::Log::Capture after;
    play(game)->reportScore(120);
    // A report takes some time to arrive; the leaderboard is read after it.
    game.wait(0.6);
    EXPECT_TRUE(after.contains("[info] report score 120"));
    EXPECT_EQ(game.device().gameServices().bestScore("lbOnestrokeBest_Q1"), 120);
}

TEST(PlayService, TheGameManagersScoreReportReachesIt) {
    GameHarness game;
    game.prefs().setInt("rankCheck", 1);
    // Stored before the menu opens, because the menu loads the progress. It is the one level score
    // in the store, so the 77 reported below must come from it.
    game.prefs().setInt("levelScore_3", 77);
    game.open("MainMenu");  // loads the progress and signs in the default player
    game.wait(2.2);
    engine::Log::Capture log;
    GameManager::getInstance().submitGameCenter();
    game.wait(0.6);
    EXPECT_TRUE(log.contains("[info] 점수등록"));
    EXPECT_FALSE(log.contains("no leaderboard service"));
    EXPECT_TRUE(log.contains("[info] report score 77"));
}

TEST(PlayService, APictureThatArrivesLaterIsSetInTheFirstFrameItIsThere) {
    GameHarness game;
    game.prefs().setInt("rankCheck", 1);
    game.open("MainMenu");
    engine::RawImage* frame = game.find("myImage")->getComponent<engine::RawImage>();
    ASSERT_TRUE(frame);
    int framesWithout = 0;
    // Ends when the picture is set or after 300 frames, so a picture that does not come fails the
    // check after the loop instead of hanging the test.
    for (int i = 0; i < 300 && frame->texture().empty(); ++i) {
        game.frames(1);
        const bool available = game.device().social().userImage().has_value();
        // Checked after each frame in both directions: no texture before the picture exists, and
        // no frame of delay once it does.
        EXPECT_EQ(frame->texture().empty(), !available) << "frame " << i;
        // Adds 1 for a frame in which the player is signed in but has no picture yet. A total
        // above 5 shows that the late arrival was really exercised.
        framesWithout += game.device().social().isAuthenticated() && !available;
    }
    EXPECT_EQ(frame->texture(), platform::LocalGameServices::kPlayerPicture);
    EXPECT_GT(framesWithout, 5) << "the picture came some frames after the sign-in";

    // Back in the menu later, the new frame shows the picture at once.
    game.open("LevelMenu");
    game.open("MainMenu");
    // No frame has run since the menu opened, so the texture was set during the opening itself.
    EXPECT_EQ(game.find("myImage")->getComponent<engine::RawImage>()->texture(),
              platform::LocalGameServices::kPlayerPicture);
}

// The signed-in menu's top row: the picture shows whole on the rank button's
// round face, drawn over it, and keeps clear of the other buttons there.
TEST(PlayService, ThePictureHasTheRankButtonsFaceToItself) {
    GameHarness game;
    game.prefs().setInt("rankCheck", 1);
    game.open("MainMenu");
    game.wait(3.0);
    engine::SceneObject& picture = *game.find("myImage");
    ASSERT_EQ(picture.getComponent<engine::RawImage>()->texture(), platform::LocalGameServices::kPlayerPicture);
    const engine::Rect shown = *game.engine().screenRectOf(picture);
    const engine::Rect face = *game.engine().screenRectOf(*game.find("btnRank"));
    // The face is a circle as wide as the button, and a rectangle lies inside a circle when its
    // four corners do. With a face 100 wide the radius is 50: a centred square of 70 has its
    // corners at about 49.5 and fits, one of 72 at about 50.9 does not.
    for (const engine::Vec2 corner : {engine::Vec2{shown.x, shown.y}, engine::Vec2{shown.x + shown.w, shown.y},
                                      engine::Vec2{shown.x, shown.y + shown.h},
                                      engine::Vec2{shown.x + shown.w, shown.y + shown.h}}) {
        EXPECT_LE(std::hypot(corner.x - face.center().x, corner.y - face.center().y), face.w / 2.f);
    }
    // The lower bound to the corner check above: a centred square can reach about 0.71 of the
    // face's width, so the allowed sizes lie in a narrow band.
    EXPECT_GE(shown.w, 0.6f * face.w) << "big enough to see who it is";
    const engine::DrawList& frame = game.backend().lastPresented();
    // Gives the position of the first matching item. Items are drawn in list order, so the larger
    // position lies on top.
    const auto drawnAt = [&](auto match) {
        return std::find_if(frame.items.begin(), frame.items.end(), match) - frame.items.begin();
    };
    EXPECT_GT(drawnAt([](const engine::DrawItem& i) { return i.texture == platform::LocalGameServices::kPlayerPicture; }),
              drawnAt([&](const engine::DrawItem& i) { return i.rect == face; }));
    constexpr float kRoom = 10.f;
    for (const char* other : {"ToggleMusic", "ToggleSfx", "btnGC"}) {
        const engine::Rect r = *game.engine().screenRectOf(*game.find(other));
        // The largest of the four one-sided distances: right, left, below and above. It is
        // positive when the two are apart along at least one axis and negative when they overlap.
        // A button starting 15 past the picture's right edge gives at least 15, which clears the
        // required 10.
        const float gap = std::max({r.x - (shown.x + shown.w), shown.x - (r.x + r.w), r.y - (shown.y + shown.h),
                                    shown.y - (r.y + r.h)});
        EXPECT_GE(gap, kRoom) << other;
    }
}

// The sign-in outlives the menu that began it. The picture arrives while no frame is there to take
// it, is kept, and is set when the next menu opens.
TEST(PlayService, APictureArrivingAfterItsMenuIsGoneWaitsForTheNextMenu) {
    GameHarness game;
    game.prefs().setInt("rankCheck", 1);
    game.open("MainMenu");
    game.wait(2.1);  // signed in; the picture is still on its way
    // These two checks pin the moment the test depends on: after the sign-in and before the
    // picture. If the service's delays change, the test stops here instead of passing for the
    // wrong reason.
    ASSERT_TRUE(game.device().social().isAuthenticated());
    ASSERT_FALSE(game.device().social().userImage());
    game.open("LevelMenu");
    engine::Log::Capture log;
    game.wait(1.0);
    EXPECT_TRUE(log.contains("[info] PlayService: the player's picture arrived; it shows when a picture frame opens"));
    game.open("MainMenu");
    EXPECT_EQ(game.find("myImage")->getComponent<engine::RawImage>()->texture(),
              platform::LocalGameServices::kPlayerPicture);
}

TEST(PlayService, AFailedSignInIsSilentAndNotRetried) {
    GameHarness game("Android", {"gameServicesSignIn=false"});
    game.prefs().setInt("rankCheck", 1);
    game.open("MainMenu");
    game.wait(2.5);
    // The flag is still set well after the attempt has failed, so it records that an automatic
    // sign-in was tried and not that one is running.
    EXPECT_TRUE(play(game)->bWaitingForAuth);
    EXPECT_FALSE(game.device().gameServices().isAuthenticated());
    engine::Log::Capture log;
    play(game)->doAutoLogin();
    game.wait(1.0);
    EXPECT_FALSE(game.device().gameServices().isAuthenticated());
    EXPECT_FALSE(play(game)->isRoutineRunning("UserPictureLoad"));
}

TEST(PlayService, ManualSignInAndSignOut) {
    GameHarness game("Android", {"gameServicesSignIn=false"});
    game.open("Game");
    engine::Log::Capture log;
    // Signing out before the services are active does nothing but log a line.
    play(game)->OnBtnLogoutClicked();
    EXPECT_TRUE(log.contains("nothing to sign out of"));
    // Activated directly, without the opt-in and its timed routine, so any sign-in that follows
    // comes from the button.
    game.device().gameServices().activate();
    play(game)->OnBtnLoginClicked();
    game.wait(0.6);
    EXPECT_TRUE(log.contains("[info] Login Fail"));
    EXPECT_FALSE(play(game)->bWaitingForAuth) << "manual sign-in leaves the automatic one alone";
}

TEST(PlayService, SignOutOnceActive) {
    GameHarness game;
    game.prefs().setInt("rankCheck", 1);
    game.open("Game");
    game.wait(2.2);
    ASSERT_TRUE(game.device().gameServices().isAuthenticated());
    engine::Log::Capture log;
    // With a player already signed in, the button logs the name at once and starts no new attempt
    // that would have to be waited for.
    play(game)->OnBtnLoginClicked();
    EXPECT_TRUE(log.contains("[info] Desktop Player"));
    play(game)->OnBtnLogoutClicked();
    EXPECT_FALSE(game.device().gameServices().isAuthenticated());
    play(game)->ShowLeaderboardUI();
    game.frames(1);
    EXPECT_FALSE(game.find("LeaderboardScreen")) << "no leaderboard without a player";
}

// The player has not opted in here: the identifier is checked at the start even if the leaderboard
// is not used.
TEST(PlayService, AMalformedLeaderboardIdIsNamedAtStart) {
    GameHarness game("Android", {"leaderBoardId=best"});
    engine::Log::Capture log;
    game.open("MainMenu");
    game.frames(1);
    EXPECT_TRUE(log.contains("[warn] PlayService: leaderBoardId \"best\" is malformed"));
    EXPECT_TRUE(log.contains("Fix the setting \"leaderBoardId\""));
}

}  // namespace
}  // namespace onestroke

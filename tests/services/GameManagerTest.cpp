// The once-per-process progress load and the sign-in with its score report.
#include <climits>

#include <gtest/gtest.h>

#include "common/GameData.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "services/GameManager.h"
#include "services/ScoreReporter.h"
#include "support/GameHarness.h"

namespace onestroke {
namespace {

using testing::GameHarness;

// Stands in for the platform's leaderboard. It is a component so that it can sit on a scene
// object, and a `ScoreReporter` so that the manager can hand it scores; it keeps them in the order
// they came.
class FakeLeaderboard final : public engine::Component, public ScoreReporter {
public:
    void reportScore(int score) override { reported.push_back(score); }
    std::vector<int> reported;
};

// The total is 12 + 0 + 30 = 42. The star count stored for level 2 must land at index 2 of the 260
// entries, and the `sfx` switch, which is not stored, reads as 0.
TEST(GameManagerInit, SumsTheStoredScoresAndLoadsTheSwitchesOnce) {
    GameHarness game;
    game.prefs().setInt("levelScore_0", 12);
    game.prefs().setInt("levelScore_1", 0);
    game.prefs().setInt("levelScore_2", 30);
    game.prefs().setInt("levelStar_2", 3);
    game.prefs().setInt("levelPassed", 3);
    game.prefs().setInt("sound", 1);
    engine::Log::Capture log;
    GameManager::getInstance().init();

    GameData& data = GameData::getInstance();
    EXPECT_EQ(data.bestScore, 42);
    EXPECT_TRUE(log.contains("[info] bestScore is:42"));
    EXPECT_TRUE(log.contains("[info] current passed level = 3"));
    EXPECT_EQ(data.levelPassed, 3);
    EXPECT_EQ(data.cLevel, 3);
    ASSERT_EQ(data.lvStar.size(), 260u);
    EXPECT_EQ(data.lvStar[2], 3);
    EXPECT_EQ(data.isSoundOn, 1);
    EXPECT_EQ(data.isSfxOn, 0);

    // A second `init` must not read the store again. The added 50 would turn the total into 92 if
    // it did, and any load would leave lines in this new capture.
    engine::Log::Capture again;
    game.prefs().setInt("levelScore_5", 50);
    GameManager::getInstance().init();
    EXPECT_TRUE(again.lines().empty());
    EXPECT_EQ(data.bestScore, 42);
    EXPECT_EQ(data.lvStar.size(), 260u);
}

// Two large stored scores once wrapped to -2147483648 in a 32-bit sum, which
// showed as the total and went to the leaderboard.
TEST(GameManagerInit, TheTotalOfLargeStoredScoresIsHeldToTheIntRange) {
    struct Case {
        std::vector<int> scores;
        int total;
    };
    // The limit applies to the finished sum, not to each step: INT_MAX + 1 - 1 is INT_MAX, while
    // holding every partial sum to the range would give INT_MAX - 1. The last case reaches INT_MAX
    // exactly, without passing it.
    const std::vector<Case> cases{
        {{INT_MAX, INT_MAX}, INT_MAX},
        {{INT_MAX, 1, -1}, INT_MAX},
        {{INT_MIN, INT_MIN}, INT_MIN},
        {{2000000000, 147483647}, INT_MAX},
    };
    for (const Case& c : cases) {
        // Each case needs its own harness, because `init` loads only once per manager and the
        // harness constructor resets both the manager and the game data.
        GameHarness game;
        for (std::size_t i = 0; i < c.scores.size(); ++i) {
            // Uses levels 0, 7 and 14, so the sum must also carry on over levels with no stored
            // score.
            game.prefs().setInt("levelScore_" + std::to_string(i * 7), c.scores[i]);
        }
        engine::Log::Capture log;
        GameManager::getInstance().init();
        EXPECT_EQ(GameData::getInstance().bestScore, c.total);
        EXPECT_TRUE(log.contains("[info] bestScore is:" + std::to_string(c.total)));
        EXPECT_EQ(GameData::totalScore(game.prefs()), c.total) << "one total for the load and the win";
    }
}

TEST(GameManagerInit, AnEmptyStoreIsAFreshGame) {
    GameHarness game;
    GameManager::getInstance().init();
    GameData& data = GameData::getInstance();
    EXPECT_EQ(data.bestScore, 0);
    EXPECT_EQ(data.levelPassed, 0);
    EXPECT_EQ(data.cLevel, 0);
    EXPECT_EQ(std::count(data.lvStar.begin(), data.lvStar.end(), 0), 260);
}

struct SignInCase {
    const char* platform;
    bool reportsToLeaderboard;
};

class SignIn : public ::testing::TestWithParam<SignInCase> {};

// Walks through the sign-in in order: a submission before it does nothing, `init` asks for it, and
// the answer arrives with the next frame and submits the score by itself. The score 99 has to be
// stored before `init`, which computes the total.
TEST_P(SignIn, ReportsTheBestScoreOnceSignedIn) {
    GameHarness game(GetParam().platform);
    game.open("Game");
    auto& board = game.engine().createObject("serviceManager").addComponent<FakeLeaderboard>();
    game.prefs().setInt("levelScore_7", 99);
    engine::Log::Capture log;

    GameManager& manager = GameManager::getInstance();
    manager.submitGameCenter();
    EXPECT_TRUE(log.lines().empty());  // not signed in yet: not a trace

    manager.init();  // asks for the sign-in; the answer comes next frame
    EXPECT_FALSE(manager.isAuthored);
    game.frames(1);
    EXPECT_TRUE(manager.isAuthored);
    EXPECT_TRUE(log.contains("[info] submitting score..."));
    // Both platforms log that they are submitting, but only the one that reports to the
    // leaderboard logs this second line and reaches the board. On the other the list stays empty.
    EXPECT_EQ(log.contains("[info] 점수등록"), GetParam().reportsToLeaderboard);
    EXPECT_EQ(board.reported, GetParam().reportsToLeaderboard ? std::vector<int>{99} : std::vector<int>{});
}

INSTANTIATE_TEST_SUITE_P(Platforms, SignIn,
                         ::testing::Values(SignInCase{"Android", true}, SignInCase{"IPhonePlayer", false}),
                         [](const auto& info) { return std::string(info.param.platform); });

// The call is logged either way. The leaderboard opens only after `init` and one frame, which
// brings the sign-in answer.
TEST(GameManagerLeaderboard, ShowLeaderboardLogsAndOpensOnlyWhenSignedIn) {
    GameHarness game;
    engine::Log::Capture log;
    GameManager::getInstance().ShowLeaderboard();
    EXPECT_TRUE(log.contains("[info] showLeaderboard"));
    EXPECT_FALSE(log.contains("leaderboard is shown"));
    GameManager::getInstance().init();
    game.frames(1);
    GameManager::getInstance().ShowLeaderboard();
    EXPECT_TRUE(log.contains("leaderboard is shown"));
}

// Among objects of one name the latest created wins, but inactive ones are passed over: `hidden`
// is the newest, yet `second` is found, and once that is inactive too, `first`.
TEST(GameManagerObjects, GetObjectByNameFindsTheLastActiveOne) {
    GameHarness game;
    game.open("Game");
    engine::SceneObject& first = game.engine().createObject("twin");
    engine::SceneObject& second = game.engine().createObject("twin");
    engine::SceneObject& hidden = game.engine().createObject("twin");
    hidden.setActive(false);
    EXPECT_EQ(GameManager::getInstance().getObjectByName("twin"), &second);
    second.setActive(false);
    EXPECT_EQ(GameManager::getInstance().getObjectByName("twin"), &first);
    EXPECT_EQ(GameManager::getInstance().getObjectByName("nobody"), nullptr);
}

}  // namespace
}  // namespace onestroke

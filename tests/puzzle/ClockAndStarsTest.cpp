// The level clock, the stars of a win and what a win stores.
#include <gtest/gtest.h>

#include <climits>

#include "PuzzleGame.h"
#include "common/GameData.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Preferences.h"
#include "engine/Text.h"
#include "services/GameManager.h"
#include "services/ScoreReporter.h"

namespace onestroke {
namespace {

using testing::PuzzleGame;

// A level of `links` links in one snake over a grid, and its stroke.
struct Snake {
    // One line of the level file: the node list, the link list and the answer list, nested in that
    // order.
    std::string line;
    std::vector<std::string> path;
};

// Lays links + 1 nodes six to a row and runs the odd rows backwards, so that consecutive nodes
// stay neighbours. Node 6 (i = 5) lies at 390,40 in row 0, and node 7 (i = 6) right beside it at
// 390,110 in row 1. Each link joins a node to the next, so the stroke is simply 1, 2, 3 and on.
Snake snake(int links) {
    std::string nodes, joins, answer;
    Snake s;
    for (int i = 0; i <= links; ++i) {
        const int row = i / 6;
        const int column = row % 2 == 0 ? i % 6 : 5 - i % 6;
        // Appended piece by piece: g++ 12 at -O3 warns falsely on "," + a temporary.
        if (i) nodes += ",";
        nodes.append("[").append(std::to_string(i + 1)).append(",").append(std::to_string(40 + 70 * column));
        nodes.append(",").append(std::to_string(40 + 70 * row)).append("]");
        // The first link comes at i = 1, so its separator starts at i = 2, one step later than for
        // the nodes.
        if (i > 1) joins += ",";
        if (i) joins.append("[").append(std::to_string(i)).append(",").append(std::to_string(i + 1)).append("]");
        if (i) answer += ",";
        answer += std::to_string(i + 1);
        s.path.push_back(std::to_string(i + 1));
    }
    // For one link this gives [[[1,40,40],[2,110,40]],[[1,2]],[1,2]].
    s.line = "[[" + nodes + "],[" + joins + "],[" + answer + "]]";
    return s;
}

// Plays the stroke with `timeLeft` on the clock at the last move.
void win(PuzzleGame& puzzle, const std::vector<std::string>& path, int timeLeft) {
    puzzle.press(path.front());
    // Stops one node short: the move to the last node settles the win, so the clock has to be set
    // before it.
    for (std::size_t i = 1; i + 1 < path.size(); ++i) puzzle.moveTo(path[i]);
    // Overwrites whatever the earlier moves left on the clock, which makes the score independent
    // of how many frames they took.
    puzzle.controller().timeCount = timeLeft;
    puzzle.moveTo(path.back());
    puzzle.game().touchUp(puzzle.pointOfNode(path.back()));
}

struct StarCase {
    int links;
    int used;  // seconds of the clock used at the win
    int stars;
};

class Stars : public ::testing::TestWithParam<StarCase> {};

TEST_P(Stars, FollowTheSecondsUsedAgainstTheLevelsSize) {
    const StarCase& c = GetParam();
    const Snake level = snake(c.links);
    PuzzleGame puzzle({level.line});
    puzzle.openLevel(0);
    // A level starts with 120 on the clock, so StarCase{10, 6, 3} wins with 114 left, which is
    // also the score expected below.
    win(puzzle, level.path, 120 - c.used);
    ASSERT_TRUE(GameData::getInstance().isWin);
    // The default of -1 tells a missing entry from a stored 0, which the cases with no stars
    // expect to find.
    EXPECT_EQ(puzzle.game().prefs().getInt("levelStar_0", -1), c.stars);
    EXPECT_EQ(puzzle.game().prefs().getInt("levelScore_0", -1), 120 - c.used);
}

// At the edges of each band; 36 and 37 links rate 18 / 1.2 in single
// precision, just short of 15, so 17 seconds is two stars, not three.
INSTANTIATE_TEST_SUITE_P(Thresholds, Stars,
                         ::testing::Values(StarCase{1, 2, 3}, StarCase{1, 3, 2}, StarCase{1, 7, 2}, StarCase{1, 8, 1},
                                           StarCase{1, 22, 1}, StarCase{1, 23, 0}, StarCase{10, 6, 3},
                                           StarCase{11, 7, 2}, StarCase{10, 26, 1}, StarCase{11, 27, 0},
                                           StarCase{12, 7, 3}, StarCase{13, 8, 2}, StarCase{13, 28, 0},
                                           StarCase{20, 10, 3}, StarCase{21, 15, 2}, StarCase{21, 16, 1},
                                           StarCase{36, 16, 3}, StarCase{36, 17, 2}, StarCase{37, 36, 1},
                                           StarCase{37, 37, 0}),
                         [](const auto& info) {
                             // Gives names such as "10links6s". Test names must be unique within
                             // the suite, so a pair of links and seconds can appear just once in
                             // the list.
                             return std::to_string(info.param.links) + "links" + std::to_string(info.param.used) + "s";
                         });

// The leaderboard service on "serviceManager", noting every score sent.
class RecordingReporter final : public engine::Component, public ScoreReporter {
public:
    // The list is borrowed, not owned, and has to outlive the component; without one, scores are
    // dropped.
    explicit RecordingReporter(std::vector<int>* scores = nullptr) : scores_(scores) {}
    void reportScore(int score) override {
        if (scores_) scores_->push_back(score);
    }

private:
    std::vector<int>* scores_;
};

class Win : public ::testing::Test {
protected:
    // Three equal lines make indices 0 to 2 playable, with a level still following index 1.
    Win() : level(snake(10)), puzzle({level.line, level.line, level.line}) {
        GameManager::getInstance().isAuthored = true;  // signed in to the leaderboard
    }
    // Opens the level with the leaderboard service beside it.
    void open(int index) {
        puzzle.openLevel(index);
        puzzle.game().engine().createObject("serviceManager").addComponent<RecordingReporter>(&reported);
    }
    engine::Preferences& prefs() { return puzzle.game().prefs(); }
    GameData& data() { return GameData::getInstance(); }

    // Declaration order matters here: puzzle is built from level.line, so level comes first, and
    // puzzle is destroyed before the list its reporter writes to.
    std::vector<int> reported;
    Snake level;
    PuzzleGame puzzle;
};

// The total is taken over the stored scores of other levels too, even index 10, which lies past
// this three-line file: 40 + 95 + 115 = 250. Progress becomes 2, the index after the level won.
TEST_F(Win, AFirstWinStoresScoreStarsProgressAndReports) {
    prefs().setInt("levelScore_3", 40);
    prefs().setInt("levelScore_10", 95);
    open(1);
    win(puzzle, level.path, 115);
    EXPECT_EQ(prefs().getInt("levelScore_1"), 115);
    EXPECT_EQ(prefs().getInt("levelStar_1"), 3);
    EXPECT_EQ(prefs().getInt("levelPassed"), 2);
    EXPECT_EQ(data().levelPassed, 2);
    EXPECT_EQ(data().bestScore, 40 + 95 + 115);
    EXPECT_EQ(reported, std::vector<int>{40 + 95 + 115});
    EXPECT_FALSE(puzzle.game().find("btnTip")->getComponent<engine::Button>()->interactable());
    // The clock stops for good.
    puzzle.game().wait(2.5);
    // A clock still running would have lost at least two seconds during the wait.
    EXPECT_EQ(puzzle.controller().timeCount, 115);
}

TEST_F(Win, ConfettiFliesAndIsGoneAfterAFewSeconds) {
    auto pieces = [&] {
        int n = 0;
        // The comparison adds 1 for each object of that name and 0 otherwise.
        for (engine::SceneObject* object : puzzle.game().engine().objects()) n += object->name() == "confetti";
        return n;
    };
    open(0);
    puzzle.game().frames(30);
    // Shows that the scene has no confetti of its own, so the 48 pieces counted later come from
    // the win.
    EXPECT_EQ(pieces(), 0);
    win(puzzle, level.path, 100);
    puzzle.game().frames(1);
    EXPECT_EQ(pieces(), 48);
    puzzle.game().wait(3.0);
    EXPECT_EQ(pieces(), 0);
}

// The second play leaves 100 on the clock against a stored 115. It still counts as a win, but
// score, stars and total stay, and the reporter is not called again, so its list keeps a single
// entry.
TEST_F(Win, AReplayThatDoesNotBeatTheScoreStoresNothing) {
    open(1);
    win(puzzle, level.path, 115);
    ASSERT_EQ(prefs().getInt("levelScore_1"), 115);
    open(1);
    win(puzzle, level.path, 100);
    EXPECT_TRUE(data().isWin);
    EXPECT_EQ(prefs().getInt("levelScore_1"), 115);
    EXPECT_EQ(prefs().getInt("levelStar_1"), 3);
    EXPECT_EQ(data().bestScore, 115);
    EXPECT_EQ(reported, std::vector<int>{115});
    // The panel still shows this play's one star.
    puzzle.game().wait(1.2);
    EXPECT_TRUE(puzzle.game().find("star1")->getComponent<engine::Image>()->enabled());
    EXPECT_FALSE(puzzle.game().find("star3")->getComponent<engine::Image>()->enabled());
}

TEST_F(Win, AWinAtZeroSecondsUnlocksButStoresNoScore) {
    open(0);
    win(puzzle, level.path, 0);
    EXPECT_TRUE(data().isWin);
    EXPECT_EQ(prefs().getInt("levelPassed"), 1);
    // hasKey is asked instead of getInt, because a stored 0 could look the same as no entry.
    EXPECT_FALSE(prefs().hasKey("levelScore_0"));
    EXPECT_FALSE(prefs().hasKey("levelStar_0"));
    EXPECT_TRUE(reported.empty());
}

// Stored values out of range leave nothing shown wrongly: progress already
// further than this level stays, and scores that add up past an int's range
// give the largest total instead of a wrapped one.
TEST_F(Win, StoredValuesOutOfRangeStayHarmless) {
    prefs().setInt("levelPassed", 5000);
    prefs().setInt("levelScore_0", INT_MAX);
    prefs().setInt("levelScore_2", INT_MAX);
    prefs().setInt("levelStar_1", 99);
    // Progress lives both in the preferences and in GameData, so the test sets the two alike.
    data().levelPassed = 5000;
    open(1);
    win(puzzle, level.path, 115);
    EXPECT_EQ(prefs().getInt("levelPassed"), 5000);
    // Level 1 has stars but no stored score, so 115 counts as a first result and the 99 is
    // replaced.
    EXPECT_EQ(prefs().getInt("levelStar_1"), 3);
    EXPECT_EQ(data().bestScore, INT_MAX);
    EXPECT_EQ(reported, std::vector<int>{INT_MAX});
}

// The shipped file has 260 levels, so index 259 has no successor to unlock. Progress is set in
// memory only, which means a "levelPassed" key could come from nothing but the win.
TEST(LastLevel, WinningItLeavesTheProgressAsItIs) {
    PuzzleGame puzzle;
    GameData::getInstance().levelPassed = 259;
    puzzle.openLevel(259);
    puzzle.drag(puzzle.controller().lvAnswerData);
    EXPECT_TRUE(GameData::getInstance().isWin);
    EXPECT_FALSE(puzzle.game().prefs().hasKey("levelPassed"));
    EXPECT_EQ(GameData::getInstance().levelPassed, 259);
}

// Looks the label up on each call, so it needs an open game scene and holds no reference from an
// earlier one.
engine::Text& clockLabel(PuzzleGame& puzzle) { return *puzzle.game().find("timeTxt")->getComponent<engine::Text>(); }

TEST(Clock, TicksOnceASecondAndARetryKeepsIt) {
    const Snake level = snake(3);
    PuzzleGame puzzle({level.line});
    puzzle.openLevel(0);
    EXPECT_EQ(clockLabel(puzzle).text(), "120");
    puzzle.game().wait(0.95);
    EXPECT_EQ(clockLabel(puzzle).text(), "120");
    puzzle.game().wait(0.1);
    EXPECT_EQ(clockLabel(puzzle).text(), "119");

    // Travels one of the three links and then switches the tip button off, so that the retry has
    // something to restore: nLink back to 3, the link to state 0 and the button to usable.
    puzzle.drag({"1", "2"});
    puzzle.game().find("btnTip")->getComponent<engine::Button>()->setInteractable(false);
    puzzle.game().wait(29.0);
    // About 30 seconds have passed since the start, 1.05 before the drag and 29 after it, hence
    // 120 - 30.
    ASSERT_EQ(puzzle.controller().timeCount, 90);
    ASSERT_TRUE(puzzle.game().tap("btnRetryB"));
    EXPECT_EQ(puzzle.link(1, 2)->state, 0);
    EXPECT_EQ(GameData::getInstance().nLink, 3);
    EXPECT_TRUE(puzzle.game().find("btnTip")->getComponent<engine::Button>()->interactable());
    EXPECT_EQ(puzzle.controller().timeCount, 90);
    puzzle.game().wait(1.0);
    // A second clock started by the rebuild would take two off here and show 88.
    EXPECT_EQ(clockLabel(puzzle).text(), "89");
    puzzle.game().wait(1.0);  // one clock only, however often the board was built
    EXPECT_EQ(clockLabel(puzzle).text(), "88");
}

TEST(Clock, StopsAtZeroAndTheLevelCanStillBeWon) {
    const Snake level = snake(2);
    PuzzleGame puzzle({level.line});
    puzzle.openLevel(0);
    puzzle.controller().timeCount = 2;
    // Five seconds on a clock of 2 would reach -3 if nothing held it at zero.
    puzzle.game().wait(5.0);
    EXPECT_EQ(puzzle.controller().timeCount, 0);
    EXPECT_EQ(clockLabel(puzzle).text(), "0");
    puzzle.drag(level.path);
    EXPECT_TRUE(GameData::getInstance().isWin);
    EXPECT_EQ(puzzle.game().prefs().getInt("levelPassed"), 1);
}

TEST(SceneTexts, TheInstructionShowsOnTheFirstLevelOnly) {
    const Snake level = snake(2);
    PuzzleGame puzzle({level.line, level.line});
    puzzle.openLevel(0);
    engine::SceneObject* ins = puzzle.game().find("lb_ins");
    ASSERT_NE(ins, nullptr);
    EXPECT_EQ(ins->getComponent<engine::Text>()->text().substr(0, 8), "Draw one");
    // The label counts from 1 while the level index counts from 0.
    EXPECT_EQ(puzzle.game().find("lb_level")->getComponent<engine::Text>()->text(), "Level 1");
    EXPECT_EQ(puzzle.game().find("btnTip")->getComponentInChildren<engine::Text>()->text(), "3");
    EXPECT_EQ(puzzle.game().find("btnRetryB")->getComponentInChildren<engine::Text>()->text(), "Retry");
    puzzle.openLevel(1);
    EXPECT_EQ(puzzle.game().find("lb_ins"), nullptr);
    EXPECT_EQ(puzzle.game().find("lb_level")->getComponent<engine::Text>()->text(), "Level 2");
}

}  // namespace
}  // namespace onestroke

// What a win keeps beside its best score for the shared leaderboard: the
// stroke as the player drew it, when each node was reached, and the clock;
// progress saved before such results existed loads as it always did.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "PuzzleGame.h"
#include "common/GameData.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "puzzle/WinRecord.h"

namespace onestroke {
namespace {

using testing::PuzzleGame;

// Level 1 of the shipped file is a triangle: 1 at the top, 2 and 3 below.
const std::vector<std::string> kTriangle{"[[[1,240,378],[2,40,102],[3,440,102]],[[1,2],[1,3],[2,3]],[1,2,3,1]]"};

void drawFrameByFrame(PuzzleGame& puzzle, const std::vector<std::string>& path, int framesBetween) {
    puzzle.press(path.front());
    for (std::size_t i = 1; i < path.size(); ++i) {
        puzzle.game().frames(framesBetween);
        puzzle.moveTo(path[i]);
    }
    puzzle.game().touchUp(puzzle.pointOfNode(path.back()));
}

TEST(WinRecord, AWinKeepsItsStrokeStepTimesAndClockWithTheScore) {
    PuzzleGame puzzle(kTriangle);
    puzzle.openLevel(0);
    puzzle.game().wait(3.5);
    drawFrameByFrame(puzzle, {"1", "2", "3", "1"}, 20);
    ASSERT_TRUE(GameData::getInstance().isWin);
    const auto result = WinRecord::read(puzzle.game().prefs(), 0);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->level, 1);
    EXPECT_EQ(result->stroke, (std::vector<int>{1, 2, 3, 1}));
    ASSERT_EQ(result->steps.size(), 4u);
    EXPECT_TRUE(std::is_sorted(result->steps.begin(), result->steps.end()));
    // Twenty frames of 1/60 s between nodes, and the move's own.
    EXPECT_NEAR(result->steps[1] - result->steps[0], 350, 1);
    EXPECT_NEAR(result->steps[0], 3500, 40);
    // The clock is the score, and it agrees with the step times: whole
    // seconds of the clock gone by the last step.
    EXPECT_EQ(result->clock, puzzle.game().prefs().getInt("levelScore_0"));
    EXPECT_EQ(result->clock, 120 - result->steps.back() / 1000);
    EXPECT_EQ(result->id.size(), 32u);
    EXPECT_EQ(result->id.find_first_not_of("0123456789abcdef"), std::string::npos);
}

TEST(WinRecord, OnlyTheWinningStrokeAfterARetryIsKept) {
    PuzzleGame puzzle(kTriangle);
    puzzle.openLevel(0);
    puzzle.game().frames(30);
    // Back over the link 1-2: the level fails.
    drawFrameByFrame(puzzle, {"1", "2", "1"}, 2);
    ASSERT_TRUE(GameData::getInstance().isfail);
    ASSERT_TRUE(puzzle.game().tap("btnRetryB"));
    drawFrameByFrame(puzzle, {"3", "1", "2", "3"}, 2);
    ASSERT_TRUE(GameData::getInstance().isWin);
    const auto result = WinRecord::read(puzzle.game().prefs(), 0);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->stroke, (std::vector<int>{3, 1, 2, 3}));
}

TEST(WinRecord, AWinThatDoesNotBeatTheScoreKeepsTheBestOnesResult) {
    PuzzleGame puzzle(kTriangle);
    puzzle.openLevel(0);
    drawFrameByFrame(puzzle, {"1", "2", "3", "1"}, 2);
    const auto best = WinRecord::read(puzzle.game().prefs(), 0);
    ASSERT_TRUE(best);
    puzzle.openLevel(0);
    puzzle.game().wait(5);
    drawFrameByFrame(puzzle, {"2", "3", "1", "2"}, 2);
    ASSERT_TRUE(GameData::getInstance().isWin);
    EXPECT_EQ(WinRecord::read(puzzle.game().prefs(), 0), best);
}

// A preference file as the game wrote it before results were kept.
TEST(WinRecord, OldProgressLoadsAsBeforeAndHasNoResults) {
    const auto dir = std::filesystem::temp_directory_path() / ("onestroke-oldprefs-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "prefs.json";
    const std::string old = R"({"levelPassed": 3, "levelScore_0": 110, "levelStar_0": 3, "levelScore_2": 95,
                                "levelStar_2": 2, "rankCheck": 1, "sound": 1, "tipRemain": 2, "tipStart": "0"})";
    std::ofstream(file) << old;
    {
        engine::Preferences prefs(file);
        EXPECT_EQ(GameData::totalScore(prefs), 205);
        EXPECT_EQ(prefs.getInt("levelPassed"), 3);
        EXPECT_EQ(prefs.getString("tipStart"), "0");
        EXPECT_TRUE(WinRecord::readAll(prefs).empty());
        EXPECT_FALSE(prefs.dirty());
        EXPECT_EQ(prefs.toJson(), nlohmann::json::parse(old));
    }
    std::filesystem::remove_all(dir);
}

TEST(WinRecord, ADamagedResultIsSkippedWithAMessageAndTheOthersRead) {
    struct Case {
        const char* what;
        const char* text;
    };
    const Case damaged[] = {
        {"not JSON", "{stroke"},
        {"not an object", "[1,2,3]"},
        {"no id", R"({"stroke":[1,2],"steps":[0,500],"clock":119})"},
        {"steps of another length", R"({"id":"a","stroke":[1,2],"steps":[0],"clock":119})"},
        {"a node that is text", R"({"id":"a","stroke":[1,"2"],"steps":[0,500],"clock":119})"},
        {"a negative time", R"({"id":"a","stroke":[1,2],"steps":[-5,500],"clock":119})"},
        {"a clock that is text", R"({"id":"a","stroke":[1,2],"steps":[0,500],"clock":"119"})"},
    };
    for (const Case& c : damaged) {
        engine::Preferences prefs;
        prefs.setString(WinRecord::key(4), c.text);
        WinRecord::store(prefs, 7, {1, 2, 3, 1}, {0, 300, 600, 900}, 119);
        engine::Log::Capture log;
        const auto all = WinRecord::readAll(prefs);
        ASSERT_EQ(all.size(), 1u) << c.what;
        EXPECT_EQ(all[0].level, 8) << c.what;
        EXPECT_TRUE(log.contains("\"levelResult_4\"")) << c.what;
        EXPECT_EQ(prefs.getString(WinRecord::key(4)), c.text) << c.what;
    }
}

}  // namespace
}  // namespace onestroke

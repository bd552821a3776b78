// A level file that is wrong leaves an empty board and a clear error, and
// the scene around it keeps working.
#include <gtest/gtest.h>

#include "PuzzleGame.h"
#include "common/GameData.h"
#include "engine/Log.h"
#include "puzzle/Datas.h"

namespace onestroke {
namespace {

using testing::GameHarness;
using testing::PuzzleGame;

struct BadCase {
    const char* label;
    std::vector<std::string> lines;
    int level;
    const char* error;  // part of the error line
};

class BadLevel : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadLevel, LeavesAnEmptyBoardAndTheMenusWork) {
    const BadCase& c = GetParam();
    engine::Log::Capture log;
    PuzzleGame puzzle(c.lines);
    puzzle.openLevel(c.level);
    MainScript& main = puzzle.controller();

    bool logged = false;
    for (const std::string& line : log.lines()) logged = logged || (line.starts_with("[error] ") && line.find(c.error) != std::string::npos);
    EXPECT_TRUE(logged) << ::testing::PrintToString(log.lines());
    EXPECT_TRUE(main.nodes.empty());
    EXPECT_EQ(main.container->childCount(), 0u);
    EXPECT_TRUE(main.lvAnswerData.empty());
    EXPECT_EQ(GameData::getInstance().nLink, -1);

    // A stroke over the empty board does nothing; the menus still lead away.
    puzzle.game().touchDown({240.f, 400.f});
    puzzle.game().touchMove({300.f, 300.f});
    puzzle.game().touchUp({300.f, 300.f});
    EXPECT_FALSE(GameData::getInstance().isWin);
    puzzle.game().wait(1.1);
    ASSERT_TRUE(puzzle.game().tap("btnMenu"));
    puzzle.game().wait(1.1);
    EXPECT_EQ(puzzle.game().scene(), "LevelMenu");
}

// Nothing on the board, nothing to sell: yes on the hint panel shows no
// answer and costs no hint.
TEST_P(BadLevel, TheHintPanelSpendsNoHintOnTheEmptyBoard) {
    PuzzleGame puzzle(GetParam().lines);
    puzzle.openLevel(GetParam().level);
    GameHarness& game = puzzle.game();
    game.wait(1.1);
    const int before = GameData::getInstance().tipRemain;
    ASSERT_GT(before, 0);
    engine::Log::Capture log;
    ASSERT_TRUE(game.tap("btnTip"));
    game.wait(1.05);
    ASSERT_TRUE(game.tap("btnYes"));
    game.wait(1.05);
    EXPECT_EQ(GameData::getInstance().tipRemain, before);
    EXPECT_EQ(game.prefs().getInt("tipRemain", before), before);
    EXPECT_EQ(game.prefs().getString("tipStart", "0"), "0");
    EXPECT_TRUE(log.contains("no hint is spent"));
}

const std::string kTwoNodes = R"([[1,0,0],[2,100,0]])";

INSTANTIATE_TEST_SUITE_P(
    Files, BadLevel,
    ::testing::Values(
        BadCase{"NotJson", {"[[[1,0,0],[2,100,0]],[[1,2]"}, 0, "is not a level"},
        BadCase{"NotAnArray", {R"({"nodes":[]})"}, 0, "is not a level"},
        BadCase{"ListsNotArrays", {"[1,2,[1,2]]"}, 0, "is not a level"},
        BadCase{"NodeEntryNotAnArray", {R"([[[1,0,0],7],[[1,2]],[1,2]])"}, 0, "is not a level"},
        BadCase{"LinkEntryNotAnArray", {"[" + kTwoNodes + R"(,[[1,2],"2-1"],[1,2,1]])"}, 0, "is not a level"},
        BadCase{"LinkToAMissingNode", {"[" + kTwoNodes + R"(,[[1,2],[2,3]],[1,2,3]])"}, 0, "link entry 2 joins \"2\" and \"3\""},
        BadCase{"LinkEndNotAWholeNumber", {"[" + kTwoNodes + R"(,[[1,2.5]],[1,2]])"}, 0, "link entry 1 joins"},
        // The first node of this line has no number, and a link end that is
        // empty finds it by name: still no decimal number to name the link.
        BadCase{"LinkEndEmpty", {R"([[["",0,0],[2,100,0]],[["",2]],[1,2]])"}, 0, "link entry 1 joins \"\" and \"2\""},
        BadCase{"IndexBelowTheFile", {"[" + kTwoNodes + ",[[1,2]],[1,2]]"}, -1, "outside the level file"},
        BadCase{"IndexPastTheFile", {"[" + kTwoNodes + ",[[1,2]],[1,2]]"}, 7, "outside the level file"},
        // A line feed at the end of the file leaves one more, empty line.
        BadCase{"TheEmptyLineAfterTheLast", {"[" + kTwoNodes + ",[[1,2]],[1,2]]", ""}, 1, "is not a level"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(BadLevelFile, AMissingFileIsAnErrorAndAnEmptyBoard) {
    engine::Log::Capture log;
    PuzzleGame puzzle({"unused"});
    std::filesystem::remove(std::filesystem::path(puzzle.game().engine().resources().assetsDir()) / "datas" / "datas.txt");
    puzzle.openLevel(0);
    EXPECT_TRUE(log.contains("[error] the level file \"datas/datas\" is missing"));
    EXPECT_TRUE(puzzle.controller().nodes.empty());
}

// The file is cut at line feeds only: a carriage return stays part of its
// line, and a final line feed leaves an empty last piece.
TEST(LevelFile, SplitsAtLineFeedsOnly) {
    PuzzleGame puzzle({"a\r", "", "b", ""});
    puzzle.openLevel(0);
    Datas* datas = Datas::Instance(puzzle.game().engine());
    ASSERT_NE(datas, nullptr);
    EXPECT_EQ(datas->getData(), (std::vector<std::string>{"a\r", "", "b", ""}));
    EXPECT_EQ(datas->datas, "a\r\n\nb\n");
}

}  // namespace
}  // namespace onestroke

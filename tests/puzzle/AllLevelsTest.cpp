// Every shipped level can be won by drawing its answer with a finger.
#include <gtest/gtest.h>

#include "PuzzleGame.h"
#include "common/GameData.h"

namespace onestroke {
namespace {

TEST(ShippedLevels, EachIsWonByDraggingItsAnswer) {
    testing::PuzzleGame puzzle;
    // Ads off: every seventh win would otherwise put an interstitial over the board.
    puzzle.game().prefs().setInt("noAds", 1);
    std::vector<int> notWon;
    for (int level = 0; level < GameData::totalLevel; ++level) {
        puzzle.openLevel(level);
        const std::vector<std::string> answer = puzzle.controller().lvAnswerData;
        ASSERT_GE(answer.size(), 2u) << "level " << level + 1;
        puzzle.drag(answer);
        const GameData& data = GameData::getInstance();
        if (!data.isWin || data.isfail || data.nLink != 0) notWon.push_back(level + 1);
    }
    EXPECT_TRUE(notWon.empty()) << ::testing::PrintToString(notWon);
    EXPECT_EQ(GameData::getInstance().levelPassed, 259);  // winning the last unlocks nothing further
}

}  // namespace
}  // namespace onestroke

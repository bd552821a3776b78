// Every level the game ships is read whole and won by its own answer under
// the move rules: the server takes results of exactly these.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "rules/Level.h"
#include "rules/Stroke.h"

namespace rules {
namespace {

TEST(ShippedLevelsTest, EachIsWonByItsAnswer) {
    std::ifstream file(ONESTROKE_LEVEL_FILE, std::ios::binary);
    ASSERT_TRUE(file) << ONESTROKE_LEVEL_FILE;
    std::stringstream text;
    text << file.rdbuf();
    std::string line;
    int index = 0;
    for (std::istringstream lines(text.str()); std::getline(lines, line); ++index) {
        SCOPED_TRACE("level " + std::to_string(index + 1));
        std::string why;
        const std::optional<Level> level = Level::read(line, why);
        ASSERT_TRUE(level) << why;
        ASSERT_TRUE(level->playable()) << level->brokenLink;
        EXPECT_EQ(level->movesToWin(), level->linkEntries);
        Stroke stroke(*level);
        for (const std::string& node : level->answer) {
            const MoveRules::Move move = stroke.press(std::stoi(node));
            EXPECT_TRUE(move == MoveRules::Move::Started || move == MoveRules::Move::Travelled) << "at node " << node;
        }
        EXPECT_TRUE(stroke.won());
        EXPECT_FALSE(stroke.failed());
    }
    EXPECT_EQ(index, 260);
}

}  // namespace
}  // namespace rules

/*
 * Checks how LevelReader::read turns one line of text into a level or into problems. A line whose
 * numbers are merely written in another way must give the level, one that the game would take
 * differently must give no level and say why, and one far too large must be refused with a single
 * problem. The quirky lines run through one parameterized test, and details() flattens the
 * problems into text for searching and for failure messages.
 */
#include "CaseName.h"
#include "LevelReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace levelgen {
namespace {

// One "rule: detail" line for each problem, so a search for "format: " plus a detail checks that
// both belong to the same problem.
std::string details(const LevelReader::Result& read) {
    std::string text;
    for (const Problem& problem : read.problems) {
        text += problem.rule + ": " + problem.detail + "\n";
    }
    return text;
}

TEST(LevelgenReader, WhatTheGameReadsAsWrittenIsTheLevel) {
    // Numbers written as text or with a zero fraction name the same nodes for the game.
    const LevelReader::Result read =
        LevelReader::read(R"([[["1","100",200],[2.0,300,"200.5"]],[["1",2.0],[2,1]],[1.0,"2",1]])");
    ASSERT_TRUE(read.level) << details(read);
    EXPECT_TRUE(read.problems.empty());
    const Level& level = *read.level;
    ASSERT_EQ(level.nodes.size(), 2U);
    // node() counts from 1, as the links and the answer do, while the links vector is indexed from
    // 0.
    EXPECT_EQ(level.node(1).x, 100);
    EXPECT_EQ(level.node(1).y, 200);
    EXPECT_EQ(level.node(2).x, 300);
    // 200.5 has an exact binary value, so comparing doubles for equality is sound here.
    EXPECT_EQ(level.node(2).y, 200.5);
    ASSERT_EQ(level.links.size(), 2U);
    EXPECT_EQ(level.links[0].a, 1);
    EXPECT_EQ(level.links[0].b, 2);
    // The second link was written [2,1] and must keep that direction, not be sorted to 1-2.
    EXPECT_EQ(level.links[1].a, 2);
    EXPECT_EQ(level.links[1].b, 1);
    EXPECT_EQ(level.answer, (std::vector<int>{1, 2, 1}));
}

struct QuirkyLine {
    const char* what;
    const char* line;
    // What the report must say of it, naming the entry and what the game makes of it.
    const char* detail;
};

class LevelgenQuirkyLine : public testing::TestWithParam<QuirkyLine> {};

TEST_P(LevelgenQuirkyLine, IsNoLevelAndSaysWhy) {
    const QuirkyLine& quirk = GetParam();
    const LevelReader::Result read = LevelReader::read(quirk.line);
    EXPECT_FALSE(read.level);
    // A substring is enough, so the line may have further problems and the detail may go on after
    // the expected words; only the rule and the start of the detail are fixed.
    EXPECT_NE(details(read).find(std::string("format: ") + quirk.detail), std::string::npos)
        << quirk.what << ": expected \"" << quirk.detail << "\" in\n"
        << details(read);
}

// Lines the game reads as something else than the level they seem to be.
const QuirkyLine kQuirkyLines[] = {
    {"six numbers in a node entry", "[[[1,100,200],[2,300,200,0,0,400]],[[1,2]],[1,2]]",
     "node entry 2 is [2,300,200,0,0,400]; it must be [number, x, y], and the game builds 2 nodes from it"},
    {"two numbers in a node entry", "[[[1,100,200],[2,300]],[[1,2]],[1,2]]",
     "node entry 2 is [2,300]; it must be [number, x, y], and the game builds no node from it"},
    {"a marker that is not its number", "[[[1,100,200],[7,300,200]],[[1,2]],[1,2]]",
     "node entry 2 is marked 7; its marker must be its number 2"},
    {"an empty marker", R"([[[1,100,200],["",300,200]],[[1,2]],[1,2]])",
     R"(node entry 2 is marked "", but the game numbers its node "1", not 2)"},
    {"an empty first link end", R"([[[1,100,100],[2,300,100],[3,200,273]],[[1,2],["",3],[2,3]],[2,1,3,2]])",
     R"(link entry 2 is ["",3], but the game joins "1" and "3")"},
    {"a zero first link end takes the number of the node in its place",
     "[[[1,100,100],[2,300,100],[3,200,273]],[[1,2],[0,3],[2,3]],[2,1,3,2]]",
     R"(node entry 2 is marked 2, but the game numbers its node "1", not 2)"},
    {"a float node number in the answer", "[[[1,100,200],[2,300,200]],[[1,2]],[1,2.5]]",
     "answer entry 2 2.5 is not a node number"},
    {"a link to a missing node", "[[[1,100,200],[2,300,200]],[[1,3],[1,2]],[1,2]]",
     R"(link entry 1 joins "1" and "3", which are not both nodes of the level, and the game reads none of the 1 link entries after it)"},
    {"a link entry of one end", "[[[1,100,200],[2,300,200]],[[1,2],[2]],[1,2]]",
     "link entry 2 is [2]; it must be [node, node]"},
    {"a coordinate the game places at 0", "[[[1,100,200],[2,true,200]],[[1,2]],[1,2]]",
     "node entry 2 has a coordinate that is not a number: [2,true,200]"},
    {"no answer list", "[[[1,100,200],[2,300,200]],[[1,2]]]",
     "the line has 2 elements; it needs a node list, a link list and an answer list"},
};

INSTANTIATE_TEST_SUITE_P(Lines, LevelgenQuirkyLine, testing::ValuesIn(kQuirkyLines), caseName<QuirkyLine>);

// The separator goes before every piece but the first: "[1,2]" three times with "," gives
// "[1,2],[1,2],[1,2]", with no trailing comma to spoil the JSON. A count of 0 gives an empty
// string.
std::string repeated(const std::string& piece, int count, const std::string& between = "") {
    std::string text;
    for (int k = 0; k < count; ++k) {
        text += (k > 0 ? between : "") + piece;
    }
    return text;
}

// Lines no board could be, refused before the game's reader walks them: printing a part of one
// nested this deep would take more stack than there is, and looking every link up among every
// node takes the square of their number.
TEST(LevelgenReader, RefusesLinesFarLargerThanABoard) {
    // Each line goes over one limit. The second has 1001 links where 1000 are allowed. The third
    // has a single node entry, but its 1 and 3999 zeros make 4000 values against 3000, so the
    // limit must count values and not entries.
    const struct {
        std::string line;
        std::string detail;
    } cases[] = {
        {"[[[1,0,0]],[[1,1]],[" + repeated("[", 100000) + repeated("]", 100000) + "]]",
         "the line nests more than 8 levels deep"},
        {"[[[1,0,0],[2,100,0]],[" + repeated("[1,2]", 1001, ",") + "],[1,2]]",
         "the link list has 1001 entries; a board holds at most 1000"},
        {"[[[1," + repeated("0", 3999, ",") + "]],[[1,1]],[1,1]]",
         "the node list holds 4000 values; the nodes of a board take at most 3000"},
    };
    for (const auto& refused : cases) {
        const LevelReader::Result read = LevelReader::read(refused.line);
        EXPECT_FALSE(read.level);
        // Exactly one problem shows that the size check ends the reading: the node entry of 4000
        // numbers is not reported a second time for its shape.
        ASSERT_EQ(read.problems.size(), 1U) << details(read);
        EXPECT_EQ(read.problems[0].rule, "format");
        EXPECT_EQ(read.problems[0].detail, refused.detail);
    }
}

}  // namespace
}  // namespace levelgen

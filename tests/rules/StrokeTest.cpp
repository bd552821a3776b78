// The move rules, alone and over a level's links.
#include "rules/Stroke.h"

#include <gtest/gtest.h>

namespace rules {
namespace {

using Move = MoveRules::Move;

// Judges single presses from plain values, without a level, so that each rule and its precedence
// over the others shows by itself.
TEST(MoveRulesTest, EveryCase) {
    struct Case {
        const char* what;
        bool locked, started, onCurrent;
        // How often the link from the current node to the pressed one was travelled; nullopt when
        // no link joins them.
        std::optional<int> link;
        Move move;
    };
    // Rows where several rules could apply fix their order: locked comes before everything, and
    // pressing the current node stays even with an untravelled link given.
    const std::vector<Case> cases = {
        {"the first press starts the stroke", false, false, false, std::nullopt, Move::Started},
        {"the current node again", false, true, true, 0, Move::Stayed},
        {"no link to the current node", false, true, false, std::nullopt, Move::Refused},
        {"an untravelled link", false, true, false, 0, Move::Travelled},
        {"a travelled link", false, true, false, 1, Move::Repeated},
        {"a link travelled twice already", false, true, false, 2, Move::Repeated},
        {"a link in a state of no meaning counts as untravelled", false, true, false, 7, Move::Travelled},
        {"presses are off after a failure", true, true, false, 0, Move::Ignored},
        {"presses are off before a stroke too", true, false, false, std::nullopt, Move::Ignored},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MoveRules::judge(c.locked, c.started, c.onCurrent, c.link), c.move);
    }
}

// A triangle with a tail: 1-2, 2-3, 3-1, 3-4.
Level triangle() {
    std::string why;
    std::optional<Level> level =
        Level::read("[[[1,0,0],[2,100,0],[3,50,80],[4,50,200]],[[1,2],[2,3],[3,1],[3,4]],[4,3,1,2,3]]", why);
    EXPECT_TRUE(level) << why;
    // ASSERT_TRUE cannot be used in a function that returns a value, so the test goes on after a
    // failed read; the empty level avoids dereferencing an empty optional.
    return level.value_or(Level{});
}

struct Play {
    const char* what;
    std::vector<int> presses;
    // The verdict expected for each press, in step with presses.
    std::vector<Move> moves;
    bool won;
    bool failed;
    // Starts at 4, the triangle's link count, and drops by one for each Travelled; a refused,
    // repeated or ignored press leaves it alone.
    int linksLeft;
};

TEST(StrokeTest, StrokesOverALevel) {
    const Level level = triangle();
    // Three links meet at node 3 and one at node 4, so a stroke over all four links must start at
    // one of these two. The stroke 1, 2, 3, 4 therefore ends with 3-1 untravelled: neither won nor
    // failed.
    const std::vector<Play> plays = {
        {"a solution", {4, 3, 1, 2, 3}, {Move::Started, Move::Travelled, Move::Travelled, Move::Travelled, Move::Travelled},
         true, false, 0},
        {"a link travelled twice fails, and then nothing moves", {1, 2, 1, 3},
         {Move::Started, Move::Travelled, Move::Repeated, Move::Ignored}, false, true, 3},
        {"a move along no link is refused, and the stroke goes on", {1, 4, 2},
         {Move::Started, Move::Refused, Move::Travelled}, false, false, 3},
        {"a link missed: the stroke ends short", {1, 2, 3, 4}, {Move::Started, Move::Travelled, Move::Travelled, Move::Travelled},
         false, false, 1},
        {"the current node again stays", {2, 2, 3}, {Move::Started, Move::Stayed, Move::Travelled}, false, false, 3},
        {"a node the level lacks cannot be pressed", {9, 1, 9}, {Move::Ignored, Move::Started, Move::Ignored}, false,
         false, 4},
    };
    for (const Play& p : plays) {
        SCOPED_TRACE(p.what);
        // A new stroke for each play, since a failure locks the presses that follow.
        Stroke stroke(level);
        std::vector<Move> moves;
        for (int node : p.presses) moves.push_back(stroke.press(node));
        EXPECT_EQ(moves, p.moves);
        EXPECT_EQ(stroke.won(), p.won);
        EXPECT_EQ(stroke.failed(), p.failed);
        EXPECT_EQ(stroke.linksLeft(), p.linksLeft);
    }
}

// The game counts the answer's moves down, not the links: a level whose
// answer is shorter than its links is won early, as on the board.
TEST(StrokeTest, TheAnswerSetsTheMovesToWin) {
    std::string why;
    const std::optional<Level> level = Level::read("[[[1,0,0],[2,9,9],[3,5,5]],[[1,2],[2,3]],[1,2]]", why);
    ASSERT_TRUE(level);
    Stroke stroke(*level);
    // Starts the stroke and counts as no move; the press on 2 is the single move that the answer
    // [1,2] asks for.
    stroke.press(1);
    EXPECT_EQ(stroke.press(2), Move::Travelled);
    // Won although the link 2-3 was never travelled.
    EXPECT_TRUE(stroke.won());
}

}  // namespace
}  // namespace rules

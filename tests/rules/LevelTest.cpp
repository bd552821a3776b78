// Reading a level line the way the board is built from it.
#include "rules/Level.h"

#include <gtest/gtest.h>

namespace rules {
namespace {

// The node numbers in level order, repeats and empty ones included, so one comparison checks both
// content and order.
std::vector<std::string> numbers(const Level& level) {
    std::vector<std::string> out;
    for (const Level::Node& node : level.nodes) out.push_back(node.number);
    return out;
}

// Each link as "first-second" in its written direction: the entry [3,2] gives "3-2", not "2-3".
std::vector<std::string> links(const Level& level) {
    std::vector<std::string> out;
    for (const Level::Link& link : level.links) out.push_back(link.first + "-" + link.second);
    return out;
}

TEST(LevelTest, TheExampleLine) {
    std::string why;
    const std::optional<Level> level = Level::read("[[[1,100,200],[2,300,200],[3,300,400]],[[1,2],[3,2]],[1,2,3]]", why);
    // Must stop the test on failure, because the lines below dereference the optional.
    ASSERT_TRUE(level) << why;
    EXPECT_EQ(numbers(*level), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_FLOAT_EQ(level->nodes[2].x, 300.f);
    EXPECT_FLOAT_EQ(level->nodes[2].y, 400.f);
    EXPECT_EQ(links(*level), (std::vector<std::string>{"1-2", "3-2"}));
    // The ends as integers, beside the texts first and second that links() joins.
    EXPECT_EQ(level->links[1].a, 3);
    EXPECT_EQ(level->links[1].b, 2);
    EXPECT_EQ(level->answer, (std::vector<std::string>{"1", "2", "3"}));
    // Three nodes in the answer make two moves, since the first node only starts the stroke.
    EXPECT_EQ(level->movesToWin(), 2);
    EXPECT_EQ(level->linkEntries, 2);
    EXPECT_EQ(level->nodeEntries, 3);
    EXPECT_TRUE(level->playable());
    EXPECT_TRUE(level->hasNode(3));
    EXPECT_FALSE(level->hasNode(4));
}

// The quirks of the format, each as the board shows it.
struct Quirk {
    const char* what;
    const char* line;
    // Expected numbers after the quirk is applied, which may differ from the ones written in the
    // line.
    std::vector<std::string> nodes;
    // Links that were made; an entry whose ends are not both nodes is left out.
    std::vector<std::string> links;
    std::vector<std::string> answer;
    // Kept apart from the answer itself, and needed for the level to be playable.
    bool hasAnswer;
    const char* brokenLink;  // part of it, or "" for none
};

TEST(LevelTest, QuirksOfTheFormat) {
    // In the third row the second link entry, [0,3], begins with zero, so the second node is
    // numbered "1" instead of "2", and the entry itself becomes 1-3 again. In the fourth row the
    // entry in that place begins with "", which leaves node "2" its number but still takes 1 as
    // the link's first end.
    const std::vector<Quirk> quirks = {
        {"an entry of six elements adds a second node of the same number",
         "[[[1,0,0,9,9,50],[2,100,0]],[[1,2]],[1,2]]", {"1", "1", "2"}, {"1-2"}, {"1", "2"}, true, ""},
        {"an empty marker keeps the number before; the first gets none",
         R"([[["",0,0],["",5,5],[3,100,0]],[[3,3],[1,3],[2,3]],[3,3]])", {"", "", "3"}, {"3-3"}, {"3", "3"}, true,
         "link entry 2 joins \"1\" and \"3\""},
        {"a zero first end at the same position keeps the number before",
         "[[[1,0,0],[2,9,9],[3,100,0]],[[1,3],[0,3]],[1,3]]", {"1", "1", "3"}, {"1-3", "1-3"}, {"1", "3"}, true, ""},
        {"an empty or zero first end takes the first end before",
         R"([[[1,0,0],[2,9,9],[3,5,5]],[[1,2],["",3],[2,3]],[1,2]])", {"1", "2", "3"}, {"1-2", "1-3", "2-3"},
         {"1", "2"}, true, ""},
        {"a link entry of one element makes no link but sets the first end",
         "[[[1,0,0],[2,9,9],[3,5,5]],[[2],[1,2],[\"\",3]],[1,2]]", {"1", "2", "3"}, {"1-2", "1-3"}, {"1", "2"}, true,
         ""},
        {"numbers written as floats or strings name the same nodes",
         R"([[[1,0,0],[2,9,9]],[[1.0,"2"]],["1",2.0]])", {"1", "2"}, {"1-2"}, {"1", "2"}, true, ""},
        {"no answer list", "[[[1,0,0],[2,9,9]],[[1,2]]]", {"1", "2"}, {"1-2"}, {}, false, ""},
        {"a link to a node the level lacks", "[[[1,0,0],[2,9,9]],[[1,2],[2,3]],[1,2,3]]", {"1", "2"}, {"1-2"},
         {"1", "2", "3"}, true, "link entry 2 joins \"2\" and \"3\", which are not both nodes of the level"},
        {"a link end that is not a whole number", "[[[1,0,0],[2,9,9]],[[1,2.5]],[1,2]]", {"1", "2"}, {},
         {"1", "2"}, true, "link entry 1 joins \"1\" and \"2.5\""},
    };
    for (const Quirk& q : quirks) {
        SCOPED_TRACE(q.what);
        std::string why;
        const std::optional<Level> level = Level::read(q.line, why);
        // Even a level with a broken link or no answer is read; such a level is merely not
        // playable.
        ASSERT_TRUE(level) << why;
        EXPECT_EQ(numbers(*level), q.nodes);
        EXPECT_EQ(links(*level), q.links);
        EXPECT_EQ(level->answer, q.answer);
        EXPECT_EQ(level->hasAnswer, q.hasAnswer);
        // Tests the first character, which is the terminating zero when no broken link is
        // expected.
        if (*q.brokenLink) {
            // Only a part is compared. Where several entries are broken, the first is the one
            // named: in the second row entries 2 and 3 both fail, and entry 2 is reported.
            EXPECT_NE(level->brokenLink.find(q.brokenLink), std::string::npos) << level->brokenLink;
        } else {
            EXPECT_EQ(level->brokenLink, "");
        }
        EXPECT_EQ(level->playable(), q.hasAnswer && !*q.brokenLink);
    }
}

// Unlike a broken link, a wrong shape yields no level at all. A missing link list is refused here,
// while a missing answer list is accepted above.
TEST(LevelTest, LinesThatAreNoLevelSayWhy) {
    const std::vector<std::pair<const char*, const char*>> lines = {
        {"", "JSON text does not parse"},
        {"[[[1,0,0],[2,100,0]],[[1,2]", "JSON text does not parse"},
        {R"({"nodes":[]})", "must be an array of a node list and a link list"},
        {"[1,2,[1,2]]", "must be an array"},
        {"[[[1,0,0],7],[[1,2]],[1,2]]", "must be an array"},
        {R"([[[1,0,0],[2,1,1]],[[1,2],"2-1"],[1,2,1]])", "must be an array"},
        {"[[[1,0,0]]]", "must be an array"},
    };
    for (const auto& [line, reason] : lines) {
        SCOPED_TRACE(line);
        std::string why;
        EXPECT_FALSE(Level::read(line, why));
        // Looks for a piece of the reason, so the message may say more around it.
        EXPECT_NE(why.find(reason), std::string::npos) << why;
    }
}

}  // namespace
}  // namespace rules

/*
 * Hands whole level files, built as strings, to the checker and compares the defects it lists by
 * line, and the text of its report. A known good level is the base that broken lines, copies and
 * extra lines are set against. Rings, where a player cannot go wrong, and chains of triangles,
 * full of traps, are stacked into pages of ten to shape the difficulty curve. Nearly all files
 * here are far shorter than the 260 levels needed, so a "line count" defect one line past the last
 * is normal, and tests read the lines they care about.
 */
#include "CaseName.h"
#include "LevelChecker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace levelgen {
namespace {

// The game's own example: an L of three nodes.
const std::string kGood = "[[[1,100,200],[2,300,200],[3,300,400]],[[1,2],[3,2]],[1,2,3]]";

// Every level, the last one included, ends in a line feed. A file without the final one has a
// defect of its own, so tests of other rules go through here.
std::string lines(const std::vector<std::string>& levels) {
    std::string content;
    for (const std::string& level : levels) {
        content += level + "\n";
    }
    return content;
}

// A ring of n nodes: one stroke, nothing to get wrong. Node positions keep no rule; the
// curve tests read only the curve's defects.
std::string ring(int n) {
    // For n = 3 the nodes are [1,100,100], [2,200,0] and [3,300,100], a zigzag with y at 100 for
    // odd and 0 for even numbers. The last link wraps round through 3 % 3 + 1 = 1.
    std::string nodes;
    std::string links;
    std::string answer;
    for (int k = 1; k <= n; ++k) {
        // Appended piece by piece: g++ 12 at -O3 warns falsely on "[" + a temporary.
        nodes.append(k > 1 ? ",[" : "[").append(std::to_string(k)).append(",").append(std::to_string(100 * k));
        nodes.append(",").append(std::to_string(k % 2 * 100)).append("]");
        links.append(k > 1 ? ",[" : "[").append(std::to_string(k)).append(",").append(std::to_string(k % n + 1));
        links.append("]");
        // Every number brings its comma along, so the "1" added at the end both completes the list
        // and takes the stroke back to its start.
        answer += std::to_string(k) + ",";
    }
    return "[[" + nodes + "],[" + links + "],[" + answer + "1]]";
}

// A chain of `count` triangles, each joint a trap for a random player.
std::string triangleChain(int count) {
    // Each triangle starts at the node where the one before it ended. A count of 2 gives nodes 1
    // to 5 with joint 3: links 1-2, 2-3, 1-3, then 3-4, 4-5, 3-5. In general there are 2 * count +
    // 1 nodes and 3 * count links. The answer is just [1], no full stroke, as only the curve's
    // defects are read from these levels.
    std::string nodes = "[1,0,0]";
    std::string links;
    for (int k = 0; k < count; ++k) {
        const int joint = 2 * k + 1;
        nodes += ",[" + std::to_string(joint + 1) + "," + std::to_string(200 * k + 100) + ",170],[" +
                 std::to_string(joint + 2) + "," + std::to_string(200 * k + 200) + ",0]";
        links += std::string(k > 0 ? "," : "") + "[" + std::to_string(joint) + "," + std::to_string(joint + 1) +
                 "],[" + std::to_string(joint + 1) + "," + std::to_string(joint + 2) + "],[" +
                 std::to_string(joint) + "," + std::to_string(joint + 2) + "]";
    }
    return "[[" + nodes + "],[" + links + "],[1]]";
}

// Names are kept in report order and repeats stay in, so comparing with a whole list also checks
// how many defects the line has.
std::vector<std::string> rulesOnLine(const LevelChecker::Report& report, int line) {
    std::vector<std::string> rules;
    for (const LevelChecker::Defect& defect : report.defects) {
        if (defect.line == line) {
            rules.push_back(defect.rule);
        }
    }
    return rules;
}

TEST(LevelgenChecker, TheExampleLevelKeepsEveryRule) {
    EXPECT_TRUE(rulesOnLine(LevelChecker::check(lines({kGood})), 1).empty());
}

// `rule` is the name the checker gives the defect. It need not be the only one on the line.
struct BrokenLine {
    const char* what;
    const char* line;
    const char* rule;
};

class LevelgenBrokenLine : public testing::TestWithParam<BrokenLine> {};

TEST_P(LevelgenBrokenLine, ReportsItsRule) {
    const BrokenLine& broken = GetParam();
    // The broken line comes second, after a good one, so the line number must be 2.
    const LevelChecker::Report report = LevelChecker::check(lines({kGood, broken.line}));
    // The good level must stay without defects whatever follows it, so a broken line may not spill
    // over onto its neighbour.
    EXPECT_TRUE(rulesOnLine(report, 1).empty());
    const std::vector<std::string> rules = rulesOnLine(report, 2);
    EXPECT_NE(std::find(rules.begin(), rules.end(), broken.rule), rules.end())
        << broken.what << ": expected \"" << broken.rule << "\" in\n"
        << report.text;
}

// The figures are chosen to break the rule named. Three links need an answer of four nodes, so
// 1,2,3 is too short. Nodes at x 100 and 160 are 60 apart, too close. Node 5 at (200,130) is just
// 30 from link 1-2 at y 100. Links over x 0 to 200 and 100 to 300 on one line share the middle
// 100. In the sharp triangle the angle at node 1 is about 18 degrees, from a rise of 100 over 300.
const BrokenLine kBrokenLines[] = {
    BrokenLine{"not JSON", "[[[1,100,200]", "not JSON"},
    BrokenLine{"a number too large to read", "[[[1,1e400,200],[2,300,200]],[[1,2]],[1,2]]", "not JSON"},
    BrokenLine{"empty", "", "not JSON"},
    BrokenLine{"an object", "{\"nodes\":[]}", "format"},
    BrokenLine{"two lists only", "[[[1,0,0]],[[1,1]]]", "format"},
    BrokenLine{"deep nesting", "[[[[[[[[[[1]]]]]]]]],[],[]]", "format"},
    BrokenLine{"a marker that is not the number", "[[[1,100,200],[7,300,200]],[[1,2]],[1,2]]", "format"},
    BrokenLine{"an empty marker", "[[[1,100,200],[\"\",300,200]],[[1,2]],[1,2]]", "format"},
    BrokenLine{"a second node in one entry", "[[[1,100,200,0,0,300]],[[1,1]],[1,1]]", "format"},
    BrokenLine{"a coordinate that is no number", "[[[1,100,200],[2,\"far\",200]],[[1,2]],[1,2]]", "format"},
    BrokenLine{"a coordinate without end", "[[[1,100,200],[2,\"inf\",200]],[[1,2]],[1,2]]", "format"},
    BrokenLine{"a link to a missing node", "[[[1,100,200],[2,300,200]],[[1,3]],[1,3]]", "format"},
    BrokenLine{"a link end 0", "[[[1,100,200],[2,300,200]],[[0,2]],[1,2]]", "format"},
    BrokenLine{"a link end with a leading zero", "[[[1,100,200],[2,300,200]],[[\"01\",2]],[1,2]]", "format"},
    BrokenLine{"no links", "[[[1,100,200]],[],[1]]", "no links"},
    BrokenLine{"a self link", "[[[1,100,200],[2,300,200]],[[1,2],[2,2]],[1,2,2]]", "self link"},
    BrokenLine{"a repeated link", "[[[1,100,100],[2,300,100],[3,200,273]],[[1,2],[2,3],[3,1],[2,1]],[1,2,3,1,2]]",
               "repeated link"},
    BrokenLine{"a lonely node", "[[[1,100,200],[2,300,200],[3,300,400]],[[1,2]],[1,2]]", "lonely node"},
    BrokenLine{"two pieces", "[[[1,0,0],[2,100,0],[3,0,300],[4,100,300]],[[1,2],[3,4]],[1,2]]", "not connected"},
    BrokenLine{"an answer too short", "[[[1,100,100],[2,300,100],[3,200,273]],[[1,2],[2,3],[3,1]],[1,2,3]]", "answer"},
    BrokenLine{"an answer off the links", "[[[1,100,200],[2,300,200],[3,300,400]],[[1,2],[3,2]],[1,3,2]]", "answer"},
    BrokenLine{"an answer that travels a link twice", "[[[1,100,200],[2,300,200],[3,300,400]],[[1,2],[3,2]],[2,1,2]]",
               "answer"},
    BrokenLine{"nodes too close", "[[[1,100,100],[2,160,100],[3,160,300]],[[1,2],[2,3]],[1,2,3]]", "too close"},
    BrokenLine{"a node on a foreign link",
               "[[[1,100,100],[2,300,100],[3,300,300],[4,100,300],[5,200,130]],"
               "[[1,2],[2,3],[3,4],[4,1],[4,5],[5,3]],[3,2,1,4,3,5,4]]",
               "node on link"},
    BrokenLine{"links along each other", "[[[1,0,0],[2,200,0],[3,100,0],[4,300,0]],[[1,2],[3,4],[2,4]],[1,2,4,3]]",
               "overlap"},
    BrokenLine{"a sharp angle", "[[[1,0,0],[2,300,0],[3,300,100]],[[1,2],[2,3],[3,1]],[1,2,3,1]]", "sharp angle"},
    BrokenLine{"a box too large", "[[[1,0,0],[2,500,0],[3,250,300]],[[1,2],[2,3],[3,1]],[1,2,3,1]]", "box too large"},
};

INSTANTIATE_TEST_SUITE_P(Rules, LevelgenBrokenLine, testing::ValuesIn(kBrokenLines), caseName<BrokenLine>);

TEST(LevelgenChecker, FileRulesNameTheLineWhereTheyBreak) {
    const LevelChecker::Report report = LevelChecker::check(lines({kGood, kGood}));
    EXPECT_EQ(rulesOnLine(report, 2), (std::vector<std::string>{"same graph"}));
    EXPECT_EQ(rulesOnLine(report, 3), (std::vector<std::string>{"line count"}));

    // Moved, or renumbered and mirrored, the L is still the same graph.
    const std::string moved = "[[[1,110,230],[2,310,230],[3,310,430]],[[1,2],[3,2]],[1,2,3]]";
    // The corner of the L is node 3 here and node 2 in the good level, so equal graphs have to be
    // found without relying on the numbers or the order of the links.
    const std::string mirrored = "[[[1,300,400],[2,100,200],[3,300,200]],[[3,2],[1,3]],[2,3,1]]";
    for (const std::string& copy : {moved, mirrored}) {
        // A ring stands between the two, so the copy must be recognised against an earlier line
        // and not just the one right before it.
        const LevelChecker::Report report = LevelChecker::check(lines({kGood, ring(4), copy}));
        EXPECT_EQ(rulesOnLine(report, 3), (std::vector<std::string>{"same graph"}));
        EXPECT_NE(report.text.find("line 3: same graph: the level has the graph of line 1"), std::string::npos)
            << report.text;
    }

    const std::string noFinalLineFeed = kGood;
    EXPECT_EQ(rulesOnLine(LevelChecker::check(noFinalLineFeed), 1), (std::vector<std::string>{"line feed"}));
    EXPECT_EQ(rulesOnLine(LevelChecker::check(lines({kGood}) + "\n"), 2), (std::vector<std::string>{"not JSON"}));
}

// Those of the difficulty curve, on the given line or on any when it is 0.
std::vector<std::string> curveDefects(const LevelChecker::Report& report, int line) {
    std::vector<std::string> found;
    for (const LevelChecker::Defect& defect : report.defects) {
        if (defect.rule == "difficulty curve" && (line == 0 || defect.line == line)) {
            found.push_back("line " + std::to_string(defect.line) + ": " + defect.detail);
        }
    }
    return found;
}

// `defects` must name every curve defect on the lines looked at, in the order reported; an empty
// list says that the curve is kept.
struct Curve {
    const char* what;
    std::vector<std::string> levels;
    std::vector<std::string> defects;  // of the curve, "line N: " and the start of the detail
    int line = 0;                       // the only line looked at, or 0 for all
};

class LevelgenCurve : public testing::TestWithParam<Curve> {};

TEST_P(LevelgenCurve, BreaksOnThePageThatGoesWrong) {
    const Curve& curve = GetParam();
    const std::vector<std::string> found = curveDefects(LevelChecker::check(lines(curve.levels)), curve.line);
    // The sizes must agree before the loop, which uses one index for both lists.
    ASSERT_EQ(found.size(), curve.defects.size()) << testing::PrintToString(found);
    for (std::size_t k = 0; k < found.size(); ++k) {
        // Only the start has to match, so a case can leave out figures that it does not set
        // itself.
        EXPECT_EQ(found[k].rfind(curve.defects[k], 0), 0U) << found[k];
    }
}

// Pages of rings growing by a node a level, then what the case changes.
std::vector<std::string> rings(int levels) {
    std::vector<std::string> result;
    for (int k = 0; k < levels; ++k) {
        result.push_back(ring(3 + k));
    }
    return result;
}

// Page 1 has rings of 3 to 12 links, 7.5 on average; page 2 has chains of 2 to 11 triangles, so 6
// to 33 links, 19.5 on average. Both links and difficulty rise from the first page to the second,
// which keeps the curve.
std::vector<std::string> hardSecondPage() {
    std::vector<std::string> levels = rings(10);
    for (int k = 0; k < 10; ++k) {
        levels.push_back(triangleChain(2 + k));
    }
    return levels;
}

// Pages count from 1, so page 1 replaces indexes 0 to 9 and page 2 indexes 10 to 19. The list must
// already reach that far, since nothing is added.
std::vector<std::string> withPage(std::vector<std::string> levels, int page, const std::string& level) {
    for (int k = 0; k < 10; ++k) {
        levels[static_cast<std::size_t>(10 * (page - 1) + k)] = level;
    }
    return levels;
}

const Curve kCurves[] = {
    {"harder pages keep the curve", hardSecondPage(), {}},
    {"a page of rings after a harder one", [] {
         std::vector<std::string> levels = hardSecondPage();
         for (int k = 0; k < 10; ++k) {
             // These rings have 30 to 39 links, more than the page before, so the number of links
             // keeps rising and only the finish rate goes back up.
             levels.push_back(ring(30 + k));
         }
         return levels;
     }(),
     {"line 21: random players finish 100.0% of page 3, no fewer than"}},
    {"fewer links on the second page", withPage(hardSecondPage(), 1, ring(30)), {"line 11: page 2 has"}},
    {"a first page too hard", withPage(hardSecondPage(), 1, triangleChain(3)), {"line 1: random players finish"}},
    // Only the last page is looked at: a whole file of pages that keep the curve would be
    // slow to make up.
    {"a last page too easy", [] {
         std::vector<std::string> levels;
         for (int page = 0; page < 25; ++page) {
             const std::vector<std::string> two = hardSecondPage();
             levels.insert(levels.end(), two.begin() + (page % 2) * 10, two.begin() + (page % 2) * 10 + 10);
         }
         for (int k = 0; k < 10; ++k) {
             levels.push_back(ring(28 + k));  // as large as a measured board may be
         }
         return levels;
     }(),
     {"line 251: random players finish 100.0% of page 26, no fewer than",
      "line 251: random players finish 100.0% of the last page; at most 30% allowed"},
     251},
};

INSTANTIATE_TEST_SUITE_P(Pages, LevelgenCurve, testing::ValuesIn(kCurves), caseName<Curve>);

TEST(LevelgenChecker, TheCurveShowsBothPlayersPageByPage) {
    const LevelChecker::Report report = LevelChecker::check(lines(hardSecondPage()));
    // The mean of 3 to 12 links is 7.5. Rings leave nothing to get wrong, so all three players
    // finish each time and there is no kind of trap to list. The padding inside the text is part
    // of what is compared.
    EXPECT_NE(report.text.find(
                  "page  1 (levels   1- 10): mean links  7.5, mean finish 100.0%, careful 100.0%, ahead 100.0%, "
                  "trap kinds -, hard by -\n"),
              std::string::npos)
        << report.text;
    // A rate of 100.0% is drawn as a full bar of 25 marks.
    const std::string bar(25, '#');
    EXPECT_NE(report.text.find("\n   1 random  100.0% " + bar + " ahead 100.0% " + bar + " traps 0 hard 0\n"),
              std::string::npos)
        << report.text;
}

TEST(LevelgenChecker, WhatIsNoLevelFileGetsAReportNotACrash) {
    // All 256 byte values, among them a zero byte and a line feed, so the content must be handled
    // by its length and falls into more than one line.
    std::string binary;
    for (int c = 0; c < 256; ++c) {
        binary += static_cast<char>(c);
    }
    for (const std::string& content : {std::string(), binary, std::string("\n\n\n"), std::string("[1,2]\n")}) {
        const LevelChecker::Report report = LevelChecker::check(content);
        EXPECT_FALSE(report.defects.empty());
        EXPECT_NE(report.text.find(" defects\n"), std::string::npos);
    }
    EXPECT_EQ(LevelChecker::check("").text,
              "line 1: line count: the file has 0 level lines; 260 are needed\n"
              "0 levels, 1 defects\n");

    // A line far too long to be a board is refused before its pairs are measured.
    std::string crowd = "[[";
    // 5000 nodes would make about 12.5 million pairs to measure. The expected list is exact, so no
    // defect about positions may appear beside "format".
    for (int k = 1; k <= 5000; ++k) {
        crowd += (k > 1 ? ",[" : "[") + std::to_string(k) + "," + std::to_string(k * 100) + ",0]";
    }
    crowd += "],[[1,2]],[1,2]]\n";
    EXPECT_EQ(rulesOnLine(LevelChecker::check(crowd), 1), (std::vector<std::string>{"format"}));
}

// Every node of `count` on a circle linked to every other: with an odd count every node has
// an even number of links, the form that once took the checker most of a minute.
std::string everyNodeLinked(int count) {
    // The inner loop starts at a + 1, so each pair is linked once: count * (count - 1) / 2 links,
    // which is 105 for 15 nodes and 820 for 41. The nodes take x from 240 to 540 in steps of 50,
    // repeating after seven, and y rises by 10 a node.
    std::string nodes;
    std::string links;
    for (int a = 1; a <= count; ++a) {
        nodes.append(a > 1 ? ",[" : "[").append(std::to_string(a)).append(",");
        nodes.append(std::to_string(240 + a % 7 * 50)).append(",").append(std::to_string(a * 10)).append("]");
        for (int b = a + 1; b <= count; ++b) {
            links.append(links.empty() ? "[" : ",[").append(std::to_string(a)).append(",");
            links.append(std::to_string(b)).append("]");
        }
    }
    return "[[" + nodes + "],[" + links + "],[1,2]]";
}

TEST(LevelgenChecker, ALevelLargerThanABoardHoldsIsRefusedUnmeasured) {
    for (const int count : {40, 41}) {
        const LevelChecker::Report report = LevelChecker::check(lines({everyNodeLinked(count)}));
        const std::vector<std::string> rules = rulesOnLine(report, 1);
        EXPECT_NE(std::find(rules.begin(), rules.end(), "too large"), rules.end()) << report.text.substr(0, 400);
        EXPECT_EQ(report.text.rfind("level   0: " + std::to_string(count) + " nodes, " +
                                        std::to_string(count * (count - 1) / 2) +
                                        " links, not measured: larger than a board holds\n",
                                    0),
                  0U)
            << report.text.substr(0, 400);
    }
    // The largest board that can be measured still is.
    const LevelChecker::Report report = LevelChecker::check(lines({everyNodeLinked(15)}));
    // Each of the 15 nodes has 14 links, hence 0 odd. The strokes are shown as "1000+", without an
    // exact number.
    EXPECT_EQ(report.text.rfind("level   0: 15 nodes, 105 links, 0 odd, 1000+ strokes, finish ", 0), 0U)
        << report.text.substr(0, 400);
}

TEST(LevelgenChecker, EachLevelGetsOneLineOfFigures) {
    const LevelChecker::Report report = LevelChecker::check(lines({kGood}));
    // The two ends of the L have one link each, which makes 2 odd nodes and 2 strokes, one from
    // either end.
    EXPECT_NE(report.text.find(
                  "level   0:  3 nodes,  2 links, 2 odd,     2 strokes, finish 100.0%, careful 100.0%, ahead 100.0% | "
                  "start 1, joints 1, 1 solutions, traps  0% 0 deep (mean 0.0), detour 0.00; kinds: none\n"),
              std::string::npos)
        << report.text;
    // Two triangles through one node, the second one turned so it is not a copy: the joint's
    // trap and what it says of a page.
    const LevelChecker::Report bowTie = LevelChecker::check(
        lines({"[[[1,40,40],[2,40,300],[3,200,170],[4,400,40],[5,440,300]],[[1,2],[2,3],[3,1],[3,4],[4,5],[5,3]],"
               "[1,2,3,4,5,3,1]]"}));
    // Node 3 joins the triangles. A stroke 1, 2, 3, 1 is stuck at node 1 with the second triangle
    // untravelled, which is the loop at the joint that the line names.
    EXPECT_NE(bowTie.text.find("ahead 100.0% | start 4, joints 1, 2 solutions, traps 27% 1 deep (mean 0.5), detour -; "
                               "kinds: joint loop\n"),
              std::string::npos)
        << bowTie.text;
    // The one defect of this file is the missing levels, not the level itself.
    EXPECT_NE(report.text.find("\n1 levels, 1 defects\n"), std::string::npos) << report.text;
}

}  // namespace
}  // namespace levelgen

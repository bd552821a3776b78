/*
 * Feeds small made-up level files to the audit and checks which rules it names on which line.
 * Builders turn nodes and links into level lines, and filler levels push the level under test down
 * to the line or page where its rule applies. Findings are mostly read for one line at a time, so
 * what the audit says of other lines does not disturb a case. A table covers single rules; the
 * tests after it cover a file without findings, the lessons at the start of the file and the mix
 * of levels a later page needs.
 */
#include "CaseName.h"
#include "LessonBook.h"
#include "LevelAudit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace levelgen {
namespace {

using Points = std::vector<std::pair<int, int>>;
using Links = std::vector<std::pair<int, int>>;  // node numbers from 1

// One level line; the audit reads no answer.
std::string level(const Points& points, const Links& links) {
    // Nodes are numbered from 1 in the order given, so links can name them by position. Two nodes
    // and a link come out as [[[1,100,100],[2,180,100]],[[1,2]],[1]]; the closing [1] only fills
    // the answer's place in the format.
    std::string text = "[[";
    for (std::size_t k = 0; k < points.size(); ++k) {
        text += (k > 0 ? ",[" : "[") + std::to_string(k + 1) + "," + std::to_string(points[k].first) + "," +
                std::to_string(points[k].second) + "]";
    }
    text += "],[";
    for (std::size_t k = 0; k < links.size(); ++k) {
        text += (k > 0 ? ",[" : "[") + std::to_string(links[k].first) + "," + std::to_string(links[k].second) + "]";
    }
    return text + "],[1]]";
}

// A ring of n nodes round the board's middle, `size` across.
std::string ring(int n, int size = 400) {
    // The remainder closes the ring: with n = 3 the links are 1-2, 2-3 and, for k = 2, 3 % 3 + 1 =
    // 1, so 3-1. Positions are rounded because a level holds whole coordinates here; node 1 stands
    // at (440,240) for the default size.
    Points points;
    Links links;
    for (int k = 0; k < n; ++k) {
        const double turn = 2 * std::numbers::pi * k / n;
        points.emplace_back(static_cast<int>(std::lround(240 + size / 2.0 * std::cos(turn))),
                            static_cast<int>(std::lround(240 + size / 2.0 * std::sin(turn))));
        links.emplace_back(k + 1, (k + 1) % n + 1);
    }
    return level(points, links);
}

// Two triangles sharing a node, turned by `degrees`: something to fail at, nothing else.
std::string bowTie(double degrees) {
    // Node 1 is the shared one and stays at (240,240) whatever the angle, since its offset is
    // zero. Only the drawing turns; the graph is the same for every angle.
    Points points;
    const double turn = degrees * std::numbers::pi / 180;
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {-200, 120}, {-200, -120}, {200, 120},
                                                                      {200, -120}}) {
        points.emplace_back(static_cast<int>(std::lround(240 + x * std::cos(turn) - y * std::sin(turn))),
                            static_cast<int>(std::lround(240 + x * std::sin(turn) + y * std::cos(turn))));
    }
    return level(points, {{1, 2}, {2, 3}, {3, 1}, {1, 4}, {4, 5}, {5, 1}});
}

// Levels that keep every rule of the audit, each unlike the others, to stand before the one
// a case is about.
std::vector<std::string> fillers(int count) {
    // The first three are rings of 3, 4 and 5 nodes, 400, 360 and 320 across; from the fourth on
    // they are bow ties turned by 21, 28, 35 degrees and so forth. The rings must stop at three,
    // because a ring as level 4 is itself a finding, "bare loop", as the table below expects.
    std::vector<std::string> levels;
    for (int k = 0; k < count; ++k) {
        levels.push_back(k < 3 ? ring(3 + k, 400 - 40 * (k % 3)) : bowTie(7.0 * k));
    }
    return levels;
}

// A house: a square, its diagonals and a roof, `size` across.
Points house(int size) {
    // Nodes 1 and 2 are the corners at y 140, 3 and 4 those above them, and 5 the peak of the
    // roof. For size 200 that is (140,140), (340,140), (340,340), (140,340) and (240,440); the
    // links in the table rely on this order.
    const int s = size / 2;
    return {{240 - s, 140}, {240 + s, 140}, {240 + s, 140 + size}, {240 - s, 140 + size}, {240, 140 + size + s}};
}

// One row of the table: `levels` is the whole file, `line` counts from 1 within it, and `rule`
// must equal the audit's name for the rule exactly.
struct Finding {
    const char* what;
    std::vector<std::string> levels;
    int line = 0;
    const char* rule;
};

class LevelgenAudit : public testing::TestWithParam<Finding> {};

TEST_P(LevelgenAudit, NamesTheRuleOnItsLine) {
    const Finding& finding = GetParam();
    std::string content;
    for (const std::string& line : finding.levels) {
        content += line + "\n";
    }
    // The empty result holds no lessons, so the rows can put any drawing on the early lines
    // without the lesson rule asking for a particular one.
    const LevelChecker::Report report = LevelAudit::audit(content, LessonBook::Result{});
    std::vector<std::string> rules;
    for (const LevelChecker::Defect& defect : report.defects) {
        if (defect.line == finding.line) {
            rules.push_back(defect.rule);
        }
    }
    // The rule has only to be among those on the line. A drawing made to break one rule may break
    // others as well, and that does not fail the row.
    EXPECT_NE(std::find(rules.begin(), rules.end(), finding.rule), rules.end())
        << finding.what << ": expected \"" << finding.rule << "\" on line " << finding.line << " in\n"
        << report.text;
}

std::vector<std::string> with(std::vector<std::string> levels, const std::string& last) {
    levels.push_back(last);
    return levels;
}

// A path through a grid that turns back at each row's end, so consecutive nodes are always `step`
// apart. With 6 columns node 6 is at the right end of the first row and node 7 straight above it
// in column 5, where the second row starts running back.
std::string snake(int columns, int step, int count) {
    Points points;
    Links links;
    for (int k = 0; k < count; ++k) {
        const int row = k / columns;
        const int column = row % 2 == 0 ? k % columns : columns - 1 - k % columns;
        points.emplace_back(40 + column * step, 40 + row * step);
        if (k > 0) {
            links.emplace_back(k, k + 1);
        }
    }
    return level(points, links);
}

std::vector<std::string> latticePage() {
    std::vector<std::string> levels;
    for (int k = 0; k < 4; ++k) {
        // Squares of 2 x 2 nodes, each turned a little further so none is another's copy.
        levels.push_back(level({{100, 100}, {300 + 10 * k, 100}, {300 + 10 * k, 300 + 10 * k}, {100, 300 + 10 * k}},
                               {{1, 2}, {2, 3}, {3, 4}, {4, 1}}));
    }
    return levels;
}

std::vector<std::string> fullSizePages() {
    std::vector<std::string> levels;
    for (int k = 0; k < 20; ++k) {
        levels.push_back(ring(3 + k));
    }
    return levels;
}

const Finding kFindings[] = {
    {"a lattice corner of 80 with its diagonal", {level({{100, 100}, {180, 100}, {180, 180}}, {{1, 2}, {2, 3}, {1, 3}})},
     1, "finger slip"},
    {"26 nodes 80 apart", {snake(6, 80, 26)}, 1, "crowded"},
    {"a house drawn again, mirrored, smaller and with one line more",
     {level(house(200), {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {3, 5}, {5, 4}}),
      level([] {
          // Mirroring about x = 240 sends 180 to 300 and back, so the smaller house keeps its
          // shape while its left and right nodes trade sides. The link 1-3 added below makes its
          // graph differ from the first house's, so the finding must come from likeness and not
          // from equal graphs.
          Points points = house(120);
          for (auto& [x, y] : points) {
              x = 480 - x;
          }
          return points;
      }(),
            {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {3, 5}, {5, 4}, {1, 3}})},
     2, "lookalike"},
    {"a lattice of six a side", {snake(6, 60, 36)}, 1, "lattice too large"},
    {"a fourth lattice piece on a page", latticePage(), 4, "lattice family"},
    {"a ring as level 4", with(fillers(3), ring(7, 300)), 4, "bare loop"},
    {"a plain line as level 4", with(fillers(3), level({{40, 240}, {160, 300}, {280, 240}, {400, 300}}, {{1, 2}, {2, 3}, {3, 4}})),
     4, "no trap"},
    {"both ends dangling on level 21",
     with(fillers(20), level({{240, 400}, {140, 240}, {340, 240}, {40, 100}, {440, 100}},
                             {{1, 2}, {2, 3}, {3, 1}, {2, 4}, {3, 5}})),
     21, "loose ends"},
    {"a page of drawings all of one size", fullSizePages(), 11, "drawn size"},
};

// The case names come from `what`, with every character that is no letter or digit turned into
// "_". They must differ after that change too, since GoogleTest does not accept two cases of one
// name.
INSTANTIATE_TEST_SUITE_P(Rules, LevelgenAudit, testing::ValuesIn(kFindings), caseName<Finding>);

TEST(LevelgenAudit, LevelsThatKeepEveryRuleHaveNoFinding) {
    std::string content;
    for (const std::string& line : fillers(10)) {
        content += line + "\n";
    }
    const LevelChecker::Report report = LevelAudit::audit(content, LessonBook::Result{});
    EXPECT_TRUE(report.defects.empty()) << report.text;
    // The count in the text proves that the audit read all ten levels; an empty list of defects
    // alone would not show that.
    EXPECT_NE(report.text.find("10 levels, 0 findings\n"), std::string::npos) << report.text;
}

// The rules on one line of an audit, and the audit's text to show when they are not the ones
// expected.
std::vector<std::string> rulesOn(const LevelChecker::Report& report, int line) {
    // Rule and detail are joined as "rule: detail", so a test can compare the full wording, and an
    // empty list means the line has no finding.
    std::vector<std::string> rules;
    for (const LevelChecker::Defect& defect : report.defects) {
        if (defect.line == line) {
            rules.push_back(defect.rule + ": " + defect.detail);
        }
    }
    return rules;
}

std::string content(const std::vector<std::string>& levels) {
    std::string text;
    for (const std::string& line : levels) {
        text += line + "\n";
    }
    return text;
}

// The committed lessons as the file's levels 2 to 5, after the triangle.
std::vector<std::string> lessonPage(const LessonBook::Result& lessons) {
    std::vector<std::string> levels{level({{240, 378}, {40, 102}, {440, 102}}, {{1, 2}, {1, 3}, {2, 3}})};
    for (const Lesson& lesson : lessons.lessons) {
        levels.push_back(lesson.level.toLine());
    }
    return levels;
}

TEST(LevelgenAudit, TheFirstLevelsAreTheLessonsShowingTheirIdeas) {
    const LessonBook::Result lessons = LessonBook::read(LessonBook::builtInFile());
    ASSERT_TRUE(lessons.problems.empty());
    std::vector<std::string> levels = lessonPage(lessons);
    const int crossing = LessonBook::kFirstLevel + 3;  // the envelope
    // The envelope's line is worked out from its index in the book, so the test first makes sure
    // that lesson 3 is the one about crossings; otherwise the checks below would look at the wrong
    // level.
    ASSERT_EQ(lessons.lessons[3].idea, "crossing");
    for (int line = 1; line <= crossing; ++line) {
        EXPECT_EQ(rulesOn(LevelAudit::audit(content(levels), lessons), line), std::vector<std::string>{})
            << "line " << line;
    }

    // Another drawing in a lesson's place, and the envelope's graph drawn with no crossing
    // (its fifth node inside the triangle of nodes 2, 3 and 4).
    levels[2] = bowTie(0);
    levels[crossing - 1] = level({{240, 440}, {90, 300}, {390, 300}, {90, 60}, {200, 220}},
                                 {{1, 2}, {1, 3}, {2, 3}, {2, 4}, {4, 5}, {5, 3}, {2, 5}, {3, 4}});
    const LevelChecker::Report report = LevelAudit::audit(content(levels), lessons);
    EXPECT_EQ(rulesOn(report, 3), (std::vector<std::string>{
                                      "lesson: level 3 must be the lesson \"dumbbell\" (bridge last) of lessons.json; "
                                      "its graph is another"}))
        << report.text;
    const std::vector<std::string> onCrossing = rulesOn(report, crossing);
    EXPECT_NE(std::find(onCrossing.begin(), onCrossing.end(),
                        "lesson: the lesson \"envelope house\" (crossing): no two links cross, so there is no "
                        "crossing to pass straight over"),
              onCrossing.end())
        << report.text;
}

TEST(LevelgenAudit, ABrokenLessonsFileIsAFindingOfItsOwn) {
    const LessonBook::Result broken = LessonBook::parse(R"({"lessons": [)", "lessons.json");
    const LevelChecker::Report report = LevelAudit::audit(content(fillers(3)), broken);
    // This has to be an ASSERT, because front() below needs an element. Only the start of the
    // finding is compared, as the rest is the JSON reader's own wording.
    ASSERT_EQ(rulesOn(report, LessonBook::kFirstLevel).size(), 1U) << report.text;
    EXPECT_EQ(rulesOn(report, LessonBook::kFirstLevel).front().rfind("lessons: lessons.json: not JSON: ", 0), 0U)
        << report.text;
}

// Two triangles and a bridge between them, the bridge `length` long: a bridge trap, and with a
// long way beyond it a late one.
std::string dumbbell(int length) {
    // For length 120 the left triangle spans x 40 to 180 and the right one 300 to 440, with link
    // 3-4 as the bridge between them.
    const int right = 180 + length;
    return level({{40, 360}, {40, 120}, {180, 240}, {right, 240}, {right + 140, 360}, {right + 140, 120}},
                 {{1, 2}, {2, 3}, {3, 1}, {3, 4}, {4, 5}, {5, 6}, {6, 4}});
}

// Page 13 after twelve pages of fillers.
std::string withPage13(const std::vector<std::string>& page) {
    std::vector<std::string> levels;
    for (int k = 0; k < 120; ++k) {
        levels.push_back(fillers(10)[static_cast<std::size_t>(k % 10)]);
    }
    levels.insert(levels.end(), page.begin(), page.end());
    return content(levels);
}

TEST(LevelgenAudit, FromPage13EachPageMixesKindsOfTrapAndOfHardness) {
    // Bow ties only: one kind of trap, the joint's, and nothing hard.
    std::vector<std::string> sameKind;
    for (int k = 0; k < 10; ++k) {
        sameKind.push_back(bowTie(9.0 * k));
    }
    const LevelChecker::Report mono = LevelAudit::audit(withPage13(sameKind), LessonBook::Result{});
    // A finding about a whole page stands on the page's first line. The comparison is exact, so
    // the two mixes must be the only findings there.
    EXPECT_EQ(rulesOn(mono, 121), (std::vector<std::string>{
                                      "trap mix: the kinds of trap on page 13: joint loop (1); at least 4 needed "
                                      "from page 13 on",
                                      "hardness mix: what the levels of page 13 are hard by: none (0); at least 3 "
                                      "kinds needed from page 13 on"}))
        << mono.text.substr(mono.text.size() - 2000);

    // An envelope (a wrong start, dead ends), a dumbbell (a bridge, the ends side by side), a
    // ring of ten beyond a bridge (late) and a fan at a node of five links mix enough.
    std::vector<std::string> mixed = sameKind;
    // Nodes 4 and 5 have three links each and the others two or four, so a stroke can only succeed
    // from one of those two; that is the wrong start. Levels five to ten of the page stay bow
    // ties, so the first four must bring the mix.
    mixed[0] = level({{240, 440}, {90, 300}, {390, 300}, {90, 60}, {390, 60}},
                     {{1, 2}, {1, 3}, {2, 3}, {2, 4}, {4, 5}, {5, 3}, {2, 5}, {3, 4}});
    mixed[1] = dumbbell(120);
    // The ring's first node is number 4 and sits at (210,240), on the side facing node 3 at
    // (130,240), which makes the bridge 80 long. The ring's last link runs from 13 back to 4.
    Points ringBeyond{{40, 300}, {40, 180}, {130, 240}};
    Links ringLinks{{1, 2}, {2, 3}, {3, 1}, {3, 4}};
    for (int k = 0; k < 10; ++k) {
        const double turn = std::numbers::pi - 2 * std::numbers::pi * k / 10;
        ringBeyond.emplace_back(static_cast<int>(std::lround(320 + 110 * std::cos(turn))),
                                static_cast<int>(std::lround(240 + 110 * std::sin(turn))));
        ringLinks.emplace_back(4 + k, 4 + (k + 1) % 10);
    }
    mixed[2] = level(ringBeyond, ringLinks);
    // Node 1 has links to 2, 3, 4, 5 and 6. Node 5 hangs on it by a single link, so a full stroke
    // must have its ends at nodes 1 and 5.
    mixed[3] = level({{240, 240}, {100, 400}, {380, 400}, {40, 140}, {440, 140}, {240, 40}},
                     {{1, 2}, {2, 3}, {3, 1}, {1, 4}, {4, 6}, {6, 1}, {1, 5}});
    const LevelChecker::Report report = LevelAudit::audit(withPage13(mixed), LessonBook::Result{});
    for (const std::string& rule : rulesOn(report, 121)) {
        // The search matches both "trap mix: " and "hardness mix: ". Other findings on the page's
        // first line are let through.
        EXPECT_EQ(rule.find(" mix: "), std::string::npos) << rule;
    }
}

}  // namespace
}  // namespace levelgen

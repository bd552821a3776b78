#include "LevelChecker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace levelgen {
namespace {

// Test names from the cases' descriptions: letters and digits, words joined by "_".
template <typename Case>
std::string caseName(const testing::TestParamInfo<Case>& info) {
    std::string name;
    for (const char* c = info.param.what; *c != '\0'; ++c) {
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    }
    return name;
}

// The game's own example: an L of three nodes.
const std::string kGood = "[[[1,100,200],[2,300,200],[3,300,400]],[[1,2],[3,2]],[1,2,3]]";

std::string lines(const std::vector<std::string>& levels) {
    std::string content;
    for (const std::string& level : levels) {
        content += level + "\n";
    }
    return content;
}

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
    EXPECT_TRUE(rulesOnLine(report, 1).empty());
    const std::vector<std::string> rules = rulesOnLine(report, 2);
    EXPECT_NE(std::find(rules.begin(), rules.end(), broken.rule), rules.end())
        << broken.what << ": expected \"" << broken.rule << "\" in\n"
        << report.text;
}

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

    const std::string moved = "[[[1,110,230],[2,310,230],[3,310,430]],[[1,2],[3,2]],[1,2,3]]";
    EXPECT_EQ(rulesOnLine(LevelChecker::check(lines({kGood, moved})), 2), (std::vector<std::string>{"same graph"}));

    const std::string noFinalLineFeed = kGood;
    EXPECT_EQ(rulesOnLine(LevelChecker::check(noFinalLineFeed), 1), (std::vector<std::string>{"line feed"}));
    EXPECT_EQ(rulesOnLine(LevelChecker::check(lines({kGood}) + "\n"), 2), (std::vector<std::string>{"not JSON"}));
}

TEST(LevelgenChecker, APageWithFewerLinksThanThePageBeforeBreaksTheCurve) {
    std::vector<std::string> levels;
    // Page one: squares of four links, page two: the three-node L of two links, each moved
    // a little so that no two levels are the same graph.
    for (int k = 0; k < 20; ++k) {
        const std::string x = std::to_string(100 + k);
        const std::string x2 = std::to_string(300 + k);
        levels.push_back(k < 10 ? "[[[1," + x + ",100],[2," + x2 + ",100],[3," + x2 + ",30" + std::to_string(k) +
                                      "],[4," + x + ",300]],[[1,2],[2,3],[3,4],[4,1]],[1,2,3,4,1]]"
                                : "[[[1," + x + ",200],[2," + x2 + ",200],[3," + x2 + ",4" + std::to_string(k) +
                                      "]],[[1,2],[2,3]],[1,2,3]]");
    }
    const LevelChecker::Report report = LevelChecker::check(lines(levels));
    EXPECT_EQ(rulesOnLine(report, 11), (std::vector<std::string>{"difficulty curve"})) << report.text;
    EXPECT_NE(report.text.find("page  1 (levels   1- 10): mean links  4.0"), std::string::npos) << report.text;
}

TEST(LevelgenChecker, WhatIsNoLevelFileGetsAReportNotACrash) {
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
    for (int k = 1; k <= 5000; ++k) {
        crowd += (k > 1 ? ",[" : "[") + std::to_string(k) + "," + std::to_string(k * 100) + ",0]";
    }
    crowd += "],[[1,2]],[1,2]]\n";
    EXPECT_EQ(rulesOnLine(LevelChecker::check(crowd), 1), (std::vector<std::string>{"format"}));
}

TEST(LevelgenChecker, EachLevelGetsOneLineOfFigures) {
    const LevelChecker::Report report = LevelChecker::check(lines({kGood}));
    EXPECT_NE(report.text.find("level   0:  3 nodes,  2 links, 2 odd,     2 strokes, finish 100.0%\n"),
              std::string::npos)
        << report.text;
    EXPECT_NE(report.text.find("\n1 levels, 1 defects\n"), std::string::npos) << report.text;
}

}  // namespace
}  // namespace levelgen

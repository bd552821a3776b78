/*
 * Walks a level file line by line and gathers findings on touch, on variety and on lessons and
 * kinds of difficulty into one report. Each playable level is first checked against the set rules
 * and then remembered by them, and once a page's worth of lines has passed, the page is judged
 * from what was remembered. Findings go to the text and to the defect list together, and a summary
 * by rule is built from that list at the end.
 */
#include "LevelAudit.h"

#include "DifficultyKinds.h"
#include "KindRules.h"
#include "LevelLooks.h"
#include "LevelReader.h"
#include "LevelRules.h"
#include "LevelSetRules.h"
#include "StrokeCounter.h"
#include "TouchRules.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace levelgen {

namespace {

std::string fixed(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

}  // namespace

std::vector<Problem> LevelAudit::touchProblems(const Level& level) {
    std::vector<Problem> problems;
    // The least distance depends on the number of nodes alone, so one value serves all pairs of
    // the board.
    const double least = TouchRules::nodeDistance(level.nodes.size());
    if (level.nodes.size() > TouchRules::kCrowdedNodes) {
        for (std::size_t i = 0; i < level.nodes.size(); ++i) {
            // Starting at i + 1 judges each pair once and never a node against itself.
            for (std::size_t j = i + 1; j < level.nodes.size(); ++j) {
                const double apart = distance(level.nodes[i], level.nodes[j]);
                if (apart < least) {
                    problems.push_back({"crowded", "nodes " + std::to_string(i + 1) + " and " + std::to_string(j + 1) +
                                                       " are " + fixed(apart) + " apart on a board of " +
                                                       std::to_string(level.nodes.size()) + " nodes; at least " +
                                                       fixed(least) + " needed above " +
                                                       std::to_string(TouchRules::kCrowdedNodes)});
                }
            }
        }
    }
    std::vector<std::pair<int, int>> ends;
    for (const Link& link : level.links) {
        // Level links count nodes from 1, while the slips are found on indices from 0; the
        // messages add the 1 back.
        ends.emplace_back(link.a - 1, link.b - 1);
    }
    for (const TouchRules::Slip& slip : TouchRules::slips(level.nodes, ends)) {
        // The ends were filled in the order of the level's links, so the slip's link index fits
        // both lists.
        const Link& link = level.links[static_cast<std::size_t>(slip.link)];
        problems.push_back({"finger slip", "link " + std::to_string(link.a) + "-" + std::to_string(link.b) +
                                               " passes " + fixed(slip.spare) + " outside the touch area of node " +
                                               std::to_string(slip.node + 1) + ", which it is joined to; at least " +
                                               fixed(TouchRules::kStray) + " needed"});
    }
    return problems;
}

LevelChecker::Report LevelAudit::audit(std::string_view content) {
    return audit(content, LessonBook::read(LessonBook::builtInFile()));
}

LevelChecker::Report LevelAudit::audit(std::string_view content, const LessonBook::Result& lessons) {
    LevelChecker::Report report;
    auto finding = [&](int line, const Problem& problem) {
        report.text += "line " + std::to_string(line) + ": " + problem.rule + ": " + problem.detail + "\n";
        report.defects.push_back({line, problem.rule, problem.detail});
    };
    // Faults of the lessons file belong to no line of the level file, so they are put on the line
    // of the first lesson.
    for (const std::string& problem : lessons.problems) {
        finding(LessonBook::kFirstLevel, {"lessons", problem});
    }
    LevelSetRules setRules;
    KindRules kindRules(lessons.lessons);
    int index = 0;
    std::size_t start = 0;
    // The loop stops when start reaches the end, so a final line feed adds no empty line: "a\nb\n"
    // gives two lines. An empty line in the middle is still a line and takes up an index.
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string_view::npos) {
            end = content.size();
        }
        const LevelReader::Result read = LevelReader::read(content.substr(start, end - start));
        start = end + 1;
        const int line = index + 1;
        // A line that is unread, too large or without nodes is passed over, but index still moves
        // on, so later levels keep their line numbers, lessons and pages.
        if (read.level && LevelRules::fitsABoard(*read.level) && !read.level->nodes.empty()) {
            const Level& level = *read.level;
            const LevelSetRules::Entry entry{&level, LevelLooks::of(level),
                                             StrokeCounter(level).canFail(LevelChecker::kTrapSearchStrokes)};
            for (const Problem& problem : touchProblems(level)) {
                finding(line, problem);
            }
            for (const Problem& problem : setRules.check(index, entry)) {
                finding(line, problem);
            }
            // Remembering comes after the check, so the check meets only earlier levels and not
            // this one.
            setRules.remember(index, entry);
            for (const Problem& problem : kindRules.checkLesson(index, level)) {
                finding(line, problem);
            }
            kindRules.remember(index, DifficultyKinds(level));
        }
        ++index;
        if (index % LevelSetRules::kPageSize == 0) {
            for (const Problem& problem : setRules.checkPage(index - LevelSetRules::kPageSize)) {
                finding(index - LevelSetRules::kPageSize + 1, problem);
            }
            // The same page start goes to both rule sets, so LevelSetRules::kPageSize and
            // KindRules::kPageSize have to stay equal.
            for (const Problem& problem : kindRules.checkPage(index - LevelSetRules::kPageSize)) {
                finding(index - LevelSetRules::kPageSize + 1, problem);
            }
        }
    }
    // A summary by rule: how often it breaks, and on how many levels or pages.
    std::map<std::string, std::pair<int, std::set<int>>> byRule;
    for (const LevelChecker::Defect& defect : report.defects) {
        auto& [count, lines] = byRule[defect.rule];
        ++count;
        lines.insert(defect.line);
    }
    for (const auto& [rule, found] : byRule) {
        report.text += rule + ": " + std::to_string(found.first) + " on " + std::to_string(found.second.size()) +
                       " lines\n";
    }
    report.text += std::to_string(index) + " levels, " + std::to_string(report.defects.size()) + " findings\n";
    return report;
}

}  // namespace levelgen

/*
 * Judges a whole level file: each line is read, checked against the level rules, measured by
 * simulated players and compared with the graphs before it. The measures are kept by line in a
 * list of summaries, from which a second pass builds page means and tests that the difficulty
 * grows from page to page. Defects go to the text and to the list through one helper, and findings
 * handed in by the caller join them at the end, so the closing count covers both.
 */
#include "LevelChecker.h"

#include "DifficultyKinds.h"
#include "GraphForm.h"
#include "LevelReader.h"
#include "LevelRules.h"
#include "StrokeCounter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>

namespace levelgen {

namespace {

// There is always at least one piece: empty content gives one empty piece, and "a\n" gives "a" and
// an empty one. That is why check() can drop the last piece without testing for an empty list. The
// pieces are views into content, which must outlive them.
std::vector<std::string_view> splitLines(std::string_view content) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = content.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(content.substr(start));
            return lines;
        }
        lines.push_back(content.substr(start, end - start));
        start = end + 1;
    }
}

// The buffer holds 159 characters and snprintf cuts off what is longer, so texts of open length,
// such as details and lists of kinds, are joined to the result with + instead of passed in.
std::string format(const char* pattern, auto... values) {
    char text[160];
    std::snprintf(text, sizeof text, pattern, values...);
    return text;
}

// The measures of one level, kept for the page pass. The shares run from 0 to 1 and become
// percentages only when printed.
struct LevelSummary {
    int links = 0;
    double finish = 0;
    double careful = 0;
    double ahead = 0;
    std::vector<DifficultyKinds::Trap> traps;
    std::vector<DifficultyKinds::Hard> hard;
};

// While a page is being added up the numbers are sums; they are means only after the division by
// the page size.
struct PageSummary {
    int page = 0;  // 1-based, as the level select shows it
    double links = 0;
    double finish = 0;
    double careful = 0;
    double ahead = 0;
    std::set<DifficultyKinds::Trap> traps;  // the kinds of trap its levels hold
    std::set<DifficultyKinds::Hard> hard;   // what its hard levels are hard by
};

// One bar of the curve: a character for every 4 %.
std::string bar(double share) { return std::string(static_cast<std::size_t>(std::lround(share * 25)), '#'); }

}  // namespace

double LevelChecker::finishShare(const Level& level, int index) {
    // The seed depends on the index alone, so a level at the same place gets the same result in
    // each run. Moved to another place it is played with another seed, and its share may shift a
    // little.
    return StrokeCounter(level).finishShare(kPlayerTries, 0x5EED0000ULL + static_cast<std::uint64_t>(index));
}

double LevelChecker::carefulShare(const Level& level, int index) {
    // Each of the three measures has its own seed base, so at one index they do not start from the
    // same seed.
    return StrokeCounter(level).carefulShare(kCarefulTries, kSlip, 0xCA4EF000ULL + static_cast<std::uint64_t>(index));
}

double LevelChecker::lookaheadShare(const Level& level, int index) {
    return StrokeCounter(level).lookaheadShare(kLookaheadTries, kLookahead,
                                               0xA4EAD000ULL + static_cast<std::uint64_t>(index));
}

LevelChecker::Report LevelChecker::check(std::string_view content, const std::vector<Defect>& setRules) {
    Report report;
    auto defect = [&](int line, std::string rule, std::string detail) {
        // The text is built first because the next line moves rule and detail away.
        report.text += format("line %d: ", line) + rule + ": " + detail + "\n";
        report.defects.push_back({line, std::move(rule), std::move(detail)});
    };

    // The game splits at every line feed, so the final line feed leaves one empty piece
    // that is no level; an empty file has no level lines at all.
    std::vector<std::string_view> lines = splitLines(content);
    const bool endsWithLineFeed = !content.empty() && content.back() == '\n';
    if (content.empty() || endsWithLineFeed) {
        lines.pop_back();
    }
    const int lineCount = static_cast<int>(lines.size());

    // Different graphs can share a summary, so one key may hold several levels.
    std::multimap<std::string, std::pair<int, Level>> earlierGraphs;  // by summary: line and level
    // An entry stays empty for a line that was not read or not measured, which later marks its
    // page as not whole.
    std::vector<std::optional<LevelSummary>> summaries(lines.size());
    for (int index = 0; index < lineCount; ++index) {
        const int lineNumber = index + 1;
        LevelReader::Result read = LevelReader::read(lines[static_cast<std::size_t>(index)]);
        if (!read.level) {
            report.text += format("level %3d: not read\n", index);
            for (Problem& problem : read.problems) {
                defect(lineNumber, std::move(problem.rule), std::move(problem.detail));
            }
            continue;
        }
        const Level& level = *read.level;
        // The rules run before the size is tested, so a level too large to measure still has its
        // defects reported.
        const std::vector<Problem> problems = LevelRules::check(level);
        if (!LevelRules::fitsABoard(level)) {
            // No such board can be played, and measuring its players would take the time of
            // a whole file of real levels.
            report.text += format("level %3d: %2zu nodes, %2zu links, not measured: larger than a board holds\n", index,
                                  level.nodes.size(), level.links.size());
            for (const Problem& problem : problems) {
                defect(lineNumber, problem.rule, problem.detail);
            }
            continue;
        }
        const StrokeCounter strokes(level);
        const std::int64_t count = strokes.countStrokes(kStrokeCap);
        const double finish = finishShare(level, index);
        const double careful = carefulShare(level, index);
        const double ahead = lookaheadShare(level, index);
        const DifficultyKinds kinds(level);
        // A count at the cap is shown as the cap with a plus, since the true number may be higher.
        const std::string countText =
            count >= kStrokeCap ? format("%d+", kStrokeCap) : format("%lld", static_cast<long long>(count));
        report.text += format(
            "level %3d: %2zu nodes, %2zu links, %d odd, %5s strokes, finish %5.1f%%, careful %5.1f%%, ahead %5.1f%%",
            index, level.nodes.size(), level.links.size(), static_cast<int>(level.oddNodes().size()),
            countText.c_str(), finish * 100, careful * 100, ahead * 100) + " | " + kinds.summary() + "\n";
        for (const Problem& problem : problems) {
            defect(lineNumber, problem.rule, problem.detail);
        }
        if (!level.nodes.empty()) {
            const std::string summary = GraphForm::summary(level);
            // Only levels with an equal summary can have the same graph, so the exact match runs
            // on those few alone.
            const auto [from, to] = earlierGraphs.equal_range(summary);
            const auto same =
                std::find_if(from, to, [&](const auto& entry) { return GraphForm::same(entry.second.second, level); });
            if (same != to) {
                defect(lineNumber, "same graph",
                       format("the level has the graph of line %d, only placed or numbered otherwise",
                              same->second.first));
            } else {
                earlierGraphs.emplace(summary, std::make_pair(lineNumber, level));
            }
        }
        summaries[static_cast<std::size_t>(index)] =
            LevelSummary{static_cast<int>(level.links.size()), finish, careful, ahead, kinds.traps(), kinds.hard()};
    }

    // From page to page the levels may only grow and a random scribble may only finish them
    // less often: a page that reads easier than the one before breaks the feeling of
    // progress. The first page stays gentle and the last one is no place for guessing.
    std::vector<PageSummary> pages;
    PageSummary previous;  // page 0: none yet
    for (int first = 0; first < lineCount; first += kPageSize) {
        const int last = std::min(first + kPageSize, lineCount);
        PageSummary page;
        page.page = first / kPageSize + 1;
        // A last page cut short by the end of the file is not whole: with pages of 10 and 25
        // lines, the third has only 5.
        bool whole = last - first == kPageSize;
        for (int k = first; k < last; ++k) {
            const std::optional<LevelSummary>& summary = summaries[static_cast<std::size_t>(k)];
            whole = whole && summary.has_value();
            page.links += summary ? summary->links : 0;
            page.finish += summary ? summary->finish : 0;
            page.careful += summary ? summary->careful : 0;
            page.ahead += summary ? summary->ahead : 0;
            if (summary) {
                page.traps.insert(summary->traps.begin(), summary->traps.end());
                page.hard.insert(summary->hard.begin(), summary->hard.end());
            }
        }
        // A page with a gap has no fair mean. It is left out of the curve, and clearing previous
        // keeps the next page from being compared across the gap.
        if (!whole) {
            previous = {};
            continue;
        }
        page.links /= kPageSize;
        page.finish /= kPageSize;
        page.careful /= kPageSize;
        page.ahead /= kPageSize;
        pages.push_back(page);
        report.text +=
            format("page %2d (levels %3d-%3d): mean links %4.1f, mean finish %5.1f%%, careful %5.1f%%, ahead %5.1f%%",
                   page.page, first + 1, last, page.links, page.finish * 100, page.careful * 100, page.ahead * 100) +
            ", trap kinds " + DifficultyKinds::names(page.traps, ",", "-") + ", hard by " + DifficultyKinds::names(page.hard, ",", "-") + "\n";
        // Equal means pass here, while the finish share below must truly fall: 12.0 links after
        // 12.0 is fine, but 40% after 40% is a defect.
        if (previous.page > 0 && page.links < previous.links) {
            defect(first + 1, "difficulty curve",
                   format("page %d has %.1f links a level, fewer than the %.1f of the page before", page.page,
                          page.links, previous.links));
        }
        if (previous.page > 0 && page.finish >= previous.finish) {
            defect(first + 1, "difficulty curve",
                   format("random players finish %.1f%% of page %d, no fewer than the %.1f%% of the page before",
                          page.finish * 100, page.page, previous.finish * 100));
        }
        if (page.page == 1 && page.finish < kFirstPageFinish) {
            defect(first + 1, "difficulty curve",
                   format("random players finish %.1f%% of the first page; at least %.0f%% needed", page.finish * 100,
                          kFirstPageFinish * 100));
        }
        // The last page is the one a full set ends with, not the last in the file, so a file that
        // is too short is not held to this limit.
        if (page.page == kLevelCount / kPageSize && page.finish > kLastPageFinish) {
            defect(first + 1, "difficulty curve",
                   format("random players finish %.1f%% of the last page; at most %.0f%% allowed", page.finish * 100,
                          kLastPageFinish * 100));
        }
        previous = page;
    }
    if (!pages.empty()) {
        report.text += "curve: share of players who finish, by page (# = 4%), and how many kinds of trap and of "
                       "hardness the page holds\n";
        for (const PageSummary& page : pages) {
            // The bars get 25 columns because a share of 1 makes 25 marks; 40% makes 10, and 50%
            // is 12.5, rounded up to 13.
            report.text += format("%4d random  %5.1f%% %-25s ahead %5.1f%% %-25s traps %zu hard %zu\n", page.page,
                                  page.finish * 100, bar(page.finish).c_str(), page.ahead * 100, bar(page.ahead).c_str(),
                                  page.traps.size(), page.hard.size());
        }
    }

    if (lineCount != kLevelCount) {
        // The line named is where the file goes wrong: the first missing line when it is short,
        // the first surplus one when it is long.
        defect(std::min(lineCount, kLevelCount) + 1, "line count",
               format("the file has %d level lines; %d are needed", lineCount, kLevelCount));
    }
    // This catches only a missing line feed; a second one at the end counts as one more, empty
    // level line.
    if (!content.empty() && !endsWithLineFeed) {
        defect(lineCount, "line feed", "the file does not end with one line feed after the last level");
    }
    // Passing these through the helper puts them in the text as well as the list, and it has to
    // happen before the closing line counts the defects.
    for (const Defect& found : setRules) {
        defect(found.line, found.rule, found.detail);
    }
    report.text += format("%d levels, %zu defects\n", lineCount, report.defects.size());
    return report;
}

}  // namespace levelgen

#include "LevelChecker.h"

#include "LevelReader.h"
#include "LevelRules.h"
#include "StrokeCounter.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <optional>

namespace levelgen {

namespace {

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

// Two levels are the same graph when one is the other moved as a whole: the same links
// between the same places once the smallest x and y are taken as the origin.
std::string shiftFreeKey(const Level& level) {
    const Box box = boxAround(level.nodes);
    auto place = [&](int number) {
        const Point p = level.node(number);
        char text[64];
        char* end = std::to_chars(text, text + sizeof text, p.x - box.minX).ptr;
        *end++ = ',';
        end = std::to_chars(end, text + sizeof text, p.y - box.minY).ptr;
        return std::string(text, end);
    };
    std::vector<std::string> parts;
    for (const Link& link : level.links) {
        std::string a = place(link.a);
        std::string b = place(link.b);
        parts.push_back(std::min(a, b) + "-" + std::max(a, b));
    }
    std::sort(parts.begin(), parts.end());
    std::string key;
    for (const std::string& part : parts) {
        key += part + ";";
    }
    return key;
}

std::string format(const char* pattern, auto... values) {
    char text[160];
    std::snprintf(text, sizeof text, pattern, values...);
    return text;
}

struct LevelSummary {
    int links = 0;
    double finish = 0;
};

}  // namespace

double LevelChecker::finishShare(const Level& level, int index) {
    return StrokeCounter(level).finishShare(kPlayerTries, 0x5EED0000ULL + static_cast<std::uint64_t>(index));
}

LevelChecker::Report LevelChecker::check(std::string_view content) {
    Report report;
    auto defect = [&](int line, std::string rule, std::string detail) {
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

    std::map<std::string, int> firstLineOfGraph;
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
        const StrokeCounter strokes(level);
        const std::int64_t count = strokes.countStrokes(kStrokeCap);
        const double finish = finishShare(level, index);
        const std::string countText =
            count >= kStrokeCap ? format("%d+", kStrokeCap) : format("%lld", static_cast<long long>(count));
        report.text += format("level %3d: %2zu nodes, %2zu links, %d odd, %5s strokes, finish %5.1f%%\n", index,
                              level.nodes.size(), level.links.size(), static_cast<int>(level.oddNodes().size()),
                              countText.c_str(), finish * 100);
        const std::vector<Problem> problems = LevelRules::check(level);
        for (const Problem& problem : problems) {
            defect(lineNumber, problem.rule, problem.detail);
        }
        if (!level.nodes.empty()) {
            const auto [it, added] = firstLineOfGraph.emplace(shiftFreeKey(level), lineNumber);
            if (!added) {
                defect(lineNumber, "same graph", format("the level repeats line %d moved as a whole", it->second));
            }
        }
        summaries[static_cast<std::size_t>(index)] = LevelSummary{static_cast<int>(level.links.size()), finish};
    }

    // The link count may only rise from page to page: a page that reads easier than the
    // one before breaks the feeling of progress.
    double previousMean = -1;  // none yet
    for (int first = 0; first < lineCount; first += kPageSize) {
        const int last = std::min(first + kPageSize, lineCount);
        double links = 0;
        double finish = 0;
        bool whole = last - first == kPageSize;
        for (int k = first; k < last; ++k) {
            const std::optional<LevelSummary>& summary = summaries[static_cast<std::size_t>(k)];
            whole = whole && summary.has_value();
            links += summary ? summary->links : 0;
            finish += summary ? summary->finish : 0;
        }
        if (!whole) {
            previousMean = -1;
            continue;
        }
        const double mean = links / kPageSize;
        report.text += format("page %2d (levels %3d-%3d): mean links %4.1f, mean finish %5.1f%%\n",
                              first / kPageSize + 1, first + 1, last, mean, finish / kPageSize * 100);
        if (previousMean >= 0 && mean < previousMean) {
            defect(first + 1, "difficulty curve",
                   format("page %d has %.1f links a level, fewer than the %.1f of the page before",
                          first / kPageSize + 1, mean, previousMean));
        }
        previousMean = mean;
    }

    if (lineCount != kLevelCount) {
        defect(std::min(lineCount, kLevelCount) + 1, "line count",
               format("the file has %d level lines; %d are needed", lineCount, kLevelCount));
    }
    if (!content.empty() && !endsWithLineFeed) {
        defect(lineCount, "line feed", "the file does not end with one line feed after the last level");
    }
    report.text += format("%d levels, %zu defects\n", lineCount, report.defects.size());
    return report;
}

}  // namespace levelgen

#pragma once

#include "Level.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace levelgen {

// Checks a whole level file: every line on its own, then what only the file as a whole can
// break (the number of lines, the final line feed, repeated graphs, the difficulty curve).
class LevelChecker {
public:
    static constexpr int kLevelCount = 260;
    static constexpr int kPageSize = 10;
    static constexpr int kStrokeCap = 1000;
    static constexpr int kPlayerTries = 2000;
    static constexpr int kCarefulTries = 1000;
    static constexpr double kSlip = 0.2;  // a careful player's chance of a guess at each choice
    static constexpr int kLookaheadTries = 1000;
    static constexpr int kLookahead = 4;  // links a looking-ahead player sees beyond each choice
    static constexpr std::int64_t kTrapSearchStrokes = 1000;  // strokes looked at for a way to fail
    static constexpr double kFirstPageFinish = 0.8;
    static constexpr double kLastPageFinish = 0.30;

    struct Defect {
        int line = 0;  // 1-based, as editors count
        std::string rule;
        std::string detail;
    };

    struct Report {
        std::string text;  // what `levelgen check` prints
        std::vector<Defect> defects;
    };

    // setRules: what the file breaks of the rules that judge it as a set (LevelAudit's
    // findings), listed and counted among the defects, so that the check passes only a file
    // that keeps every rule.
    static Report check(std::string_view content, const std::vector<Defect>& setRules = {});

    // The random players' share for one level, with the seed the report uses for its index.
    static double finishShare(const Level& level, int index);
    // The careful players' share, likewise.
    static double carefulShare(const Level& level, int index);
    // The share of players who look kLookahead links ahead, likewise.
    static double lookaheadShare(const Level& level, int index);
};

}  // namespace levelgen

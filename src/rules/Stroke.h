#pragma once
// A stroke over a level's links, kept as plain data and judged by the move
// rules: what the board's nodes and links would show after the same presses.
// The server replays a played stroke with it; tools and tests can too.
#include <map>
#include <optional>
#include <utility>

#include "rules/Level.h"
#include "rules/MoveRules.h"

namespace rules {

class Stroke {
public:
    // The level must outlive the stroke.
    explicit Stroke(const Level& level);

    // A press on the node of this number. A number no node of the level
    // carries cannot be pressed: Ignored, and nothing changes.
    MoveRules::Move press(int node);

    std::optional<int> current() const { return current_; }
    // The links still to travel, counted down from the level's moves to win.
    int linksLeft() const { return linksLeft_; }
    bool failed() const { return failed_; }
    bool won() const { return won_; }

private:
    const Level& level_;
    // The state of each link by its two ends, smaller first. Two entries
    // naming the same pair are one link, as on the board, where the name
    // finds the first.
    std::map<std::pair<int, int>, int> links_;
    std::optional<int> current_;
    int linksLeft_;
    bool failed_ = false;
    bool won_ = false;
};

}  // namespace rules

/*
 * Replays presses one at a time: press() finds the link to the current node, lets MoveRules judge
 * it and applies the verdict. A failure lasts, since failed_ goes back in as the lock; a win locks
 * nothing.
 */
#include "rules/Stroke.h"

#include <algorithm>

namespace rules {

Stroke::Stroke(const Level& level) : level_(level), linksLeft_(level.movesToWin()) {
    for (const Level::Link& link : level.links) {
        links_.emplace(std::make_pair(std::min(link.a, link.b), std::max(link.a, link.b)), MoveRules::kUntravelled);
    }
}

MoveRules::Move Stroke::press(int node) {
    if (!level_.hasNode(node)) return MoveRules::Move::Ignored;
    std::map<std::pair<int, int>, int>::iterator link = links_.end();
    // Ends are ordered as in the constructor, so 5 to 2 and 2 to 5 both find {2, 5}.
    if (current_) link = links_.find({std::min(node, *current_), std::max(node, *current_)});
    const std::optional<int> state = link != links_.end() ? std::optional<int>(link->second) : std::nullopt;
    const MoveRules::Move move = MoveRules::judge(failed_, current_.has_value(), current_ == node, state);
    // Repeated and Travelled come only with a link state, so `link` is a real entry wherever it is
    // written through.
    switch (move) {
        case MoveRules::Move::Started:
            current_ = node;
            break;
        case MoveRules::Move::Repeated:
            link->second = MoveRules::kTravelledAgain;
            failed_ = true;
            break;
        case MoveRules::Move::Travelled:
            link->second = MoveRules::kTravelled;
            current_ = node;
            linksLeft_ -= 1;
            won_ = won_ || MoveRules::wins(linksLeft_);
            break;
        case MoveRules::Move::Ignored:
        case MoveRules::Move::Stayed:
        case MoveRules::Move::Refused:
            break;
    }
    return move;
}

}  // namespace rules

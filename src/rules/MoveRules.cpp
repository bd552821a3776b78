/*
 * Decides a press by the first test that holds: the lock outranks the rest, and the link's state
 * comes last.
 */
#include "rules/MoveRules.h"

namespace rules {

MoveRules::Move MoveRules::judge(bool locked, bool started, bool onCurrent, std::optional<int> link) {
    if (locked) return Move::Ignored;
    if (started && onCurrent) return Move::Stayed;
    if (!started) return Move::Started;
    if (!link) return Move::Refused;
    if (*link == kTravelled || *link == kTravelledAgain) return Move::Repeated;
    return Move::Travelled;
}

}  // namespace rules

#pragma once
// The move rules of a stroke: what a press on a node does, given where the
// stroke stands. The game's node press handler and the server's check of a
// played stroke both ask here, so a stroke the server takes is one the game
// would have won.
#include <optional>

namespace rules {

class MoveRules {
public:
    enum class Move {
        Ignored,    // presses are off: the level has failed, or input is held
        Stayed,     // the press is on the node the stroke stands on
        Started,    // the stroke had no node yet: it starts here
        Refused,    // no link joins this node to the current one: nothing moves
        Repeated,   // the link was travelled already: it turns red, the level fails
        Travelled,  // an untravelled link: the stroke moves on over it
    };

    // Link states: not travelled, travelled once, travelled again.
    static constexpr int kUntravelled = 0;
    static constexpr int kTravelled = 1;
    static constexpr int kTravelledAgain = 2;

    // `locked`: presses are off. `started`: the stroke has a current node.
    // `onCurrent`: the press is on that very node. `link`: the state of the
    // link between the pressed node and the current one, none when no link
    // joins them (it is not read unless the stroke has started elsewhere).
    static Move judge(bool locked, bool started, bool onCurrent, std::optional<int> link);

    // Whether the move that left `linksLeft` links to travel won the level.
    static bool wins(int linksLeft) { return linksLeft == 0; }
};

}  // namespace rules

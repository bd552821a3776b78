#pragma once
// One level as the game reads it from its line of the level file: the nodes
// with the numbers and places the board gives them, the links between them,
// and the answer. The board builder places what it says, the move rules judge
// a stroke over its links, and the server checks results against it, so all
// three read the line the same way, quirks included.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rules {

class Level {
public:
    struct Node {
        // The number text the node is named by ("node_" + number). An entry
        // whose marker is the empty text keeps the number before it, so two
        // nodes can share one, and the very first can have none ("").
        std::string number;
        // The node entry it came from: one entry may add several nodes.
        int entry = 0;
        // Level units, as the line gives them.
        float x = 0.f;
        float y = 0.f;
    };
    struct Link {
        // The two ends as the line gives them (an empty or zero first end
        // takes the one before), and as the numbers they name.
        std::string first;
        std::string second;
        int a = 0;
        int b = 0;
    };

    // The level of one line, or none with `why` saying what is wrong with its
    // shape: it must be a JSON array of a node list and a link list, both of
    // arrays, then the answer.
    static std::optional<Level> read(std::string_view line, std::string& why);

    // Every node the board holds, in build order.
    std::vector<Node> nodes;
    // Every link entry that joins two ends, in order; when one names no node
    // they stop there and `brokenLink` says which.
    std::vector<Link> links;
    // The length of the node list (an entry may add several nodes, or none).
    int nodeEntries = 0;
    // The length of the link list, the level's size for its stars.
    int linkEntries = 0;
    // The answer's node numbers as texts, the stroke the hint panel shows.
    std::vector<std::string> answer;
    // Whether the line has an answer list at all; without one it cannot be won.
    bool hasAnswer = false;
    // Empty when every link joins two nodes of the level; otherwise what the
    // first link that does not says. Half a board cannot be played.
    std::string brokenLink;

    // The moves that win the level: the answer's length less its start.
    int movesToWin() const { return static_cast<int>(answer.size()) - 1; }
    bool playable() const { return brokenLink.empty() && hasAnswer; }
    // Whether a node of the board is named by this whole decimal number.
    bool hasNode(int number) const;
};

}  // namespace rules

#pragma once
// How the board's pieces are named, and read back: node objects are "node_"
// and their number, link objects "linkLine_" and their two end numbers,
// smaller first. The build names them, the move rules find them by name.
#include <optional>
#include <string>
#include <string_view>

namespace onestroke {

class BoardNames {
public:
    static std::string link(int a, int b);
    // The number in a node object's name: the piece after its first "_".
    static std::optional<int> numberOf(std::string_view nodeName);
};

}  // namespace onestroke

#pragma once

#include "Level.h"
#include "Problem.h"

#include <optional>
#include <string_view>
#include <vector>

namespace levelgen {

// Reads one line of the level file the way the game reads it (rules::Level) and says whether
// the game sees the plain level the line looks like: entry k of the node list is node k + 1
// at its own coordinates, each link entry joins two of those nodes, and the answer names them
// by number. Wherever the game's reading differs, the line gets a problem naming the entry.
class LevelReader {
public:
    struct Result {
        std::optional<Level> level;  // empty when the game does not read the line as a plain level
        std::vector<Problem> problems;
    };

    static Result read(std::string_view line);
};

}  // namespace levelgen

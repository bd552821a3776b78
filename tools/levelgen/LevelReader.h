#pragma once

#include "Level.h"
#include "Problem.h"

#include <optional>
#include <string_view>
#include <vector>

namespace levelgen {

// Reads one line of the level file with the game's reading rules: node k is number k + 1,
// link ends and answer entries are node numbers written as whole numbers or as text.
class LevelReader {
public:
    struct Result {
        std::optional<Level> level;  // empty when the line cannot be read as a level
        std::vector<Problem> problems;
    };

    static Result read(std::string_view line);
};

}  // namespace levelgen

#pragma once

#include "Blueprint.h"

#include <vector>

namespace levelgen {

// Every blueprint the generator draws from: grids, tiles, houses, triangle lattices, stars,
// wheels, envelopes and nested squares, each in the symmetries that suit it.
class BlueprintLibrary {
public:
    static std::vector<Blueprint> build();
};

}  // namespace levelgen

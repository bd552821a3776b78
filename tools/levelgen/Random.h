#pragma once

#include <cstdint>

namespace levelgen {

// A small generator with fixed arithmetic (xoshiro256**, seeded by splitmix64), so that a
// seed gives the same levels with every compiler and standard library.
class Random {
public:
    explicit Random(std::uint64_t seed);

    std::uint64_t next();
    // A whole number from 0 to bound - 1; bound must be positive.
    int below(int bound);
    // A number in [0, 1).
    double unit();
    bool chance(double probability) { return unit() < probability; }

private:
    std::uint64_t state_[4];
};

}  // namespace levelgen

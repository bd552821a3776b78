#pragma once
// Counters and totals kept in the preference store are ints that any stored
// value may start from: counting on from the end of the range stays there
// instead of wrapping (signed overflow is undefined besides).
#include <limits>

namespace engine {

constexpr int saturatingAdd(int value, int step) {
    int sum = 0;
    if (!__builtin_add_overflow(value, step, &sum)) return sum;
    return step > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

}  // namespace engine

/*
 * Picks a curve by enum value, after answering t at or beyond either end with exactly 0 or 1.
 */
#include "engine/Ease.h"

#include <array>
#include <cmath>

namespace engine {
namespace {

// Halfway, at t = 0.5, it has already reached 1 - 2^-5 = 0.96875. The formula alone would end at
// about 0.999, hence the case for 1.
float outExpo(float t) { return t >= 1.f ? 1.f : 1.f - std::exp2(-10.f * t); }
float linear(float t) { return t; }

// Indexed by Ease.
constexpr std::array<float (*)(float), 2> kCurves{outExpo, linear};

}  // namespace

float evaluate(Ease ease, float t) {
    if (t <= 0.f) {
        return 0.f;
    }
    if (t >= 1.f) {
        return 1.f;
    }
    return kCurves[static_cast<std::size_t>(ease)](t);
}

}  // namespace engine

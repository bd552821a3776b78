#pragma once
// Easing curves: pure functions of a normalised t in [0, 1], with 0 at 0 and
// exactly 1 at 1.
namespace engine {

enum class Ease { OutExpo, Linear };

float evaluate(Ease ease, float t);

}  // namespace engine

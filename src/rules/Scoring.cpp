#include "rules/Scoring.h"

namespace rules {

int Scoring::starsFor(int links, int timeLeft) {
    const int h = links / 2;
    // Worked out in single precision on purpose: 18 / 1.2f falls just short
    // of 15, and the stars players have earned were rated that way.
    const int a = static_cast<int>(static_cast<float>(h) / 1.2f);
    // Against 120 whatever the clock started from.
    const int used = kClockStart - timeLeft;
    if (used <= a + 2) return 3;
    if (used <= a + 7) return 2;
    if (used <= a + 22) return 1;
    return 0;
}

}  // namespace rules

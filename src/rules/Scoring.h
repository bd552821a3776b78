#pragma once
// How a win is scored: the level clock counts down from 120 seconds and its
// reading at the win is the score; the stars rate the seconds used against
// the level's size. A player's best of a level changes only when beaten, and
// the total is the sum of the bests.
namespace rules {

class Scoring {
public:
    // Where the level clock starts, and the most a win can score.
    static constexpr int kClockStart = 120;

    // Stars for a win with `timeLeft` on the clock in a level of `links`
    // links: 3, 2, 1 or 0 by the seconds used against the level's size.
    static int starsFor(int links, int timeLeft);

    // Whether a win with the clock at `score` replaces a stored best of
    // `best` (0 when the level was never won): only a higher one does, so a
    // win at 0 stores nothing.
    static bool improves(int best, int score) { return score > best; }
};

}  // namespace rules

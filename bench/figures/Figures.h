#pragma once
// The speed table: each figure taken from the game and from the bare SDL
// program (bare_sdl) side by side, in alternating rounds, and shown as the
// medians of both and the median of the rounds' ratios, with the middle
// half of those ratios for their spread.
#include <ostream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace bench {

// How every round's two values are shown: seconds as ms, kilobytes as MB,
// shares of a core as %.
enum class Unit { Milliseconds, Megabytes, CoreShare };

struct Round {
    double game = 0;
    double bare = 0;
};

class Figures {
public:
    // 16, or FIGURES_ROUNDS for a quick look.
    static int rounds();
    // How every figure is registered: one iteration a round, timed by hand.
    static void asRounds(benchmark::internal::Benchmark* b);
    // For runs of a minute each whose figure hardly moves (a peak size):
    // three rounds at most.
    static void asLongRounds(benchmark::internal::Benchmark* b);

    // The rounds of one figure, in the order they were taken; also reported
    // as the benchmark's counters.
    static void record(benchmark::State& state, const std::string& what, Unit unit, const std::vector<Round>& rounds);
    static void printTable(std::ostream& out);
};

// Even rounds take the game first, odd ones the bare program first, so a
// change in the machine's load falls on both alike.
template <class Game, class Bare>
Round alternate(int round, Game game, Bare bare) {
    Round r;
    if (round % 2 == 0) {
        r.game = game();
        r.bare = bare();
    } else {
        r.bare = bare();
        r.game = game();
    }
    return r;
}

}  // namespace bench

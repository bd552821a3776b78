// The desktop table of docs/PERFORMANCE.md: every figure of the game beside the bare
// SDL program's, taken in one run. `figures_bench --item-costs` lists the
// costliest draw items of each scene instead.
#include <cstdlib>
#include <iostream>
#include <string_view>

#include <benchmark/benchmark.h>

#include "bench/figures/Figures.h"
#include "bench/figures/ItemCosts.h"

int main(int argc, char** argv) {
    // No display or sound card needed: SDL's software renderer on its dummy drivers.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (argc > 1 && std::string_view(argv[1]) == "--item-costs") {
        bench::printItemCosts(std::cout);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::Figures::printTable(std::cout);
    return 0;
}

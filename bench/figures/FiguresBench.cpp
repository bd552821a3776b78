// The desktop's speed table: every figure of the game beside the bare SDL
// program's, taken in one run, on SDL's OpenGL renderer in a real X11
// window (see Renderers). `BENCH_DISPLAY=:N` takes them on that X display;
// without it an X server of the benchmark's own is started (Xvfb).
// `figures_bench --item-costs` lists the costliest draw items of each scene
// instead.
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>

#include "bench/figures/Figures.h"
#include "bench/figures/ItemCosts.h"
#include "bench/figures/Renderers.h"
#include "bench/figures/XServer.h"

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::unique_ptr<bench::XServer> own;
    std::string display = std::getenv("BENCH_DISPLAY") ? std::getenv("BENCH_DISPLAY") : "";
    if (display.empty()) {
        if (!bench::XServer::installed()) {
            std::cerr << "figures_bench: no X server to take the figures in: set BENCH_DISPLAY=:N, or install Xvfb "
                         "(scripts/install-deps)\n";
            return 1;
        }
        own = std::make_unique<bench::XServer>();
        display = own->display();
        if (display.empty()) {
            std::cerr << "figures_bench: Xvfb did not start\n";
            return 1;
        }
    }
    bench::Renderers::useWindowsOn(display);
    if (argc > 1 && std::string_view(argv[1]) == "--item-costs") {
        bench::printItemCosts(std::cout);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::cout << "\nSDL's " << bench::Renderers::current() << " renderer in X11 windows on " << display
              << " (rows that say so: its software renderer, dummy drivers)\n";
    bench::Figures::printTable(std::cout);
    return 0;
}

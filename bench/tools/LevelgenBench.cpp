// The level file must be made in under two seconds; checking it should be quicker still.
#include "LevelChecker.h"
#include "LevelGenerator.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Builds in memory the text that the checker benchmark reads: one line for each level, every line
// ended by a newline.
std::string levelFile() {
    std::string content;
    for (const levelgen::Level& level : levelgen::LevelGenerator(1).generate(levelgen::LevelChecker::kLevelCount)) {
        content += level.toLine() + "\n";
    }
    return content;
}

// The result goes through DoNotOptimize so that the compiler cannot drop the generation as unused
// work.
void GenerateAllLevels(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(levelgen::LevelGenerator(1).generate(levelgen::LevelChecker::kLevelCount));
    }
}
BENCHMARK(GenerateAllLevels)->Unit(benchmark::kMillisecond)->Iterations(3);

void CheckAllLevels(benchmark::State& state) {
    // Made before the timed loop, so the cost of generating the levels does not count towards
    // checking them.
    const std::string content = levelFile();
    for (auto _ : state) {
        benchmark::DoNotOptimize(levelgen::LevelChecker::check(content));
    }
}
BENCHMARK(CheckAllLevels)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

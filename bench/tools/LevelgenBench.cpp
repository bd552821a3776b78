// The level file must be made in under five seconds; checking it should be quicker still, and
// no single line, however dense, may take the checker long.
#include "DifficultyKinds.h"
#include "LevelChecker.h"
#include "LevelGenerator.h"
#include "LevelRules.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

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

// The difficulty in kind of every level, which the check prints: well under a second for all.
void MeasureKindsOfAllLevels(benchmark::State& state) {
    const std::vector<levelgen::Level> levels = levelgen::LevelGenerator(1).generate(levelgen::LevelChecker::kLevelCount);
    for (auto _ : state) {
        for (const levelgen::Level& level : levels) {
            benchmark::DoNotOptimize(levelgen::DifficultyKinds(level));
        }
    }
}
BENCHMARK(MeasureKindsOfAllLevels)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

namespace {

// `count` nodes round a circle, each linked to the `reach` nearest on either side: every
// node has 2 x reach links, an even number, so players have a stroke to try; with reach at
// its most every node is linked to every other.
std::string denseLevel(int count, int reach) {
    std::string nodes;
    std::string links;
    for (int a = 0; a < count; ++a) {
        const double turn = 2 * std::numbers::pi * a / count;
        nodes += (a > 0 ? ",[" : "[") + std::to_string(a + 1) + "," + std::to_string(std::lround(240 + 200 * std::cos(turn))) +
                 "," + std::to_string(std::lround(240 + 200 * std::sin(turn))) + "]";
        for (int step = 1; step <= reach; ++step) {
            links += std::string(links.empty() ? "[" : ",[") + std::to_string(a + 1) + "," +
                     std::to_string((a + step) % count + 1) + "]";
        }
    }
    return "[[" + nodes + "],[" + links + "],[1,2]]\n";
}

// Every node linked to every other: 40 or 44 nodes have odd degrees and no stroke at all,
// 41 or 45 even ones; all are larger than a board holds.
void CheckEveryNodeLinked(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::string links;
    for (int a = 1; a <= count; ++a) {
        for (int b = a + 1; b <= count; ++b) {
            links += std::string(links.empty() ? "[" : ",[") + std::to_string(a) + "," + std::to_string(b) + "]";
        }
    }
    std::string nodes;
    for (int a = 1; a <= count; ++a) {
        nodes += (a > 1 ? ",[" : "[") + std::to_string(a) + "," + std::to_string(a * 10) + ",0]";
    }
    const std::string content = "[[" + nodes + "],[" + links + "],[1,2]]\n";
    for (auto _ : state) {
        benchmark::DoNotOptimize(levelgen::LevelChecker::check(content));
    }
}
BENCHMARK(CheckEveryNodeLinked)->Arg(40)->Arg(41)->Arg(44)->Arg(45)->Unit(benchmark::kMillisecond);

// The densest level a board can hold, measured in full; reach 1 is a plain ring of as many.
void CheckDensestBoard(benchmark::State& state) {
    const std::string content = denseLevel(levelgen::LevelRules::kMostNodes,
                                           static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(levelgen::LevelChecker::check(content));
    }
}
BENCHMARK(CheckDensestBoard)->Arg(1)->Arg(levelgen::LevelRules::kMostLinksAtANode / 2)->Unit(benchmark::kMillisecond);

}  // namespace

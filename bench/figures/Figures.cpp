/*
 * Reduces each figure's paired game and bare values to medians and a spread of ratios, then prints
 * them as a Markdown table. Recording files one row per figure name in a process-wide list that
 * printing reads, so the table comes after the benchmarks have run. The registration helpers tie
 * the iteration count to the number of rounds.
 */
#include "bench/figures/Figures.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace bench {
namespace {

struct Row {
    std::string what;
    Unit unit;
    double game;
    double bare;
    double ratio;
    // The middle half of the rounds' ratios: a quarter of them lie below
    // ratioLow and a quarter above ratioHigh.
    double ratioLow;
    double ratioHigh;
};

std::vector<Row>& rows() {
    static std::vector<Row> all;
    return all;
}

// The value a share `at` (0 to 1) of the way through the sorted values,
// between the two nearest.
double quantile(std::vector<double> values, double at) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // With 16 values and `at` 0.25, place is 3.75: the result lies three quarters of the way from
    // the fourth smallest to the fifth.
    const double place = at * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(place);
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (place - static_cast<double>(below));
}

double median(const std::vector<double>& values) { return quantile(values, 0.5); }

std::string shownRatio(double ratio) {
    char text[32];
    // Two significant digits below 1, since one decimal would show 0.034 as 0.0.
    std::snprintf(text, sizeof text, ratio < 1 ? "%.2g" : "%.1f", ratio);
    return text;
}

std::string shown(double value, Unit unit) {
    char text[64];
    switch (unit) {
        case Unit::Milliseconds: std::snprintf(text, sizeof text, "%.3g ms", value * 1e3); break;
        case Unit::Megabytes: std::snprintf(text, sizeof text, "%.1f MB", value / 1024); break;
        case Unit::CoreShare: std::snprintf(text, sizeof text, "%.2g %%", value * 100); break;
    }
    return text;
}

}  // namespace

int Figures::rounds() {
    const char* text = std::getenv("FIGURES_ROUNDS");
    // Unset, non-numeric, zero and negative values all end up as the default.
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 16;
}

void Figures::asRounds(benchmark::internal::Benchmark* b) {
    b->Iterations(rounds())->UseManualTime()->Unit(benchmark::kMillisecond);
}

void Figures::asLongRounds(benchmark::internal::Benchmark* b) {
    b->Iterations(std::min(rounds(), 3))->UseManualTime()->Unit(benchmark::kMillisecond);
}

void Figures::record(benchmark::State& state, const std::string& what, Unit unit, const std::vector<Round>& rounds) {
    if (rounds.empty()) return;
    std::vector<double> game, bare, ratios;
    for (const Round& r : rounds) {
        game.push_back(r.game);
        bare.push_back(r.bare);
        // A round without a bare value has no ratio but still counts in the medians; with no
        // ratios at all, quantile gives 0.
        if (r.bare > 0) ratios.push_back(r.game / r.bare);
    }
    // The ratio is the median of the rounds' own ratios, not the quotient of the two medians:
    // rounds 2/1, 9/3 and 4/4 give 2, not 4/3.
    const Row row{what, unit, median(game), median(bare), median(ratios), quantile(ratios, 0.25), quantile(ratios, 0.75)};
    state.counters["game"] = row.game;
    state.counters["bare"] = row.bare;
    state.counters["x_bare"] = row.ratio;
    auto& all = rows();
    // A figure run again (--benchmark_repetitions) keeps its last rounds.
    std::erase_if(all, [&](const Row& r) { return r.what == what; });
    all.push_back(row);
}

void Figures::printTable(std::ostream& out) {
    if (rows().empty()) return;
    out << "\n| figure | game | bare SDL program | × bare (middle half of the rounds) |\n| --- | --- | --- | --- |\n";
    for (const Row& r : rows()) {
        out << "| " << r.what << " | " << shown(r.game, r.unit) << " | " << shown(r.bare, r.unit) << " | "
            << shownRatio(r.ratio) << " × (" << shownRatio(r.ratioLow) << "–" << shownRatio(r.ratioHigh) << ") |\n";
    }
}

}  // namespace bench

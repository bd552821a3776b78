#pragma once

#include "Blueprint.h"
#include "DifficultyCurve.h"
#include "Level.h"
#include "Random.h"
#include "ShapeSampler.h"

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace levelgen {

// Makes the game's levels page by page: for each place on the difficulty curve it draws
// candidate shapes from the blueprints (more of them trees of loops as the pages go on), keeps
// the calm ones whose graph no earlier level has, and takes the one that best fits the
// curve. A page that does not come out harder than the page before gets its easiest levels
// made again.
class LevelGenerator {
public:
    static constexpr double kBoardCentre = 240;  // the middle of the 480 x 480 board
    static constexpr double kShapeSize = 400;    // the longer side a shape is scaled to

    explicit LevelGenerator(std::uint64_t seed);

    std::vector<Level> generate(int count);

private:
    struct Candidate {
        Level level;
        const Blueprint* blueprint = nullptr;
        std::string key;  // the summary of its graph
        double penalty = 0;
    };

    struct Record {
        int attempts = 0;
        int successes = 0;
    };

    struct Page {
        std::vector<Level> levels;
        std::vector<double> shares;  // as the checker reports them
        double meanShare = 0;
        double meanLinks = 0;
    };

    // ceiling: the mean share of the page before, which this page must stay below.
    Page makePage(int first, int last, double ceiling);
    // Makes the easiest level of the page not yet tried in this round again, harder; false
    // when that found nothing better.
    bool easePage(Page& page, int first, std::vector<char>& tried);
    Candidate chooseLevel(int index, const LevelTarget& wanted);
    std::vector<Candidate> firstLevel() const;
    std::vector<Candidate> candidatesFor(const LevelTarget& target);
    // Adds a candidate of a graph not yet among them and tells whether it was new.
    static bool addCandidate(std::vector<Candidate>& candidates, Candidate candidate);
    std::optional<Candidate> makeCandidate(const Blueprint& blueprint, const std::vector<int>& links,
                                           const LevelTarget& target) const;
    // Blueprints that can make the target, grouped by family.
    std::vector<std::vector<std::size_t>> familiesFor(const LevelTarget& target) const;
    double varietyPenalty(const Blueprint& blueprint) const;
    // Whether an earlier level has the candidate's graph.
    bool repeatsALevel(const Candidate& candidate) const;
    void remember(const Candidate& chosen);

    Random random_;
    std::vector<Blueprint> blueprints_;
    std::vector<ShapeSampler> samplers_;
    std::multimap<std::string, Level> usedGraphs_;  // by the summary of their graphs
    std::deque<const Blueprint*> recent_;
    // By blueprint, range of link counts, odd nodes and whether crossings are allowed.
    std::map<std::tuple<std::size_t, int, int, bool>, Record> records_;
};

}  // namespace levelgen

#pragma once

#include "Blueprint.h"
#include "DifficultyCurve.h"
#include "FigureCutter.h"
#include "FigureFill.h"
#include "FigureLibrary.h"
#include "KindRules.h"
#include "LessonBook.h"
#include "Level.h"
#include "LevelSetRules.h"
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
    static constexpr double kBreatherSize = 330;  // and a page's breather, from the second page

    explicit LevelGenerator(std::uint64_t seed);

    std::vector<Level> generate(int count);

private:
    struct Candidate {
        Level level;
        const Blueprint* blueprint = nullptr;
        std::string key;  // the summary of its graph
        double penalty = 0;
        bool pictured = false;  // drawn from a figure rather than a pattern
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

    // A page made and its levels made again until it keeps the curve and the mix, or the
    // tries run out; faults: how many of those it still breaks.
    Page makeWholePage(int first, int last, double previousShare, double previousLinks, int& faults);
    // ceiling: the mean share of the page before, which this page must stay below;
    // leastLinks: its links a level, which this page must reach.
    Page makePage(int first, int last, double ceiling, double leastLinks);
    // Makes the easiest level of the page not yet tried in this round again, harder; false
    // when that found nothing better.
    bool easePage(Page& page, int first, std::vector<char>& tried);
    // Makes the level of fewest links not yet tried in this round again with more (or, unless
    // more, the one of most with fewer), keeping the page below ceiling and at leastLinks a
    // level or more; false when that found nothing better.
    bool relink(Page& page, int first, std::vector<char>& tried, double ceiling, double leastLinks, bool more);
    // Makes the next level not yet tried in this round again, as hard as it was, when that
    // brings the page a kind of trap or of hardness it lacks and keeps it below ceiling and at
    // leastLinks a level or more; false otherwise.
    bool mixPage(Page& page, int first, std::vector<char>& tried, double ceiling, double leastLinks);
    Candidate chooseLevel(int index, const LevelTarget& wanted);
    // The candidate nearest the target that keeps the rules, if any does.
    std::optional<Candidate> bestOf(std::vector<Candidate>& candidates, const LevelTarget& target);
    std::vector<Candidate> firstLevel() const;
    // The lesson that is the level at index, if one is.
    std::optional<Candidate> lessonAt(int index) const;
    std::vector<Candidate> candidatesFor(const LevelTarget& target);
    // Adds a candidate of a graph not yet among them and tells whether it was new.
    static bool addCandidate(std::vector<Candidate>& candidates, Candidate candidate);
    // The level the links of a blueprint draw, at the size drawnSize_ asks.
    Level place(const Blueprint& blueprint, const std::vector<int>& links) const;
    // How far a level is from the target's share and links (as bestOf weighs them), from a
    // quick measure.
    static double closeness(const Level& level, const LevelTarget& target);
    // The figure's links after flipping loops of its spare lines for as long as each flip
    // brings the level nearer the target.
    std::vector<int> harden(std::size_t figure, const std::vector<int>& links, const LevelTarget& target,
                            Random& random) const;
    // Puts the themes in the order of their pages, once the pages before them are made.
    void orderThemes();
    // Makes the cutters and fills of every figure, in the order of the themes.
    void buildFigures();
    // The mean share of random players who finish the theme's figures drawn as the levels of
    // a late page, as hard as they come.
    double themeEase(std::size_t theme);
    // What the set remembers of the levels made, to judge the next ones by.
    struct Memory {
        LevelSetRules setRules;
        std::multimap<std::string, Level> usedGraphs;
        KindRules kindRules;
        std::deque<const Blueprint*> recent;
        std::map<int, bool> pictured;
    };
    Memory memory() const;
    void recall(const Memory& memory);
    std::optional<Candidate> makeCandidate(const Blueprint& blueprint, const std::vector<int>& links,
                                           const LevelTarget& target) const;
    // Blueprints that can make the target, grouped by family.
    std::vector<std::vector<std::size_t>> familiesFor(const LevelTarget& target) const;
    // Candidates cut from hand-drawn figures: the page's theme alone on a themed page (its
    // rewarding figures for the breather), a few of any theme elsewhere or when asked.
    void addFigureCandidates(std::vector<Candidate>& candidates, const LevelTarget& target, bool anyTheme);
    // The theme of the page of level index, if it has one.
    const FigureTheme* themeOf(int index) const;
    double varietyPenalty(const Blueprint& blueprint) const;
    // Whether an earlier level has the candidate's graph.
    bool repeatsALevel(const Candidate& candidate) const;
    void remember(int index, const Candidate& chosen);
    // Levels of index_'s page, index_ aside, drawn from patterns rather than figures.
    int patternsOnPage() const;

    // The level the candidates are for, from 0, and the longer side they are drawn to.
    int index_ = 0;
    double drawnSize_ = kShapeSize;
    LevelSetRules setRules_;
    Random random_;
    std::vector<Lesson> lessons_;
    KindRules kindRules_;  // the mix of kinds of the pages made
    std::vector<FigureTheme> themes_;
    const FigureTheme* trialTheme_ = nullptr;  // while themeEase draws it: every level's theme
    std::vector<FigureCutter> cutters_;  // for every figure and breather of every theme, in order
    std::vector<const Blueprint*> figures_;  // what each cutter cuts
    std::vector<Blueprint> fills_;           // by figure: the figure with its inside filled in
    std::vector<FigureCutter> fillCutters_;  // for each fill
    std::vector<Blueprint> blueprints_;
    std::vector<ShapeSampler> samplers_;
    std::multimap<std::string, Level> usedGraphs_;  // by the summary of their graphs
    std::deque<const Blueprint*> recent_;
    std::map<int, bool> pictured_;  // by index: whether the level is a figure
    // By blueprint, range of link counts, odd nodes and whether crossings are allowed.
    std::map<std::tuple<std::size_t, int, int, bool>, Record> records_;
};

}  // namespace levelgen

#include "LevelGenerator.h"

#include "BlueprintLibrary.h"
#include "GraphForm.h"
#include "LevelAudit.h"
#include "LevelChecker.h"
#include "LevelLooks.h"
#include "LevelRules.h"
#include "StrokeCounter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace levelgen {

namespace {

// The search for one level.
constexpr int kAttempts = 500;
constexpr int kEnoughCandidates = 20;
constexpr std::size_t kFewCandidates = 6;
constexpr int kStale = 80;  // attempts without a new shape: small targets run out of them
constexpr double kMostClosing = 0.8;
constexpr int kTrialAttempts = 10;
constexpr int kHopelessRatio = 20;  // fewer than one success in this many attempts
constexpr int kRecordBucket = 4;    // link counts that share one record
constexpr int kMostRelaxing = 6;    // steps away from a target whose shapes ran out

// The choice among candidates.
constexpr int kMeasureTries = 250;
// The second steer, by the look-ahead player: among the candidates whose score is within the
// margin of the best, a few are measured, each share of look-ahead players who finish
// costing kAheadWeight.
constexpr double kSecondSteerMargin = 0.3;
constexpr std::size_t kSecondSteerCandidates = 4;
constexpr int kAheadTries = 50;
constexpr std::uint64_t kAheadSeed = 0xa4ead;
constexpr double kAheadWeight = 1.0;
constexpr double kShareWeight = 5.0;  // per factor e between a shape's share and the target
constexpr double kLowestShare = 0.002;
constexpr double kLeastCorrection = 0.5;
constexpr double kMostCorrection = 2.0;
constexpr std::size_t kMemory = 10;  // levels looked back on for variety
constexpr int kEasingTries = 60;
constexpr int kRelinking = 3;  // links more or fewer asked of a level made again for its page's links
constexpr double kLinkSlack = 1.0;  // links a level a page may have above its plan
constexpr int kMostTrims = 10;
constexpr int kPageAttempts = 3;
// How far below the page before a page aims. A level is made again only when the checker's
// few thousand scribbles say it got harder, which flatters the page a little; a wide margin
// keeps the fall when many more scribbles are drawn.
constexpr double kMargin = 0.997;

constexpr double kEasing = 0.6;     // the target of a level made again, against its share
constexpr double kPageFall = 0.985;  // the most a page's mean share may reach of the page before

// Figures: from which level they come in among the shapes, how many cuts of each are
// tried for a level, and how much a named drawing is preferred to a pattern.
constexpr int kFirstFigureLevel = 120;
constexpr int kFirstThemedPage = DifficultyCurve::kPages - DifficultyCurve::kPicturedPages;  // from 0
constexpr int kFigureCuts = 3;
constexpr std::size_t kMixedFigures = 8;
constexpr double kMostOpenness = 0.35;
constexpr double kFigureBonus = 1.5;
constexpr int kMostPatterns = 3;  // on a themed page
constexpr int kFillCuts = 3;
constexpr int kMostFigureCrossings = 6;
constexpr double kMostFillRichness = 0.4;
// The search that flips loops of a figure's spare lines: its steps, and the scribbles that
// judge each step, fewer than the final choice takes.
constexpr std::size_t kHardened = 8;
constexpr int kHardeningSteps = 40;
constexpr int kHardeningTries = 100;
constexpr std::uint64_t kHardeningSeed = 0x5eed;
constexpr double kUnfit = 1e9;
// The measure that orders the themes.
constexpr std::uint64_t kThemeSeed = 0x7e3e;
constexpr int kThemeTries = 300;
constexpr int kThemeLevel = 200;
constexpr int kTrialLevels = 9;  // a page but its breather

// Stricter than the rules, so that levels look calm rather than merely legal.
constexpr double kCalmAngle = 30;
constexpr double kCalmClearance = 44;
constexpr double kCalmCrossingAngle = 30;

// Mirror images read as figures; shapes that only turn look more like patterns, and those
// without any symmetry like scraps, taken only when nothing else is as hard.
double symmetryPenalty(const std::string& symmetry) {
    return symmetry[0] == 'C' ? 0.2 : symmetry == "mirror" ? 0.05 : symmetry == "free" ? 2.0 : 0.0;
}

// What a shape's drawing costs it against the others; 1 weighs about as much as missing
// the target share by a factor of 1.4.
double lookPenalty(const LevelLooks& looks, const Level& level, bool teaching) {
    double penalty = 0;
    // A lone loop or line leaves nothing to choose: fine to teach the rule, dull after that.
    penalty += looks.forks == 0 && !teaching ? 2.0 : 0.0;
    // Beads on straight lines and loose ends look like leftovers of a lattice.
    penalty += 0.8 * looks.straightNodes / static_cast<double>(level.nodes.size());
    penalty += 0.25 * looks.looseEnds;
    // Narrow corners and thin strips are harder to read on a phone.
    penalty += looks.minAngle < 44 ? 0.2 : 0.0;
    penalty += looks.aspect < 0.55 ? 0.4 : 0.0;
    // A drawn outline makes a figure of the shape.
    penalty += 1.5 * (1 - looks.framed);
    return penalty;
}

}  // namespace

LevelGenerator::LevelGenerator(std::uint64_t seed)
    : random_(seed),
      lessons_(LessonBook::load(LessonBook::builtInFile())),
      kindRules_(lessons_),
      themes_(FigureLibrary::load(FigureLibrary::builtInFolder())),
      blueprints_(BlueprintLibrary::build()) {
    const Spacing calm{LevelRules::kMinNodeDistance, kCalmClearance, kCalmAngle};
    samplers_.reserve(blueprints_.size());
    for (const Blueprint& blueprint : blueprints_) {
        const Box box = boxAround(blueprint.points());
        samplers_.emplace_back(blueprint, kShapeSize / std::max(box.width(), box.height()), calm);
    }
    buildFigures();
}

void LevelGenerator::orderThemes() {
    // The themed pages grow harder the way the rest of the set does: the theme whose figures
    // players finish most often comes first, the one that traps them most comes last. Judged
    // after the pages before them, since a figure that repeats one of their drawings cannot be
    // a level.
    std::vector<std::pair<double, std::size_t>> ease;
    for (std::size_t k = 0; k < themes_.size(); ++k) {
        ease.emplace_back(-themeEase(k), k);
    }
    std::stable_sort(ease.begin(), ease.end());
    std::vector<FigureTheme> ordered;
    for (const auto& [negativeEase, k] : ease) {
        ordered.push_back(std::move(themes_[k]));
    }
    themes_ = std::move(ordered);
    buildFigures();
}

void LevelGenerator::buildFigures() {
    figures_.clear();
    cutters_.clear();
    fillCutters_.clear();
    fills_.clear();
    for (const FigureTheme& theme : themes_) {
        for (const auto* list : {&theme.figures, &theme.breathers}) {
            for (const Blueprint& figure : *list) {
                figures_.push_back(&figure);
                cutters_.emplace_back(figure);
            }
        }
    }
    // The cutters hold on to their fills, so the fills are all made before any cutter.
    fills_.reserve(figures_.size());
    for (const Blueprint* figure : figures_) {
        fills_.push_back(FigureFill::of(*figure));
    }
    fillCutters_.reserve(fills_.size());
    for (const Blueprint& fill : fills_) {
        fillCutters_.emplace_back(fill);
    }
}

double LevelGenerator::themeEase(std::size_t theme) {
    // The theme drawn as a late page would be, as hard as its levels come, with no pattern
    // among them, and everything it made forgotten again.
    const Memory before = memory();
    trialTheme_ = &themes_[theme];
    double total = 0;
    for (int slot = 0; slot < kTrialLevels; ++slot) {
        const int index = kThemeLevel + slot;
        LevelTarget target = DifficultyCurve::at(index);
        target.finishShare = kLowestShare;
        Candidate chosen = chooseLevel(index, target);
        total += StrokeCounter(chosen.level).finishShare(kThemeTries, kThemeSeed);
        remember(index, chosen);
    }
    trialTheme_ = nullptr;
    recall(before);
    return total / kTrialLevels;
}

LevelGenerator::Memory LevelGenerator::memory() const {
    return {setRules_, usedGraphs_, kindRules_, recent_, pictured_};
}

void LevelGenerator::recall(const Memory& memory) {
    setRules_ = memory.setRules;
    usedGraphs_ = memory.usedGraphs;
    kindRules_ = memory.kindRules;
    recent_ = memory.recent;
    pictured_ = memory.pictured;
}

Level LevelGenerator::place(const Blueprint& blueprint, const std::vector<int>& links) const {
    const std::vector<Point>& points = blueprint.points();
    std::vector<int> used;
    for (const int link : links) {
        used.push_back(blueprint.links()[static_cast<std::size_t>(link)].first);
        used.push_back(blueprint.links()[static_cast<std::size_t>(link)].second);
    }
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    std::vector<Point> usedPoints;
    for (const int k : used) {
        usedPoints.push_back(points[static_cast<std::size_t>(k)]);
    }
    // Scaled about the box's middle and rounded there, so mirror images stay exact.
    const Box box = boxAround(usedPoints);
    // The breather is drawn smaller than the page's other levels, so that a page does not
    // read as one pattern cut to fit the board.
    const double scale = drawnSize_ / std::max(box.width(), box.height());
    const double midX = (box.minX + box.maxX) / 2;
    const double midY = (box.minY + box.maxY) / 2;
    std::vector<std::pair<Point, int>> placed;
    for (const int k : used) {
        const Point p = points[static_cast<std::size_t>(k)];
        placed.push_back(
            {{kBoardCentre + std::round((p.x - midX) * scale), kBoardCentre + std::round((p.y - midY) * scale)}, k});
    }
    // Nodes are numbered in reading order, top row first, left to right.
    std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
        return a.first.y != b.first.y ? a.first.y > b.first.y : a.first.x < b.first.x;
    });
    Level level;
    std::vector<int> numberOf(points.size(), 0);
    for (const auto& [p, k] : placed) {
        level.nodes.push_back(p);
        numberOf[static_cast<std::size_t>(k)] = static_cast<int>(level.nodes.size());
    }
    for (const int link : links) {
        const auto& [a, b] = blueprint.links()[static_cast<std::size_t>(link)];
        const int na = numberOf[static_cast<std::size_t>(a)];
        const int nb = numberOf[static_cast<std::size_t>(b)];
        level.links.push_back({std::min(na, nb), std::max(na, nb)});
    }
    std::sort(level.links.begin(), level.links.end(),
              [](const Link& p, const Link& q) { return p.a != q.a ? p.a < q.a : p.b < q.b; });
    return level;
}

std::optional<LevelGenerator::Candidate> LevelGenerator::makeCandidate(const Blueprint& blueprint,
                                                                       const std::vector<int>& links,
                                                                       const LevelTarget& target) const {
    Candidate candidate;
    candidate.blueprint = &blueprint;
    candidate.level = place(blueprint, links);
    const Level& level = candidate.level;
    const LevelLooks looks = LevelLooks::of(level);
    if (looks.crossings < target.minCrossings || looks.crossings > target.maxCrossings ||
        (looks.crossings > 0 && looks.minCrossingAngle < kCalmCrossingAngle)) {
        return std::nullopt;
    }
    // A smaller drawing brings lines nearer the nodes they pass.
    if (!LevelAudit::touchProblems(level).empty()) {
        return std::nullopt;
    }
    // Renumbered, moved, turned or mirrored, a graph is still the one the player has drawn.
    candidate.key = GraphForm::summary(level);
    if (repeatsALevel(candidate)) {
        return std::nullopt;
    }
    // The set's own rules: no lookalike, no fourth lattice piece on a page, and the lessons of
    // the first pages. Whether a valid start can fail costs a search, so it comes last.
    LevelSetRules::Entry entry{&level, looks, true};
    if (!setRules_.check(index_, entry).empty()) {
        return std::nullopt;
    }
    if (index_ + 1 >= LevelSetRules::kFirstTrap) {
        entry.canFail = StrokeCounter(level).canFail(LevelChecker::kTrapSearchStrokes);
        if (!entry.canFail) {
            return std::nullopt;
        }
    }
    // A link off the target shifts the page's mean; the largest lattice crowds the board.
    candidate.penalty = lookPenalty(looks, level, target.teaching) +
                        target.linkWeight * std::abs(static_cast<int>(level.links.size()) - target.links) +
                        symmetryPenalty(blueprint.symmetry()) + (blueprint.span() >= 6 ? 0.15 : 0);
    return candidate;
}

double LevelGenerator::closeness(const Level& level, const LevelTarget& target) {
    const StrokeCounter strokes(level);
    if (strokes.validStarts().empty()) {
        return kUnfit;
    }
    // One seed for every step of a search, so that two drawings are told apart by how they
    // differ rather than by the luck of their scribbles.
    const double share = strokes.finishShare(kHardeningTries, kHardeningSeed);
    return kShareWeight * std::abs(std::log(std::max(share, kLowestShare) / target.finishShare)) +
           target.linkWeight * std::abs(static_cast<int>(level.links.size()) - target.links);
}

std::vector<int> LevelGenerator::harden(std::size_t figure, const std::vector<int>& links, const LevelTarget& target,
                                        Random& random) const {
    const Blueprint& fill = fills_[figure];
    const FigureCutter& cutter = fillCutters_[figure];
    const std::vector<std::vector<int>>& loops = cutter.spareLoops();
    if (loops.empty()) {
        return links;
    }
    std::vector<char> drawn(fill.links().size(), 0);
    for (const int link : links) {
        drawn[static_cast<std::size_t>(link)] = 1;
    }
    auto drawnLinks = [&] {
        std::vector<int> kept;
        for (std::size_t k = 0; k < drawn.size(); ++k) {
            if (drawn[k]) {
                kept.push_back(static_cast<int>(k));
            }
        }
        return kept;
    };
    double current = closeness(place(fill, links), target);
    for (int step = 0; step < kHardeningSteps; ++step) {
        const std::vector<int>& loop = loops[static_cast<std::size_t>(random.below(static_cast<int>(loops.size())))];
        double score = kUnfit;
        if (cutter.flip(loop, drawn)) {
            const Level level = place(fill, drawnLinks());
            if (LevelAudit::touchProblems(level).empty()) {
                score = closeness(level, target);
            }
        }
        if (score <= current) {
            current = score;
        } else {
            cutter.flip(loop, drawn);
        }
    }
    return drawnLinks();
}

double LevelGenerator::varietyPenalty(const Blueprint& blueprint) const {
    // The same family twice running stands out; so does one family filling a page.
    int family = 0;
    int same = 0;
    for (const Blueprint* earlier : recent_) {
        family += earlier->family() == blueprint.family() ? 1 : 0;
        same += earlier == &blueprint ? 1 : 0;
    }
    const bool twice = !recent_.empty() && recent_.back()->family() == blueprint.family();
    return (twice ? 0.8 : 0.0) + 0.1 * family * family + 0.25 * same;
}

std::vector<std::vector<std::size_t>> LevelGenerator::familiesFor(const LevelTarget& target) const {
    std::map<std::string, std::vector<std::size_t>> byFamily;
    for (std::size_t k = 0; k < blueprints_.size(); ++k) {
        const ShapeSampler& sampler = samplers_[k];
        if (blueprints_[k].span() <= target.maxSpan && sampler.canMake(target.links, target.oddNodes) &&
            (target.minCrossings == 0 || sampler.canCross())) {
            byFamily[blueprints_[k].family()].push_back(k);
        }
    }
    std::vector<std::vector<std::size_t>> families;
    for (auto& [name, members] : byFamily) {
        families.push_back(std::move(members));
    }
    return families;
}

bool LevelGenerator::addCandidate(std::vector<Candidate>& candidates, Candidate candidate) {
    // One graph drawn two ways is one candidate: the calmer drawing.
    const auto same = std::find_if(candidates.begin(), candidates.end(), [&](const Candidate& c) {
        return c.key == candidate.key && GraphForm::same(c.level, candidate.level);
    });
    if (same == candidates.end()) {
        candidates.push_back(std::move(candidate));
        return true;
    }
    if (candidate.penalty < same->penalty) {
        *same = std::move(candidate);
    }
    return false;
}

const FigureTheme* LevelGenerator::themeOf(int index) const {
    if (trialTheme_ != nullptr) {
        return trialTheme_;
    }
    // The last pages are one theme each.
    const int page = index / DifficultyCurve::kPageSize - kFirstThemedPage;
    return page >= 0 && page < static_cast<int>(themes_.size()) ? &themes_[static_cast<std::size_t>(page)] : nullptr;
}

void LevelGenerator::addFigureCandidates(std::vector<Candidate>& candidates, const LevelTarget& wanted,
                                         bool anyTheme) {
    // A figure keeps the crossings its drawing has: they are part of the picture, and they
    // keep the lesson that a crossing is no node alive on the late pages.
    LevelTarget target = wanted;
    target.minCrossings = 0;
    target.maxCrossings = std::max(target.maxCrossings, kMostFigureCrossings);
    const FigureTheme* theme = anyTheme ? nullptr : themeOf(index_);
    // Borrowing takes what the pages before left of their themes, never a later page's.
    const FigureTheme* own = themeOf(index_);
    const Blueprint* firstLater = own != nullptr && own != &themes_.back() ? &(own + 1)->figures.front() : nullptr;
    std::vector<std::size_t> tried;
    for (std::size_t k = 0; k < figures_.size(); ++k) {
        const Blueprint& figure = *figures_[k];
        if (anyTheme && firstLater != nullptr && figures_[k] == firstLater) {
            break;
        }
        if (theme != nullptr) {
            const std::vector<Blueprint>& pool =
                target.breather && !theme->breathers.empty() ? theme->breathers : theme->figures;
            if (!pool.empty() && &figure >= &pool.front() && &figure <= &pool.back()) {
                tried.push_back(k);
            }
        } else if (anyTheme || index_ >= kFirstFigureLevel) {
            tried.push_back(k);
        }
    }
    // Between the themed pages a few figures of any theme are drawn among the patterns.
    while (theme == nullptr && tried.size() > kMixedFigures) {
        tried.erase(tried.begin() + random_.below(static_cast<int>(tried.size())));
    }
    struct Grown {
        double closeness = 0;
        std::size_t figure = 0;
        std::vector<int> links;
    };
    std::vector<Grown> grown;
    for (const std::size_t k : tried) {
        const Blueprint& figure = *figures_[k];
        for (int attempt = 0; attempt < kFigureCuts; ++attempt) {
            // Later pages open the figures further into loops on joints.
            const double openness = kMostOpenness * target.branching * random_.unit();
            const std::optional<std::vector<int>> links = cutters_[k].cut(target.oddNodes, openness, random_);
            if (!links) {
                continue;
            }
            std::optional<Candidate> candidate = makeCandidate(figure, *links, target);
            if (candidate) {
                candidate->pictured = true;
                candidate->penalty += varietyPenalty(figure) - kFigureBonus;
                addCandidate(candidates, std::move(*candidate));
            }
        }
        // The whole picture with lines inside it: harder than any cut of the outline alone.
        for (int attempt = 0; attempt < kFillCuts; ++attempt) {
            const double richness = kMostFillRichness * random_.unit();
            const std::optional<std::vector<int>> links =
                fillCutters_[k].grow(static_cast<int>(figure.links().size()), target.oddNodes, richness, random_);
            if (!links) {
                continue;
            }
            std::optional<Candidate> candidate = makeCandidate(fills_[k], *links, target);
            if (candidate) {
                candidate->pictured = true;
                grown.push_back({closeness(candidate->level, target), k, *links});
                candidate->penalty += varietyPenalty(figure) - kFigureBonus;
                addCandidate(candidates, std::move(*candidate));
            }
        }
    }
    // The search for a harder drawing is dear: only the fills nearest the target take it.
    std::stable_sort(grown.begin(), grown.end(),
                     [](const Grown& a, const Grown& b) { return a.closeness < b.closeness; });
    for (std::size_t g = 0; g < grown.size() && g < kHardened; ++g) {
        const std::size_t k = grown[g].figure;
        std::optional<Candidate> candidate = makeCandidate(fills_[k], harden(k, grown[g].links, target, random_), target);
        if (candidate) {
            candidate->pictured = true;
            candidate->penalty += varietyPenalty(*figures_[k]) - kFigureBonus;
            addCandidate(candidates, std::move(*candidate));
        }
    }
}

std::vector<LevelGenerator::Candidate> LevelGenerator::candidatesFor(const LevelTarget& target) {
    std::vector<Candidate> candidates;
    addFigureCandidates(candidates, target, false);
    // A theme that has run dry on its page borrows from the others before patterns come in.
    if (themeOf(index_) != nullptr && candidates.empty()) {
        addFigureCandidates(candidates, target, true);
    }
    // A themed page's breather is always a figure; its other levels let the hard patterns
    // compete, so a figure is taken wherever one comes near the curve, but no more than a few
    // a page, so that the page pictures its theme and patterns are left for the last pages.
    if (themeOf(index_) != nullptr && !candidates.empty() &&
        (target.breather || trialTheme_ != nullptr || patternsOnPage() >= kMostPatterns)) {
        return candidates;
    }
    // Families first, so that one with many blueprints does not crowd out the rest.
    std::vector<std::vector<std::size_t>> families = familiesFor(target);
    int sinceNew = 0;
    for (int attempt = 0; attempt < kAttempts && (candidates.empty() || sinceNew < kStale) && !families.empty() &&
                          static_cast<int>(candidates.size()) < kEnoughCandidates;) {
        const std::size_t familyIndex = static_cast<std::size_t>(random_.below(static_cast<int>(families.size())));
        std::vector<std::size_t>& family = families[familyIndex];
        const std::size_t member = static_cast<std::size_t>(random_.below(static_cast<int>(family.size())));
        const std::size_t pick = family[member];
        // A blueprint that keeps failing at this kind of level is not asked again for it.
        Record& record = records_[{pick, target.links / kRecordBucket, target.oddNodes, target.maxCrossings > 0}];
        if (record.attempts >= kTrialAttempts && record.successes * kHopelessRatio < record.attempts) {
            family.erase(family.begin() + static_cast<std::ptrdiff_t>(member));
            if (family.empty()) {
                families.erase(families.begin() + static_cast<std::ptrdiff_t>(familyIndex));
            }
            continue;
        }
        ++attempt;
        ++sinceNew;
        ++record.attempts;
        const Blueprint& blueprint = blueprints_[pick];
        // A tree of loops only ever grows by new points, which closing up would refuse.
        const bool tree = random_.chance(target.branching);
        const std::optional<std::vector<int>> links =
            samplers_[pick].sample(target.links, target.oddNodes, target.maxCrossings > 0,
                                   tree ? 0.0 : kMostClosing * random_.unit(), tree ? 1.0 : random_.unit(), random_);
        std::optional<Candidate> candidate;
        if (links) {
            candidate = makeCandidate(blueprint, *links, target);
        }
        if (!candidate) {
            continue;
        }
        ++record.successes;
        candidate->penalty += varietyPenalty(blueprint);
        if (addCandidate(candidates, std::move(*candidate))) {
            sinceNew = 0;
        }
    }
    return candidates;
}

std::vector<LevelGenerator::Candidate> LevelGenerator::firstLevel() const {
    // The first lesson is the same wide triangle whatever the seed: the game's first steps
    // are told and tried on it.
    Candidate candidate;
    candidate.level.nodes = {{240, 378}, {40, 102}, {440, 102}};
    candidate.level.links = {{1, 2}, {1, 3}, {2, 3}};
    candidate.key = GraphForm::summary(candidate.level);
    const auto polygon = std::find_if(blueprints_.begin(), blueprints_.end(),
                                      [](const Blueprint& b) { return b.family() == "polygon"; });
    candidate.blueprint = &*polygon;
    return {candidate};
}

std::optional<LevelGenerator::Candidate> LevelGenerator::lessonAt(int index) const {
    // The levels after the triangle are the lessons drawn by hand, one idea each.
    const int lesson = index + 1 - LessonBook::kFirstLevel;
    if (lesson < 0 || lesson >= static_cast<int>(lessons_.size())) {
        return std::nullopt;
    }
    Candidate candidate = firstLevel().front();
    candidate.level = lessons_[static_cast<std::size_t>(lesson)].level;
    candidate.key = GraphForm::summary(candidate.level);
    return candidate;
}

LevelGenerator::Candidate LevelGenerator::chooseLevel(int index, const LevelTarget& wanted) {
    if (std::optional<Candidate> lesson = lessonAt(index)) {
        index_ = index;
        return std::move(*lesson);
    }
    // Shapes of a kind run out: once every small graph of a size has been a level, or no
    // tree of loops of that size crosses, the level may do without crossings, take a link
    // more (which keeps the page rising) or start at an odd node where it would not.
    LevelTarget target = wanted;
    index_ = index;
    for (int relaxed = 0; relaxed <= kMostRelaxing; ++relaxed) {
        // The breather is drawn smaller than the page's other levels, so that a page does not
        // read as one pattern cut to fit the board.
        drawnSize_ = wanted.breather && index >= DifficultyCurve::kPageSize ? kBreatherSize : kShapeSize;
        std::vector<Candidate> candidates = index == 0 ? firstLevel() : candidatesFor(target);
        // A search that ran dry early gets a second round, so that a level is rarely chosen
        // from a handful.
        if (index > 0 && candidates.size() < kFewCandidates) {
            for (Candidate& more : candidatesFor(target)) {
                addCandidate(candidates, std::move(more));
            }
        }
        if (std::optional<Candidate> chosen = bestOf(candidates, target)) {
            return std::move(*chosen);
        }
        target.minCrossings = 0;
        // A breather whose rewarding figures have all been used takes any figure or shape.
        target.breather = target.breather && relaxed + 1 < kMostRelaxing / 2;
        target.links += relaxed % 2 == 0 ? 1 : 0;
        target.oddNodes = relaxed % 2 == 1 ? 2 - target.oddNodes : target.oddNodes;
    }
    throw std::runtime_error("no shape fits level " + std::to_string(index + 1));
}

std::optional<LevelGenerator::Candidate> LevelGenerator::bestOf(std::vector<Candidate>& candidates,
                                                                const LevelTarget& target) {
    // Measuring the share is the dear part: the calmest shapes go first, and once a shape's
    // looks alone cost more than the best score so far (and the margin of the second steer),
    // none after it can win.
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.penalty < b.penalty; });
    std::vector<std::pair<double, std::size_t>> scored;  // that keep the rules
    double bestScore = 0;
    for (std::size_t k = 0;
         k < candidates.size() && (scored.empty() || candidates[k].penalty < bestScore + kSecondSteerMargin); ++k) {
        Level& level = candidates[k].level;
        const StrokeCounter strokes(level);
        if (strokes.validStarts().empty()) {
            continue;
        }
        const double share = strokes.finishShare(kMeasureTries, random_.next());
        const double miss = std::abs(std::log(std::max(share, kLowestShare) / target.finishShare));
        const double score = candidates[k].penalty + kShareWeight * miss;
        if (!scored.empty() && score >= bestScore + kSecondSteerMargin) {
            continue;
        }
        // The samplers keep the rules by construction; the check is the guarantee.
        level.answer = strokes.strokeFrom(strokes.validStarts().front());
        if (LevelRules::check(level).empty()) {
            bestScore = scored.empty() ? score : std::min(bestScore, score);
            scored.emplace_back(score, k);
        }
    }
    if (scored.empty()) {
        return std::nullopt;
    }
    // The second steer: of the candidates about as near the target for the random player, the
    // one that a player who looks four links ahead finishes least often, so that the late
    // traps come with the random player's curve.
    std::sort(scored.begin(), scored.end());
    std::size_t best = scored.front().second;
    double bestSteered = 0;
    for (std::size_t k = 0; k < scored.size() && k < kSecondSteerCandidates; ++k) {
        if (scored[k].first >= bestScore + kSecondSteerMargin) {
            break;
        }
        const double ahead = StrokeCounter(candidates[scored[k].second].level)
                                 .lookaheadShare(kAheadTries, LevelChecker::kLookahead, kAheadSeed);
        const double steered = scored[k].first + kAheadWeight * ahead;
        if (k == 0 || steered < bestSteered) {
            bestSteered = steered;
            best = scored[k].second;
        }
    }
    return std::move(candidates[best]);
}

bool LevelGenerator::repeatsALevel(const Candidate& candidate) const {
    const auto [from, to] = usedGraphs_.equal_range(candidate.key);
    return std::any_of(from, to, [&](const auto& entry) { return GraphForm::same(entry.second, candidate.level); });
}

int LevelGenerator::patternsOnPage() const {
    const int first = index_ / DifficultyCurve::kPageSize * DifficultyCurve::kPageSize;
    int patterns = 0;
    for (auto it = pictured_.lower_bound(first); it != pictured_.end() && it->first < first + DifficultyCurve::kPageSize;
         ++it) {
        patterns += it->first != index_ && !it->second ? 1 : 0;
    }
    return patterns;
}

void LevelGenerator::remember(int index, const Candidate& chosen) {
    if (index / DifficultyCurve::kPageSize + 1 >= KindRules::kFirstMixedPage) {
        kindRules_.remember(index, DifficultyKinds(chosen.level));
    }
    pictured_[index] = chosen.pictured;
    usedGraphs_.emplace(chosen.key, chosen.level);
    setRules_.remember(index, {&chosen.level, LevelLooks::of(chosen.level), true});
    const Blueprint* blueprint = chosen.blueprint;
    recent_.push_back(blueprint);
    if (recent_.size() > kMemory) {
        recent_.pop_front();
    }
}

LevelGenerator::Page LevelGenerator::makePage(int first, int last, double ceiling, double leastLinks) {
    Page page;
    double planned = 0;  // the planned shares of the levels still to come, the breather aside
    double mean = 0;
    // The links the levels still to come, the breather aside, must bring for the page to have
    // as many a level as the page before, and how many of them there are.
    double linksOwed = leastLinks * (last - first);
    int levelsOwing = 0;
    for (int index = first; index < last; ++index) {
        const LevelTarget target = DifficultyCurve::at(index);
        planned += target.breather ? 0.0 : target.finishShare;
        mean += target.finishShare / (last - first);
        linksOwed -= target.breather ? target.links : 0;
        levelsOwing += target.breather ? 0 : 1;
    }
    // A page aims below the page before it, whatever the plan says.
    const double factor = std::min(1.0, ceiling * kPageFall / mean);
    double owed = planned * factor;  // what their shares must still add up to
    double total = 0;
    for (int index = first; index < last; ++index) {
        LevelTarget target = DifficultyCurve::at(index);
        // Levels that came out easier or harder than planned move the rest of the page the
        // other way, so that the page ends near its planned mean. The breather stays the
        // easier level it is meant to be.
        const double plannedShare = target.finishShare;
        if (target.breather) {
            target.finishShare = plannedShare * factor;
        } else {
            target.finishShare = plannedShare * std::clamp(owed / planned, kLeastCorrection, kMostCorrection);
            planned -= plannedShare;
            target.links = std::max(target.links, static_cast<int>(std::ceil(linksOwed / levelsOwing)));
        }

        Candidate chosen = chooseLevel(index, target);
        // The page keeps its account with the share the checker will report.
        const double share = LevelChecker::finishShare(chosen.level, index);
        owed -= target.breather ? 0.0 : share;
        if (!target.breather) {
            linksOwed -= static_cast<double>(chosen.level.links.size());
            --levelsOwing;
        }
        total += share;
        page.meanLinks += static_cast<double>(chosen.level.links.size());
        remember(index, chosen);
        page.levels.push_back(std::move(chosen.level));
        page.shares.push_back(share);
    }
    page.meanShare = total / (last - first);
    page.meanLinks /= (last - first);
    return page;
}

bool LevelGenerator::easePage(Page& page, int first, std::vector<char>& tried) {
    // The easiest level not tried yet is made again, aiming well below it. A breather keeps
    // its fewer links, so it stays the page's rest even when made harder.
    std::optional<std::size_t> easiest;
    for (std::size_t k = 0; k < page.levels.size(); ++k) {
        if (!tried[k] && (!easiest || page.shares[k] > page.shares[*easiest])) {
            easiest = k;
        }
    }
    if (!easiest) {
        // Every level has had its turn: a new round, since each remake draws new shapes.
        std::fill(tried.begin(), tried.end(), 0);
        return easePage(page, first, tried);
    }
    tried[*easiest] = 1;
    const int index = first + static_cast<int>(*easiest);
    LevelTarget target = DifficultyCurve::at(index);
    target.finishShare = page.shares[*easiest] * kEasing;
    Candidate chosen = chooseLevel(index, target);
    const double share = LevelChecker::finishShare(chosen.level, index);
    // One link fewer is fine; more would let the page's link count slide.
    if (share >= page.shares[*easiest] || chosen.level.links.size() + 1 < page.levels[*easiest].links.size()) {
        return false;
    }
    remember(index, chosen);
    const double count = static_cast<double>(page.levels.size());
    page.meanShare += (share - page.shares[*easiest]) / count;
    page.meanLinks +=
        (static_cast<double>(chosen.level.links.size()) - static_cast<double>(page.levels[*easiest].links.size())) /
        count;
    page.levels[*easiest] = std::move(chosen.level);
    page.shares[*easiest] = share;
    return true;
}

bool LevelGenerator::relink(Page& page, int first, std::vector<char>& tried, double ceiling, double leastLinks,
                            bool more) {
    // The level of fewest links not tried yet is made again with more, or the one of most with
    // fewer, as hard as it was; the breather keeps its fewer links.
    std::optional<std::size_t> pick;
    for (std::size_t k = 0; k + 1 < page.levels.size(); ++k) {
        if (!tried[k] && (!pick || (more ? page.levels[k].links.size() < page.levels[*pick].links.size()
                                         : page.levels[k].links.size() > page.levels[*pick].links.size()))) {
            pick = k;
        }
    }
    if (!pick) {
        std::fill(tried.begin(), tried.end(), 0);
        return false;
    }
    tried[*pick] = 1;
    const int index = first + static_cast<int>(*pick);
    const int links = static_cast<int>(page.levels[*pick].links.size());
    LevelTarget target = DifficultyCurve::at(index);
    target.links = links + (more ? kRelinking : -kRelinking);
    target.finishShare = page.shares[*pick];
    Candidate chosen = chooseLevel(index, target);
    const double share = LevelChecker::finishShare(chosen.level, index);
    const double count = static_cast<double>(page.levels.size());
    const double meanShare = page.meanShare + (share - page.shares[*pick]) / count;
    const int newLinks = static_cast<int>(chosen.level.links.size());
    const double meanLinks = page.meanLinks + (newLinks - links) / count;
    if ((more ? newLinks <= links : newLinks >= links) || meanShare >= ceiling || meanLinks < leastLinks) {
        return false;
    }
    remember(index, chosen);
    page.meanShare = meanShare;
    page.meanLinks = meanLinks;
    page.levels[*pick] = std::move(chosen.level);
    page.shares[*pick] = share;
    return true;
}

bool LevelGenerator::mixPage(Page& page, int first, std::vector<char>& tried, double ceiling, double leastLinks) {
    // The levels are made again in turn, each as hard as it was, until one brings a kind of
    // trap or of hardness the page lacks.
    std::optional<std::size_t> next;
    for (std::size_t k = 0; k < page.levels.size() && !next; ++k) {
        next = tried[k] ? std::nullopt : std::optional<std::size_t>(k);
    }
    if (!next) {
        std::fill(tried.begin(), tried.end(), 0);
        return false;
    }
    tried[*next] = 1;
    const int index = first + static_cast<int>(*next);
    LevelTarget target = DifficultyCurve::at(index);
    target.finishShare = page.shares[*next];
    Candidate chosen = chooseLevel(index, target);
    const double share = LevelChecker::finishShare(chosen.level, index);
    const double count = static_cast<double>(page.levels.size());
    const double meanShare = page.meanShare + (share - page.shares[*next]) / count;
    const double meanLinks =
        page.meanLinks +
        (static_cast<double>(chosen.level.links.size()) - static_cast<double>(page.levels[*next].links.size())) / count;
    KindRules trial = kindRules_;
    trial.remember(index, DifficultyKinds(chosen.level));
    if (trial.missing(first) >= kindRules_.missing(first) || meanShare >= ceiling || meanLinks < leastLinks) {
        return false;
    }
    remember(index, chosen);
    page.meanShare = meanShare;
    page.meanLinks = meanLinks;
    page.levels[*next] = std::move(chosen.level);
    page.shares[*next] = share;
    return true;
}

LevelGenerator::Page LevelGenerator::makeWholePage(int first, int last, double previousShare, double previousLinks,
                                                   int& faults) {
    Page page = makePage(first, last, previousShare, previousLinks);
    // A page that came out no harder than the one before has its easiest levels made again,
    // round after round if need be, one with fewer links a level its smallest, and one short
    // of a kind of trap or hardness its levels in turn.
    std::vector<char> easeTried(page.levels.size(), 0);
    std::vector<char> linkTried(page.levels.size(), 0);
    std::vector<char> mixTried(page.levels.size(), 0);
    // The last page has a ceiling of its own. Both aims keep a margin, since remade levels
    // change the page's mean by a little each.
    const bool lastPage = last == DifficultyCurve::kPageSize * DifficultyCurve::kPages;
    const double ceiling =
        kMargin * (lastPage ? std::min(previousShare, LevelChecker::kLastPageFinish) : previousShare);
    double plannedLinks = 0;
    for (int index = first; index < last; ++index) {
        plannedLinks += DifficultyCurve::at(index).links / static_cast<double>(last - first);
    }
    int trims = 0;
    for (int tries = 0; first > 0 && tries < kEasingTries; ++tries) {
        if (page.meanShare >= ceiling) {
            easePage(page, first, easeTried);
        } else if (page.meanLinks < previousLinks) {
            relink(page, first, linkTried, ceiling, 0, true);
        } else if (page.meanLinks > plannedLinks + kLinkSlack && trims < kMostTrims) {
            // A page far above its planned links leaves the next theme too much to match.
            ++trims;
            relink(page, first, linkTried, ceiling, previousLinks, false);
        } else if (kindRules_.missing(first) > 0) {
            mixPage(page, first, mixTried, ceiling, previousLinks);
        } else {
            break;
        }
    }
    faults = first == 0 ? 0
                        : (page.meanShare >= ceiling ? 1 : 0) + (page.meanLinks < previousLinks ? 1 : 0) +
                              kindRules_.missing(first);
    return page;
}

std::vector<Level> LevelGenerator::generate(int count) {
    std::vector<Level> levels;
    double previousShare = 1.0;
    double previousLinks = 0;
    for (int first = 0; first < count; first += DifficultyCurve::kPageSize) {
        if (first == kFirstThemedPage * DifficultyCurve::kPageSize) {
            orderThemes();
        }
        const int last = std::min(first + DifficultyCurve::kPageSize, count);
        // A page whose levels, made again, still break the curve or the mix is made afresh
        // from what the set held before it, and the best of the tries is kept.
        const Memory before = memory();
        std::optional<Page> best;
        std::optional<Memory> bestMemory;
        int bestFaults = 0;
        for (int attempt = 0; attempt < kPageAttempts; ++attempt) {
            if (attempt > 0) {
                recall(before);
            }
            int faults = 0;
            Page page = makeWholePage(first, last, previousShare, previousLinks, faults);
            const bool better = !best || faults < bestFaults;
            if (better) {
                best = std::move(page);
                bestFaults = faults;
            }
            if (bestFaults == 0) {
                break;
            }
            if (better) {
                bestMemory = memory();
            }
            if (attempt + 1 == kPageAttempts && !better) {
                recall(*bestMemory);
            }
        }
        previousShare = best->meanShare;
        previousLinks = best->meanLinks;
        for (Level& level : best->levels) {
            levels.push_back(std::move(level));
        }
    }
    return levels;
}

}  // namespace levelgen

#include "LevelGenerator.h"

#include "BlueprintLibrary.h"
#include "GraphForm.h"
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
constexpr double kShareWeight = 5.0;  // per factor e between a shape's share and the target
constexpr double kLowestShare = 0.002;
constexpr double kLeastCorrection = 0.5;
constexpr double kMostCorrection = 2.0;
constexpr std::size_t kMemory = 10;  // levels looked back on for variety
constexpr int kEasingTries = 40;
// How far below the page before a page aims. A level is made again only when the checker's
// few thousand scribbles say it got harder, which flatters the page a little; a wide margin
// keeps the fall when many more scribbles are drawn.
constexpr double kMargin = 0.92;
// The last page's ceiling is read from a few thousand scribbles a level; aiming well below
// it keeps the page under it however many more are drawn.
constexpr double kLastPageMargin = 0.8;
constexpr double kEasing = 0.6;     // the target of a level made again, against its share
constexpr double kPageFall = 0.95;  // the most a page's mean share may reach of the page before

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

LevelGenerator::LevelGenerator(std::uint64_t seed) : random_(seed), blueprints_(BlueprintLibrary::build()) {
    const Spacing calm{LevelRules::kMinNodeDistance, kCalmClearance, kCalmAngle};
    samplers_.reserve(blueprints_.size());
    for (const Blueprint& blueprint : blueprints_) {
        const Box box = boxAround(blueprint.points());
        samplers_.emplace_back(blueprint, kShapeSize / std::max(box.width(), box.height()), calm);
    }
}

std::optional<LevelGenerator::Candidate> LevelGenerator::makeCandidate(const Blueprint& blueprint,
                                                                       const std::vector<int>& links,
                                                                       const LevelTarget& target) const {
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
    const double scale = kShapeSize / std::max(box.width(), box.height());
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
    Candidate candidate;
    candidate.blueprint = &blueprint;
    Level& level = candidate.level;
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

    const LevelLooks looks = LevelLooks::of(level);
    if (looks.crossings < target.minCrossings || looks.crossings > target.maxCrossings ||
        (looks.crossings > 0 && looks.minCrossingAngle < kCalmCrossingAngle)) {
        return std::nullopt;
    }
    // Renumbered, moved, turned or mirrored, a graph is still the one the player has drawn.
    candidate.key = GraphForm::summary(level);
    if (repeatsALevel(candidate)) {
        return std::nullopt;
    }
    // A link off the target shifts the page's mean; the largest lattice crowds the board.
    candidate.penalty = lookPenalty(looks, level, target.teaching) +
                        0.6 * std::abs(static_cast<int>(level.links.size()) - target.links) +
                        symmetryPenalty(blueprint.symmetry()) + (blueprint.span() >= 6 ? 0.15 : 0);
    return candidate;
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

std::vector<LevelGenerator::Candidate> LevelGenerator::candidatesFor(const LevelTarget& target) {
    std::vector<Candidate> candidates;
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

LevelGenerator::Candidate LevelGenerator::chooseLevel(int index, const LevelTarget& wanted) {
    // Shapes of a kind run out: once every small graph of a size has been a level, or no
    // tree of loops of that size crosses, the level may do without crossings, take a link
    // more (which keeps the page rising) or start at an odd node where it would not.
    LevelTarget target = wanted;
    std::vector<Candidate> candidates = index == 0 ? firstLevel() : candidatesFor(target);
    for (int relaxed = 0; candidates.empty() && relaxed < kMostRelaxing; ++relaxed) {
        target.minCrossings = 0;
        target.links += relaxed % 2 == 0 ? 1 : 0;
        target.oddNodes = relaxed % 2 == 1 ? 2 - target.oddNodes : target.oddNodes;
        candidates = candidatesFor(target);
    }
    // A search that ran dry early gets a second round, so that a level is rarely chosen
    // from a handful.
    if (candidates.size() < kFewCandidates) {
        for (Candidate& more : candidatesFor(target)) {
            addCandidate(candidates, std::move(more));
        }
    }
    // Measuring the share is the dear part: the calmest shapes go first, and once a shape's
    // looks alone cost more than the best score so far, none after it can win.
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.penalty < b.penalty; });
    std::optional<std::size_t> best;
    double bestScore = 0;
    for (std::size_t k = 0; k < candidates.size() && (!best || candidates[k].penalty < bestScore); ++k) {
        Level& level = candidates[k].level;
        const StrokeCounter strokes(level);
        if (strokes.validStarts().empty()) {
            continue;
        }
        const double share = strokes.finishShare(kMeasureTries, random_.next());
        const double miss = std::abs(std::log(std::max(share, kLowestShare) / target.finishShare));
        const double score = candidates[k].penalty + kShareWeight * miss;
        if (best && score >= bestScore) {
            continue;
        }
        // The samplers keep the rules by construction; the check is the guarantee.
        level.answer = strokes.strokeFrom(strokes.validStarts().front());
        if (LevelRules::check(level).empty()) {
            bestScore = score;
            best = k;
        }
    }
    if (!best) {
        throw std::runtime_error("no shape fits level " + std::to_string(index + 1));
    }
    return std::move(candidates[*best]);
}

bool LevelGenerator::repeatsALevel(const Candidate& candidate) const {
    const auto [from, to] = usedGraphs_.equal_range(candidate.key);
    return std::any_of(from, to, [&](const auto& entry) { return GraphForm::same(entry.second, candidate.level); });
}

void LevelGenerator::remember(const Candidate& chosen) {
    usedGraphs_.emplace(chosen.key, chosen.level);
    const Blueprint* blueprint = chosen.blueprint;
    recent_.push_back(blueprint);
    if (recent_.size() > kMemory) {
        recent_.pop_front();
    }
}

LevelGenerator::Page LevelGenerator::makePage(int first, int last, double ceiling) {
    Page page;
    double planned = 0;  // the planned shares of the levels still to come, the breather aside
    double mean = 0;
    for (int index = first; index < last; ++index) {
        const LevelTarget target = DifficultyCurve::at(index);
        planned += target.breather ? 0.0 : target.finishShare;
        mean += target.finishShare / (last - first);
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
        }

        Candidate chosen = chooseLevel(index, target);
        // The page keeps its account with the share the checker will report.
        const double share = LevelChecker::finishShare(chosen.level, index);
        owed -= target.breather ? 0.0 : share;
        total += share;
        page.meanLinks += static_cast<double>(chosen.level.links.size());
        remember(chosen);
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
    remember(chosen);
    const double count = static_cast<double>(page.levels.size());
    page.meanShare += (share - page.shares[*easiest]) / count;
    page.meanLinks +=
        (static_cast<double>(chosen.level.links.size()) - static_cast<double>(page.levels[*easiest].links.size())) /
        count;
    page.levels[*easiest] = std::move(chosen.level);
    page.shares[*easiest] = share;
    return true;
}

std::vector<Level> LevelGenerator::generate(int count) {
    std::vector<Level> levels;
    double previousShare = 1.0;
    for (int first = 0; first < count; first += DifficultyCurve::kPageSize) {
        const int last = std::min(first + DifficultyCurve::kPageSize, count);
        Page page = makePage(first, last, previousShare);
        // A page that came out no harder than the one before has its easiest levels made
        // again, round after round if need be.
        std::vector<char> tried(page.levels.size(), 0);
        // The last page has a ceiling of its own. Both aims keep a margin, since remade
        // levels change the page's mean by a little each; the last page's is wider.
        const bool lastPage = last == DifficultyCurve::kPageSize * DifficultyCurve::kPages;
        const double ceiling = lastPage ? kLastPageMargin * std::min(previousShare, LevelChecker::kLastPageFinish)
                                        : kMargin * previousShare;
        for (int tries = 0; first > 0 && page.meanShare >= ceiling && tries < kEasingTries; ++tries) {
            easePage(page, first, tried);
        }
        previousShare = page.meanShare;
        for (Level& level : page.levels) {
            levels.push_back(std::move(level));
        }
    }
    return levels;
}

}  // namespace levelgen

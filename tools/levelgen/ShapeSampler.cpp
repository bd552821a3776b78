/*
 * Prepares symmetric sets of links from a blueprint once, at construction, then grows random
 * shapes from them as often as it is asked. Conflicts between links are found first, because the
 * searches for loops and for starting pieces throw out sets that hold two conflicting links. Each
 * sample then clears the working state, toggles one starting set and keeps toggling loops that
 * touch the drawn points until the link count is near its target. Every loop is even at every
 * point, so toggling keeps the odd points of the start. The working state belongs to the object,
 * so two samples must not run on it at once.
 */
#include "ShapeSampler.h"

#include "TouchRules.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>

namespace levelgen {

namespace {

// Longest single cycle searched for, in links. A loop made from the images of such a cycle can
// have more.
constexpr int kMaxLoopLength = 8;
// Looked at only between two lengths, so the last length searched may carry the total well past
// this.
constexpr std::size_t kEnoughLoops = 300;
// Neighbours looked at for one cycle length, shared by all its starting points.
constexpr int kLoopSearchSteps = 200000;
// Tries at adding a loop in one sample; a refused try uses up a step too.
constexpr int kGrowSteps = 100;

}  // namespace

// Keeps a reference to the blueprint, which therefore has to outlive the sampler.
ShapeSampler::ShapeSampler(const Blueprint& blueprint, double scale, const Spacing& spacing) : blueprint_(blueprint) {
    // A LinkSet has a fixed number of bits, one per link. Exactly kMaxLinks links still fit, since
    // indices start at 0; one more would make bitset::set throw for the last link.
    if (blueprint.links().size() > kMaxLinks) {
        throw std::logic_error("blueprint " + blueprint.name() + " has too many links");
    }
    // The conflict sets must be filled before the two searches, as both ask clean() about what
    // they find.
    findConflicts(scale, spacing);
    findLoops();
    findTwoOddPieces();
    // Marks each link once however many loops or starters hold it, so the count is a ceiling on
    // the links a shape can have, which canMake uses.
    std::vector<char> usable(blueprint.links().size(), 0);
    for (const std::vector<Move>* moves : {&loops_, &starters_}) {
        for (const Move& move : *moves) {
            for (const int link : move) {
                usable[static_cast<std::size_t>(link)] = 1;
            }
        }
    }
    usableLinks_ = static_cast<int>(std::count(usable.begin(), usable.end(), 1));
}

// Compares each pair of links once, in level units, and records the answer for both links, so that
// later tests are bit operations and need no geometry. No link conflicts with itself, which lets
// clean() and fits() test a link against a set that contains it.
void ShapeSampler::findConflicts(double scale, const Spacing& spacing) {
    const std::vector<Point>& points = blueprint_.points();
    const auto& links = blueprint_.links();
    auto at = [&](int point) {
        const Point p = points[static_cast<std::size_t>(point)];
        return Point{p.x * scale, p.y * scale};
    };
    // Two links clash when they meet too sharply, run along each other, or when an end of
    // one comes too close to the other link or to an end of the other.
    auto clash = [&](const std::pair<int, int>& p, const std::pair<int, int>& q) {
        for (const int a : {p.first, p.second}) {
            for (const int b : {q.first, q.second}) {
                if (a == b) {
                    // The two links share this point. The angle is measured between their far ends
                    // as seen from it.
                    const int pOther = a == p.first ? p.second : p.first;
                    const int qOther = b == q.first ? q.second : q.first;
                    if (angleAt(at(a), at(pOther), at(qOther)) < spacing.minAngle) {
                        return true;
                    }
                    // A finger tracing one of them strays into the far end of the other.
                    if (TouchRules::spare(at(qOther), at(p.first), at(p.second)) < TouchRules::kStray ||
                        TouchRules::spare(at(pOther), at(q.first), at(q.second)) < TouchRules::kStray) {
                        return true;
                    }
                } else if (distance(at(a), at(b)) < spacing.minDistance) {
                    // Tested for different points only: a shared one lies at distance 0 from
                    // itself and would make any two neighbouring links clash.
                    return true;
                }
            }
        }
        for (const int a : {p.first, p.second}) {
            // A point that ends both links lies on the other link, at distance 0, so it has to be
            // left out of the clearance test.
            if (a != q.first && a != q.second &&
                distanceToSegment(at(a), at(q.first), at(q.second)) < spacing.minClearance) {
                return true;
            }
        }
        for (const int b : {q.first, q.second}) {
            if (b != p.first && b != p.second &&
                distanceToSegment(at(b), at(p.first), at(p.second)) < spacing.minClearance) {
                return true;
            }
        }
        return segmentsOverlap(at(p.first), at(p.second), at(q.first), at(q.second));
    };
    conflictSets_.assign(links.size(), {});
    crossingSets_.assign(links.size(), {});
    for (std::size_t i = 0; i < links.size(); ++i) {
        for (std::size_t j = i + 1; j < links.size(); ++j) {
            if (clash(links[i], links[j])) {
                // A clashing pair is not entered as a crossing as well. The crossing sets and
                // canCross_ thus speak only of pairs that may be drawn together.
                conflictSets_[i].set(j);
                conflictSets_[j].set(i);
            } else if (segmentsCross(at(links[i].first), at(links[i].second), at(links[j].first),
                                     at(links[j].second))) {
                crossingSets_[i].set(j);
                crossingSets_[j].set(i);
                canCross_ = true;
            }
        }
    }
}

// Whether no two links of the move conflict. Crossings are left to fits(), since they depend on
// what the sample allows.
bool ShapeSampler::clean(const Move& move) const {
    const LinkSet links = setOf(move);
    return std::none_of(move.begin(), move.end(),
                        [&](int link) { return (conflictSets_[static_cast<std::size_t>(link)] & links).any(); });
}

ShapeSampler::LinkSet ShapeSampler::setOf(const Move& move) {
    LinkSet set;
    for (const int link : move) {
        set.set(static_cast<std::size_t>(link));
    }
    return set;
}

// The set of links together with all its symmetric images, where links met an even number
// of times cancel out, as drawing over a line twice would erase it. The images are added
// to `seen`.
ShapeSampler::Move ShapeSampler::orbitOfSet(const Move& links, std::unordered_set<LinkSet>& seen) const {
    // Grows while it is walked: each new image is itself mapped by every symmetry, so the images
    // of images are reached too. The search ends because a set met before is not added again.
    std::vector<Move> images{links};
    std::vector<LinkSet> sets{setOf(links)};
    LinkSet result = sets.front();
    for (std::size_t k = 0; k < images.size(); ++k) {
        for (const std::vector<int>& image : blueprint_.linkImages()) {
            Move next;
            for (const int link : images[k]) {
                next.push_back(image[static_cast<std::size_t>(link)]);
            }
            const LinkSet set = setOf(next);
            // Each distinct image counts once in the sum. A cycle that a symmetry maps onto itself
            // would otherwise cancel itself out.
            if (std::find(sets.begin(), sets.end(), set) == sets.end()) {
                sets.push_back(set);
                // Exclusive or drops links that two images share: two triangles with one common
                // link give 3 + 3 - 2 = 4 links, the outline of both. If everything cancels the
                // orbit is empty, and addMove turns it away.
                result ^= set;
                images.push_back(std::move(next));
            }
        }
    }
    seen.insert(sets.begin(), sets.end());
    Move orbit;
    for (std::size_t k = 0; k < blueprint_.links().size(); ++k) {
        if (result.test(k)) {
            orbit.push_back(static_cast<int>(k));
        }
    }
    return orbit;
}

// Keeps the first move of each link set and drops empty ones. With no empty move in a list, a
// sample's first toggle always draws something.
void ShapeSampler::addMove(std::vector<Move>& moves, std::unordered_set<LinkSet>& seen, Move move) {
    if (!move.empty() && seen.insert(setOf(move)).second) {
        moves.push_back(std::move(move));
    }
}

// Joins the two ends of each link, then gathers the points by root. Points the move does not touch
// are left out, as each would otherwise count as a piece of its own.
std::vector<std::vector<int>> ShapeSampler::piecesOf(const Move& move) const {
    const auto& links = blueprint_.links();
    const std::size_t pointCount = blueprint_.points().size();
    Pieces joined(pointCount);
    std::vector<char> onMove(pointCount, 0);
    for (const int link : move) {
        const auto& [a, b] = links[static_cast<std::size_t>(link)];
        onMove[static_cast<std::size_t>(a)] = 1;
        onMove[static_cast<std::size_t>(b)] = 1;
        joined.join(a, b);
    }
    std::vector<std::vector<int>> pieces;
    std::vector<int> pieceOfRoot(pointCount, -1);
    for (std::size_t k = 0; k < pointCount; ++k) {
        if (!onMove[k]) {
            continue;
        }
        // Roots are arbitrary point numbers, so they are mapped to piece numbers 0, 1, 2 and so
        // on, in the order of each piece's lowest point.
        int& piece = pieceOfRoot[static_cast<std::size_t>(joined.root(static_cast<int>(k)))];
        if (piece < 0) {
            piece = static_cast<int>(pieces.size());
            pieces.emplace_back();
        }
        pieces[static_cast<std::size_t>(piece)].push_back(static_cast<int>(k));
    }
    return pieces;
}

// Toggling a link changes the degree of both its ends by one, so a point changes parity exactly
// when an odd number of the move's links end there.
std::vector<int> ShapeSampler::flipped(const Move& move) const {
    std::vector<int> count(blueprint_.points().size(), 0);
    for (const int link : move) {
        ++count[static_cast<std::size_t>(blueprint_.links()[static_cast<std::size_t>(link)].first)];
        ++count[static_cast<std::size_t>(blueprint_.links()[static_cast<std::size_t>(link)].second)];
    }
    std::vector<int> odd;
    for (std::size_t k = 0; k < count.size(); ++k) {
        if (count[k] % 2 == 1) {
            odd.push_back(static_cast<int>(k));
        }
    }
    return odd;
}

void ShapeSampler::findLoops() {
    const auto& links = blueprint_.links();
    const std::size_t pointCount = blueprint_.points().size();
    std::vector<std::vector<std::pair<int, int>>> around(pointCount);  // (neighbour, link)
    for (std::size_t k = 0; k < links.size(); ++k) {
        around[static_cast<std::size_t>(links[k].first)].push_back({links[k].second, static_cast<int>(k)});
        around[static_cast<std::size_t>(links[k].second)].push_back({links[k].first, static_cast<int>(k)});
    }
    // Simple cycles, shortest first, each found once from its lowest point. Longer ones
    // only while there are few: a length whose search runs too long is dropped whole, so
    // that no corner of a big lattice gets more loops than another.
    std::set<Move> cycles;
    std::vector<int> path;
    std::vector<int> pathLinks;
    std::vector<char> onPath(pointCount, 0);
    // Starts at 3, as a cycle of distinct points needs that many links. The size test sits between
    // lengths, so a length is either searched for every start or not at all.
    for (int length = 3; length <= kMaxLoopLength && cycles.size() < kEnoughLoops; ++length) {
        std::set<Move> found;
        int budget = kLoopSearchSteps;
        auto walk = [&](auto& self, int start, int node) -> void {
            for (const auto& [next, link] : around[static_cast<std::size_t>(node)]) {
                if (--budget < 0) {
                    return;
                }
                // The cycle closes. Each one is walked in both directions from its lowest point,
                // and only the direction whose second point is below its last is kept: of 0-2-5
                // and 0-5-2 the first passes, as 2 < 5.
                if (next == start && static_cast<int>(path.size()) == length && path[1] < node) {
                    Move cycle = pathLinks;
                    cycle.push_back(link);
                    // Sorted links make the cycle independent of the order of the walk, so the set
                    // can recognise it.
                    std::sort(cycle.begin(), cycle.end());
                    found.insert(cycle);
                } else if (next > start && !onPath[static_cast<std::size_t>(next)] &&
                           static_cast<int>(path.size()) < length) {
                    // Only points above the start are entered, which makes the start the lowest
                    // point of the cycle. The marks are taken back after the call, so other
                    // branches can use the point.
                    onPath[static_cast<std::size_t>(next)] = 1;
                    path.push_back(next);
                    pathLinks.push_back(link);
                    self(self, start, next);
                    path.pop_back();
                    pathLinks.pop_back();
                    onPath[static_cast<std::size_t>(next)] = 0;
                }
            }
        };
        for (int start = 0; start < static_cast<int>(pointCount) && budget >= 0; ++start) {
            path.assign(1, start);
            pathLinks.clear();
            onPath[static_cast<std::size_t>(start)] = 1;
            walk(walk, start, start);
            onPath[static_cast<std::size_t>(start)] = 0;
        }
        // The points not yet started from would be missing from this length, so its finds are
        // thrown away and the shorter cycles stand.
        if (budget < 0) {
            break;
        }
        cycles.insert(found.begin(), found.end());
    }
    // A cycle that is the image of one met before gives the same loop again.
    std::unordered_set<LinkSet> images;
    // Two sets with different contents: `images` holds the single cycles already covered by some
    // orbit, `seen` the finished sums, since different orbits can add up to the same links.
    std::unordered_set<LinkSet> seen;
    for (const Move& cycle : cycles) {
        if (clean(cycle) && images.count(setOf(cycle)) == 0) {
            Move loop = orbitOfSet(cycle, images);
            // Tested again after the sum, because a cycle without conflicts may still clash with
            // one of its own images.
            if (clean(loop)) {
                addMove(loops_, seen, std::move(loop));
            }
        }
    }
    // An index from each point to the loops through it, so that growing can pick a loop that
    // touches the shape. A point lies in one piece of a loop, so it lists that loop once.
    loopsAt_.assign(pointCount, {});
    loopPieces_.clear();
    smallestLoop_ = 0;
    for (std::size_t m = 0; m < loops_.size(); ++m) {
        loopPieces_.push_back(piecesOf(loops_[m]));
        for (const std::vector<int>& piece : loopPieces_.back()) {
            for (const int point : piece) {
                loopsAt_[static_cast<std::size_t>(point)].push_back(static_cast<int>(m));
            }
        }
        const int size = static_cast<int>(loops_[m].size());
        smallestLoop_ = smallestLoop_ == 0 ? size : std::min(smallestLoop_, size);
        // Loops in one piece are kept apart as the starts for shapes that grow purely by
        // branching.
        if (loopPieces_.back().size() == 1) {
            wholeLoops_.push_back(loops_[m]);
        }
    }
}

void ShapeSampler::findTwoOddPieces() {
    // An orbit of links, or two orbits together, in one piece that leaves exactly two
    // points odd.
    const std::vector<std::vector<int>>& orbits = blueprint_.orbits();
    std::unordered_set<LinkSet> seen;
    auto consider = [&](Move move) {
        // Counting the odd points comes first, as it is cheap and turns away many candidates
        // before the links are joined into pieces.
        if (flipped(move).size() == 2 && clean(move) && piecesOf(move).size() == 1) {
            addMove(starters_, seen, std::move(move));
        }
    };
    for (std::size_t i = 0; i < orbits.size(); ++i) {
        consider(orbits[i]);
        for (std::size_t j = i + 1; j < orbits.size(); ++j) {
            Move both = orbits[i];
            both.insert(both.end(), orbits[j].begin(), orbits[j].end());
            // The two orbits are merged in link order, as a Move promises increasing indices.
            std::sort(both.begin(), both.end());
            consider(std::move(both));
        }
    }
    smallestStarter_ = 0;
    for (const Move& starter : starters_) {
        const int size = static_cast<int>(starter.size());
        smallestStarter_ = smallestStarter_ == 0 ? size : std::min(smallestStarter_, size);
    }
}

// Weeds out requests that cannot succeed, allowing the same one link of tolerance as sample(). For
// 12 links the smallest start may have up to 13 and at least 11 links must be usable. Without
// loops a starter cannot grow, so one of them must then be near the target by itself. A yes is no
// promise, as a sample can still give up.
bool ShapeSampler::canMake(int links, int oddPoints) const {
    const int smallest = oddPoints == 0 ? smallestLoop_ : smallestStarter_;
    return smallest > 0 && smallest <= links + 1 && usableLinks_ >= links - 1 &&
           (oddPoints == 0 || !loops_.empty() || smallest >= links - 1);
}

// Flips each link of the move and keeps the list, the set, the degrees and the link count in step.
// Doing the same move twice restores them all, except perhaps the order of the list.
void ShapeSampler::toggle(const Move& move) {
    for (const int link : move) {
        char& chosen = chosen_[static_cast<std::size_t>(link)];
        chosenSet_.flip(static_cast<std::size_t>(link));
        const int change = chosen ? -1 : 1;
        chosen = !chosen;
        if (chosen) {
            placeInList_[static_cast<std::size_t>(link)] = static_cast<int>(chosenList_.size());
            chosenList_.push_back(link);
        } else {
            const int place = placeInList_[static_cast<std::size_t>(link)];
            // Removes from the middle without shifting: the last link moves into the gap and its
            // place is noted. Taking 4 out of 4, 7, 9 leaves 9, 7. If the link is itself the last,
            // it is written over itself and then dropped.
            chosenList_[static_cast<std::size_t>(place)] = chosenList_.back();
            placeInList_[static_cast<std::size_t>(chosenList_.back())] = place;
            chosenList_.pop_back();
        }
        const auto& [a, b] = blueprint_.links()[static_cast<std::size_t>(link)];
        degree_[static_cast<std::size_t>(a)] += change;
        degree_[static_cast<std::size_t>(b)] += change;
        linkCount_ += change;
    }
}

// Judges the shape as it would be after the move, so a move may take out a link and put in one
// that conflicts with it. Only the links it brings in are tested, since those already drawn passed
// against each other earlier.
bool ShapeSampler::fits(const Move& move, bool crossings) const {
    // The links the shape holds once the move is made: those it keeps and those it gains.
    const LinkSet held = chosenSet_ ^ setOf(move);
    for (const int link : move) {
        const std::size_t k = static_cast<std::size_t>(link);
        if (held.test(k) && ((conflictSets_[k] & held).any() || (!crossings && (crossingSets_[k] & held).any()))) {
            return false;
        }
    }
    return true;
}

bool ShapeSampler::staysWhole(int loop, bool removes) const {
    if (removes) {
        return parts() == 1;
    }
    for (const std::vector<int>& piece : loopPieces_[static_cast<std::size_t>(loop)]) {
        if (std::none_of(piece.begin(), piece.end(),
                         [this](int point) { return degree_[static_cast<std::size_t>(point)] > 0; })) {
            return false;
        }
    }
    return true;
}

// Must be asked before the loop is toggled, as afterwards all its new points have links. The
// caller checks separately that no link is shared.
bool ShapeSampler::hangsByOnePoint(int loop) const {
    for (const std::vector<int>& piece : loopPieces_[static_cast<std::size_t>(loop)]) {
        if (std::count_if(piece.begin(), piece.end(),
                          [this](int point) { return degree_[static_cast<std::size_t>(point)] > 0; }) != 1) {
            return false;
        }
    }
    return true;
}

// Counts the connected parts by counting roots among the points that have links. Points without
// links are roots as well, hence the degree test. An empty shape has 0 parts.
int ShapeSampler::parts() const {
    pieces_.reset(degree_.size());
    const auto& links = blueprint_.links();
    for (const int link : chosenList_) {
        const auto& [a, b] = links[static_cast<std::size_t>(link)];
        pieces_.join(a, b);
    }
    int count = 0;
    for (std::size_t k = 0; k < degree_.size(); ++k) {
        count += degree_[k] > 0 && pieces_.root(static_cast<int>(k)) == static_cast<int>(k) ? 1 : 0;
    }
    return count;
}

std::optional<std::vector<int>> ShapeSampler::sample(int targetLinks, int oddPoints, bool crossings, double closing,
                                                     double branching, Random& random) {
    const auto& links = blueprint_.links();
    chosen_.assign(links.size(), 0);
    chosenSet_.reset();
    chosenList_.clear();
    placeInList_.assign(links.size(), 0);
    degree_.assign(blueprint_.points().size(), 0);
    linkCount_ = 0;
    // Needs a list that is not empty, since Random::below takes a positive bound.
    auto pick = [&random](const auto& from) {
        return from[static_cast<std::size_t>(random.below(static_cast<int>(from.size())))];
    };

    // A tree of loops must start from a loop in one piece: pieces apart could only be
    // joined by a loop that hangs on both.
    const bool tree = branching >= 1;
    const std::vector<Move>& firsts = oddPoints != 0 ? starters_ : tree ? wholeLoops_ : loops_;
    if (firsts.empty()) {
        return std::nullopt;
    }
    const Move& first = pick(firsts);
    // Starting sets hold no conflicts, so against an empty shape this can fail only over
    // crossings.
    if (!fits(first, crossings)) {
        return std::nullopt;
    }
    toggle(first);

    std::vector<int> drawn;
    bool changed = true;
    for (int step = 0; step < kGrowSteps; ++step) {
        // The first half of the steps holds out for the exact count; after that one link more or
        // less is accepted.
        const int miss = std::abs(linkCount_ - targetLinks);
        if (miss == 0 || (miss == 1 && step >= kGrowSteps / 2)) {
            break;
        }
        // The points are gathered again only after the shape changed, so refused tries cost
        // little. The list is never empty, as no accepted move removes the last link.
        if (changed) {
            drawn.clear();
            for (std::size_t k = 0; k < degree_.size(); ++k) {
                if (degree_[k] > 0) {
                    drawn.push_back(static_cast<int>(k));
                }
            }
            changed = false;
        }
        const std::vector<int>& here = loopsAt_[static_cast<std::size_t>(pick(drawn))];
        if (here.empty()) {
            continue;
        }
        const int loop = pick(here);
        const Move& move = loops_[static_cast<std::size_t>(loop)];
        int added = 0;
        int fresh = 0;  // points the move would bring in
        bool removes = false;
        // Works out the net change before anything is touched: a loop of 6 links with 2 already
        // drawn adds 4 and removes 2, so 2 in all. Any drawn link in the loop would be erased,
        // which is what `removes` records. `fresh` counts a new point once for each link ending
        // there, but only whether it is 0 matters.
        for (const int link : move) {
            removes = removes || chosen_[static_cast<std::size_t>(link)];
            added += chosen_[static_cast<std::size_t>(link)] ? -1 : 1;
            const auto& [a, b] = links[static_cast<std::size_t>(link)];
            fresh += (degree_[static_cast<std::size_t>(a)] == 0) + (degree_[static_cast<std::size_t>(b)] == 0);
        }
        // Refuses to overshoot by more than one link or to erase the shape. The chance is drawn
        // only when new points would come in, so reordering these tests changes which shapes a
        // seed gives.
        if (linkCount_ + added > targetLinks + 1 || linkCount_ + added <= 0 || (fresh > 0 && random.chance(closing))) {
            continue;
        }
        if ((random.chance(branching) && (removes || !hangsByOnePoint(loop))) || !fits(move, crossings)) {
            continue;
        }
        // The move is made first because parts() counts from the chosen links. A second toggle
        // takes it back, and the gathered points then still hold.
        toggle(move);
        if (staysWhole(loop, removes)) {
            changed = true;
        } else {
            toggle(move);
        }
    }
    // The first loop may come in pieces that growing never joined.
    if (std::abs(linkCount_ - targetLinks) > 1 || parts() != 1) {
        return std::nullopt;
    }
    std::vector<int> result;
    // Read by link index and not from chosenList_, so the result is in increasing order whatever
    // order toggling left.
    for (std::size_t k = 0; k < links.size(); ++k) {
        if (chosen_[k]) {
            result.push_back(static_cast<int>(k));
        }
    }
    return result;
}

}  // namespace levelgen

/*
 * Answers questions about drawing a level in one stroke: how many strokes there are, how often
 * various kinds of player would finish, and where a wrong turn loses the level. The constructor
 * turns the links into steps around each node and finds the nodes a stroke can start from; with no
 * such node the counts and shares come out as 0. The searches and most simulated players mark
 * links in shared scratch state and clear it again before they return, which each method counts on
 * when it begins. One object must therefore not be used from two threads at once, even through its
 * const methods. Nodes are numbered from 1 outside and from 0 inside.
 */
#include "StrokeCounter.h"

#include "Random.h"

#include <algorithm>

namespace levelgen {

StrokeCounter::StrokeCounter(const Level& level)
    : steps_(level.nodes.size()), linkCount_(static_cast<int>(level.links.size())) {
    // Each link is entered at both of its ends under the same index, so marking that index closes
    // it in both directions.
    for (int k = 0; k < linkCount_; ++k) {
        const Link& link = level.links[static_cast<std::size_t>(k)];
        steps_[static_cast<std::size_t>(link.a - 1)].push_back({link.b - 1, k});
        steps_[static_cast<std::size_t>(link.b - 1)].push_back({link.a - 1, k});
    }
    // The marks must be sized before canFinishFrom below, which reads them.
    travelled_.assign(static_cast<std::size_t>(linkCount_), 0);
    seen_.assign(steps_.size(), 0);

    const std::vector<int> odd = level.oddNodes();
    const bool everyNodeLinked =
        std::none_of(steps_.begin(), steps_.end(), [](const std::vector<Step>& s) { return s.empty(); });
    // A level with no links, with a bare node or in several pieces gets no starts, and the other
    // methods take that as unsolvable.
    if (linkCount_ == 0 || !everyNodeLinked || !canFinishFrom(0, linkCount_)) {
        return;
    }
    // With all degrees even a stroke returns to its start, so every node can begin one. With two
    // odd nodes it must run from one to the other. Any other number of odd nodes leaves starts_
    // empty.
    closed_ = odd.empty();
    if (odd.size() == 2) {
        starts_ = odd;
    } else if (odd.empty()) {
        for (std::size_t k = 0; k < steps_.size(); ++k) {
            starts_.push_back(static_cast<int>(k) + 1);
        }
    }
}

bool StrokeCounter::canFinishFrom(int node, int remaining) const {
    // Every untravelled link must still be reachable from where the stroke stands; the degree
    // parities then leave exactly one way to end, so the stroke can always be completed.
    return remaining == 0 || linksReached(node) == remaining;
}

// Spreads out from the node over untravelled links and counts those it meets. It shares seen_ and
// queue_ with bridgeAt, so neither may be called while the other is still reading them.
int StrokeCounter::linksReached(int node) const {
    std::fill(seen_.begin(), seen_.end(), 0);
    queue_.assign(1, node);
    seen_[static_cast<std::size_t>(node)] = 1;
    int reached = 0;
    for (std::size_t head = 0; head < queue_.size(); ++head) {
        for (const Step& step : steps_[static_cast<std::size_t>(queue_[head])]) {
            if (travelled_[static_cast<std::size_t>(step.link)]) {
                continue;
            }
            ++reached;  // each untravelled link is met once from each end
            if (!seen_[static_cast<std::size_t>(step.node)]) {
                seen_[static_cast<std::size_t>(step.node)] = 1;
                queue_.push_back(step.node);
            }
        }
    }
    return reached / 2;
}

// Takes and returns node numbers from 1. An open level expects one of its two odd nodes here.
int StrokeCounter::otherEnd(int start) const {
    // A closed stroke comes back to its start; an open one ends at the other odd node.
    if (!closed_ && starts_.size() == 2) {
        return starts_[0] == start ? starts_[1] : starts_[0];
    }
    return start;
}

// Returns the link that must not be taken yet, or -1. It relies on the untravelled links being in
// one piece. In a triangle 1-2-3 with a tail from 1 to 4, standing at 1 with the end at 4, the
// search from 4 meets node 1 by the tail alone, so the tail is the cut. A node's last open link
// would be reported too, so callers ask only where at least two are open.
int StrokeCounter::bridgeAt(int node, int end) const {
    // With every degree even no link cuts the rest in two. Otherwise the rest has its odd
    // nodes here and at the end, and a link whose loss cuts it must leave the end on the far
    // side: the piece around the end, seen without this node, then meets the node by that
    // one link alone.
    if (node == end) {
        return -1;
    }
    std::fill(seen_.begin(), seen_.end(), 0);
    seen_[static_cast<std::size_t>(node)] = 1;
    seen_[static_cast<std::size_t>(end)] = 1;
    queue_.assign(1, end);
    int ways = 0;
    int way = -1;
    for (std::size_t head = 0; head < queue_.size(); ++head) {
        for (const Step& step : steps_[static_cast<std::size_t>(queue_[head])]) {
            if (travelled_[static_cast<std::size_t>(step.link)]) {
                continue;
            }
            if (step.node == node) {
                // A second way back to the node means no single link holds the two sides together,
                // so the search can stop early.
                if (++ways == 2) {
                    return -1;
                }
                way = step.link;
            } else if (!seen_[static_cast<std::size_t>(step.node)]) {
                seen_[static_cast<std::size_t>(step.node)] = 1;
                queue_.push_back(step.node);
            }
        }
    }
    return ways == 1 ? way : -1;
}

// Strokes are counted by start and direction: a triangle gives 3 starts times 2 directions, 6 in
// all. The count runs on across the starts, so the cap limits the whole search.
std::int64_t StrokeCounter::countStrokes(std::int64_t cap) const {
    std::int64_t found = 0;
    for (const int start : starts_) {
        if (found >= cap) {
            break;
        }
        count(start - 1, otherEnd(start) - 1, linkCount_, cap, found);
    }
    return std::min(found, cap);
}

// `remaining` must equal the number of untravelled links. As no branch takes a cut, every branch
// ends in a full stroke, and no time goes into dead ends.
void StrokeCounter::count(int node, int end, int remaining, std::int64_t cap, std::int64_t& found) const {
    if (remaining == 0) {
        ++found;
        return;
    }
    const std::vector<Step>& choices = steps_[static_cast<std::size_t>(node)];
    int open = 0;
    for (const Step& step : choices) {
        open += travelled_[static_cast<std::size_t>(step.link)] ? 0 : 1;
    }
    // The stroke only ever takes links that keep the rest in one piece, so the one link that
    // would cut it is all there is to avoid; with a single way on there is nothing to choose.
    const int cut = open > 1 ? bridgeAt(node, end) : -1;
    for (const Step& step : choices) {
        // Checked before a link is marked, so stopping at the cap leaves no mark behind.
        if (found >= cap) {
            return;
        }
        char& travelled = travelled_[static_cast<std::size_t>(step.link)];
        if (travelled || step.link == cut) {
            continue;
        }
        travelled = 1;
        count(step.node, end, remaining - 1, cap, found);
        travelled = 0;
    }
}

// Plays random strokes that take any open link and returns the share that use every link. For a
// triangle 1-2-3 with a tail from 1 to 4, a start at 1 fails when the tail is taken first, so it
// finishes 2 times in 3, while a start at 4 always does; the share tends to 5/6. The marks here
// are local, so travelled_ is not touched.
double StrokeCounter::finishShare(int tries, std::uint64_t seed) const {
    if (starts_.empty() || tries <= 0) {
        return 0;
    }
    Random random(seed);
    std::vector<char> travelled(static_cast<std::size_t>(linkCount_));
    std::vector<int> open(steps_.size());  // untravelled links by node
    int finished = 0;
    for (int t = 0; t < tries; ++t) {
        std::fill(travelled.begin(), travelled.end(), 0);
        for (std::size_t k = 0; k < steps_.size(); ++k) {
            open[k] = static_cast<int>(steps_[k].size());
        }
        int node = starts_[static_cast<std::size_t>(random.below(static_cast<int>(starts_.size())))] - 1;
        int done = 0;
        while (open[static_cast<std::size_t>(node)] > 0) {
            // The player takes the n-th untravelled link around the node.
            const int here = open[static_cast<std::size_t>(node)];
            // A forced step draws no random number; drawing one would change the results for a
            // given seed.
            int n = here == 1 ? 0 : random.below(here);
            for (const Step& step : steps_[static_cast<std::size_t>(node)]) {
                // n goes down only at untravelled links, because the test before it fails for the
                // others.
                if (!travelled[static_cast<std::size_t>(step.link)] && n-- == 0) {
                    travelled[static_cast<std::size_t>(step.link)] = 1;
                    --open[static_cast<std::size_t>(node)];
                    --open[static_cast<std::size_t>(step.node)];
                    node = step.node;
                    break;
                }
            }
            ++done;
        }
        // The walk ends where no link is left at the node, which is a finish only if all links
        // were used.
        finished += done == linkCount_ ? 1 : 0;
    }
    return static_cast<double>(finished) / tries;
}

// Plays strokes that avoid the cut at each fork, except with chance `slip`, when any open link may
// be taken. A slip of 0 finishes every try, and a slip of 1 plays like a purely random player.
double StrokeCounter::carefulShare(int tries, double slip, std::uint64_t seed) const {
    if (starts_.empty() || tries <= 0) {
        return 0;
    }
    Random random(seed);
    std::vector<const Step*> open;
    std::vector<const Step*> safe;
    int finished = 0;
    for (int t = 0; t < tries; ++t) {
        // A failed try leaves links unmarked and others marked, so each try starts by clearing
        // them.
        std::fill(travelled_.begin(), travelled_.end(), 0);
        const int start = starts_[static_cast<std::size_t>(random.below(static_cast<int>(starts_.size())))];
        const int end = otherEnd(start) - 1;
        int node = start - 1;
        int remaining = linkCount_;
        // Whether the untravelled links are still one piece around the player: a guess that
        // cut them loses the level for good, and then no link is safe.
        bool whole = true;
        for (;;) {
            untravelledSteps(node, open);
            if (open.empty()) {
                break;
            }
            // Looked up even when the player slips, since the step taken has to be compared with
            // it. Once the rest is in two pieces bridgeAt no longer applies and is not asked.
            const int cut = whole && open.size() > 1 ? bridgeAt(node, end) : -1;
            safe.clear();
            if (open.size() > 1 && !random.chance(slip) && whole) {
                for (const Step* step : open) {
                    if (step->link != cut) {
                        safe.push_back(step);
                    }
                }
            }
            // Empty for a single way on, a slip or a lost level; the player then picks from
            // everything open.
            const std::vector<const Step*>& choices = safe.empty() ? open : safe;
            const Step* taken = choices[static_cast<std::size_t>(random.below(static_cast<int>(choices.size())))];
            whole = whole && (cut < 0 || taken->link != cut);
            travelled_[static_cast<std::size_t>(taken->link)] = 1;
            node = taken->node;
            --remaining;
        }
        finished += remaining == 0 ? 1 : 0;
    }
    // The other methods expect every link untravelled when they begin.
    std::fill(travelled_.begin(), travelled_.end(), 0);
    return static_cast<double>(finished) / tries;
}

// The pointers lead into steps_, which does not change after construction, so they stay valid
// while links are marked and unmarked.
void StrokeCounter::untravelledSteps(int node, std::vector<const Step*>& out) const {
    out.clear();
    for (const Step& step : steps_[static_cast<std::size_t>(node)]) {
        if (!travelled_[static_cast<std::size_t>(step.link)]) {
            out.push_back(&step);
        }
    }
}

// Whether the stroke can run `depth` more links, or finish before that. It tries each way on in
// turn, so the cost climbs steeply with depth. Each mark is taken back before the result is looked
// at, so an early return leaves none.
bool StrokeCounter::goesOn(int node, int remaining, int depth) const {
    if (remaining == 0 || depth == 0) {
        return true;
    }
    for (const Step& step : steps_[static_cast<std::size_t>(node)]) {
        char& travelled = travelled_[static_cast<std::size_t>(step.link)];
        if (travelled) {
            continue;
        }
        travelled = 1;
        const bool on = goesOn(step.node, remaining - 1, depth - 1);
        travelled = 0;
        if (on) {
            return true;
        }
    }
    return false;
}

// Plays strokes by a player who drops a step only if the stroke would get stuck within `depth`
// links after it. Such a player can be fooled: if a triangle has a tail of two links, entering the
// tail too early still looks fine at depth 1 and is seen as a dead end at depth 2.
double StrokeCounter::lookaheadShare(int tries, int depth, std::uint64_t seed) const {
    if (starts_.empty() || tries <= 0) {
        return 0;
    }
    Random random(seed);
    std::vector<const Step*> open;
    std::vector<const Step*> safe;
    int finished = 0;
    for (int t = 0; t < tries; ++t) {
        std::fill(travelled_.begin(), travelled_.end(), 0);
        int node = starts_[static_cast<std::size_t>(random.below(static_cast<int>(starts_.size())))] - 1;
        int remaining = linkCount_;
        for (;;) {
            untravelledSteps(node, open);
            if (open.empty()) {
                break;
            }
            safe.clear();
            if (open.size() > 1) {
                for (const Step* step : open) {
                    char& travelled = travelled_[static_cast<std::size_t>(step->link)];
                    travelled = 1;
                    if (goesOn(step->node, remaining - 1, depth)) {
                        safe.push_back(step);
                    }
                    // Unmarked before the next step is tried, so each is judged from the same
                    // position.
                    travelled = 0;
                }
            }
            // If every way looks stuck the player still has to move, and picks among all of them.
            const std::vector<const Step*>& choices = safe.empty() ? open : safe;
            const Step* taken = choices[static_cast<std::size_t>(random.below(static_cast<int>(choices.size())))];
            travelled_[static_cast<std::size_t>(taken->link)] = 1;
            node = taken->node;
            --remaining;
        }
        finished += remaining == 0 ? 1 : 0;
    }
    std::fill(travelled_.begin(), travelled_.end(), 0);
    return static_cast<double>(finished) / tries;
}

// Looks for one position on a stroke that is still sound where some open link would cut the rest.
// After `cap` full strokes without one it gives up, so false means that none was found within the
// cap.
bool StrokeCounter::canFail(std::int64_t cap) const {
    std::int64_t strokes = 0;
    for (const int start : starts_) {
        if (strokes >= cap) {
            break;
        }
        if (findTrap(start - 1, otherEnd(start) - 1, linkCount_, cap, strokes)) {
            return true;
        }
    }
    return false;
}

bool StrokeCounter::findTrap(int node, int end, int remaining, std::int64_t cap, std::int64_t& strokes) const {
    if (remaining == 0) {
        ++strokes;
        return false;
    }
    const std::vector<Step>& choices = steps_[static_cast<std::size_t>(node)];
    int open = 0;
    for (const Step& step : choices) {
        open += travelled_[static_cast<std::size_t>(step.link)] ? 0 : 1;
    }
    const int cut = open > 1 ? bridgeAt(node, end) : -1;
    // Standing at a cut with another link open is already the trap, so there is no need to take
    // it.
    if (cut >= 0) {
        return true;
    }
    for (const Step& step : choices) {
        char& travelled = travelled_[static_cast<std::size_t>(step.link)];
        if (travelled) {
            continue;
        }
        travelled = 1;
        const bool found = findTrap(step.node, end, remaining - 1, cap, strokes);
        travelled = 0;
        // The mark has been cleared by now, so stopping for either reason unwinds with the links
        // as they were.
        if (found || strokes >= cap) {
            return found;
        }
    }
    return false;
}

// Expects a node number from starts_, as the search for cuts depends on the right end.
std::int64_t StrokeCounter::countStrokesFrom(int start, std::int64_t cap) const {
    std::int64_t found = 0;
    count(start - 1, otherEnd(start) - 1, linkCount_, cap, found);
    return std::min(found, cap);
}

// Adds a site if one of the open links here is a cut, and tells whether it did. `chance` is that
// of a random player getting here, so dividing by the open links gives the chance of falling in:
// 1/2 with three links open gives 1/6.
bool StrokeCounter::trapAt(int node, int end, int arrival, double chance, const std::vector<const Step*>& open,
                           std::vector<TrapSite>& sites) const {
    const int cut = open.size() > 1 ? bridgeAt(node, end) : -1;
    if (cut < 0) {
        return false;
    }
    TrapSite site{node + 1, arrival, cut, {}, 0, chance / static_cast<double>(open.size())};
    int far = node;
    for (const Step* step : open) {
        if (step->link == cut) {
            far = step->node;
        } else {
            site.others.push_back(step->link);
        }
    }
    // The cut is marked for a moment so that the count from its far side cannot come back over it.
    // The depth is the number of links that can still be reached beyond the trap.
    travelled_[static_cast<std::size_t>(cut)] = 1;
    site.depth = linksReached(far);
    travelled_[static_cast<std::size_t>(cut)] = 0;
    sites.push_back(std::move(site));
    return true;
}

// Visits every way of drawing that keeps off the cuts and adds a site for each arrival at a trap,
// so one node can appear many times. Returns false once the budget, shared by the whole search,
// runs out; the sites are then incomplete.
bool StrokeCounter::followTraps(int node, int end, int remaining, int arrival, double chance, int& budget,
                                std::vector<TrapSite>& sites) const {
    if (remaining == 0) {
        return true;
    }
    if (--budget < 0) {
        return false;
    }
    std::vector<const Step*> open;
    untravelledSteps(node, open);
    // Read at once, because the calls below append further sites and back() would then be another
    // one.
    const int cut = trapAt(node, end, arrival, chance, open, sites) ? sites.back().link : -1;
    // Divided by all open links, the cut included: a random player may take it, and that part of
    // the chance ends here.
    const double each = chance / static_cast<double>(open.size());
    for (const Step* step : open) {
        if (step->link == cut) {
            continue;
        }
        travelled_[static_cast<std::size_t>(step->link)] = 1;
        const bool within = followTraps(step->node, end, remaining - 1, step->link, each, budget, sites);
        travelled_[static_cast<std::size_t>(step->link)] = 0;
        if (!within) {
            return false;
        }
    }
    return true;
}

// Follows all ways if the budget allows and marks the result exact; otherwise it estimates from
// random walks. With no walks allowed, the sites found so far are returned as not exact. A level
// without starts has no traps, which is an exact answer.
StrokeCounter::TrapSearch StrokeCounter::traps(int budget, int walks, std::uint64_t seed) const {
    TrapSearch search;
    if (starts_.empty()) {
        search.exact = true;
        return search;
    }
    const double each = 1.0 / static_cast<double>(starts_.size());
    search.exact = true;
    for (const int start : starts_) {
        if (!followTraps(start - 1, otherEnd(start) - 1, linkCount_, -1, each, budget, search.sites)) {
            search.exact = false;
            break;
        }
    }
    std::fill(travelled_.begin(), travelled_.end(), 0);
    if (search.exact || walks <= 0) {
        return search;
    }
    // Too many ways to follow them all: walks that keep off every trap see the traps along
    // the way, each weighted by the chance that a random player comes this far, which the
    // walk's own avoidance of the traps before it has to make up for.
    search.sites.clear();
    Random random(seed);
    std::vector<const Step*> open;
    std::vector<const Step*> safe;
    for (int w = 0; w < walks; ++w) {
        std::fill(travelled_.begin(), travelled_.end(), 0);
        const int start = starts_[static_cast<std::size_t>(random.below(static_cast<int>(starts_.size())))];
        const int end = otherEnd(start) - 1;
        int node = start - 1;
        int arrival = -1;
        // Each walk stands for an equal part of all players, so a trap met on every walk adds up
        // to its full chance.
        double chance = 1.0 / walks;
        for (;;) {
            untravelledSteps(node, open);
            if (open.empty()) {
                break;
            }
            safe = open;
            if (trapAt(node, end, arrival, chance, open, search.sites)) {
                const int cut = search.sites.back().link;
                std::erase_if(safe, [cut](const Step* step) { return step->link == cut; });
                // The walk picks among fewer links than the player: with 3 open and 1 of them a
                // cut, only 2/3 of the players come past. The site was added before this, with the
                // chance of reaching the node itself. A cut is reported only with two or more
                // links open, so one always remains.
                chance *= static_cast<double>(safe.size()) / static_cast<double>(open.size());
            }
            const Step* taken = safe[static_cast<std::size_t>(random.below(static_cast<int>(safe.size())))];
            travelled_[static_cast<std::size_t>(taken->link)] = 1;
            node = taken->node;
            arrival = taken->link;
        }
    }
    std::fill(travelled_.begin(), travelled_.end(), 0);
    return search;
}

// Builds one full stroke, as node numbers from 1, for a start from starts_. It keeps its own marks
// and takes time in proportion to the links.
std::vector<int> StrokeCounter::strokeFrom(int start) const {
    // Hierholzer: walk until stuck, then splice in the loops left at earlier nodes.
    std::vector<char> travelled(static_cast<std::size_t>(linkCount_));
    std::vector<std::size_t> next(steps_.size(), 0);
    std::vector<int> path{start - 1};
    std::vector<int> stroke;
    while (!path.empty()) {
        const int node = path.back();
        const std::vector<Step>& choices = steps_[static_cast<std::size_t>(node)];
        // A reference, so each node's position is kept between visits and used links are not
        // looked through again.
        std::size_t& k = next[static_cast<std::size_t>(node)];
        while (k < choices.size() && travelled[static_cast<std::size_t>(choices[k].link)]) {
            ++k;
        }
        if (k == choices.size()) {
            // A node is written down once nothing is left there, so the stroke comes out from its
            // end. With the tail 1-4 listed before the triangle 1-2-3, the walk gets stuck at 4
            // and writes it first, then goes round from 1 and writes 1, 3, 2, 1; reversed, this is
            // 1, 2, 3, 1, 4.
            stroke.push_back(node + 1);
            path.pop_back();
        } else {
            travelled[static_cast<std::size_t>(choices[k].link)] = 1;
            path.push_back(choices[k].node);
        }
    }
    std::reverse(stroke.begin(), stroke.end());
    return stroke;
}

}  // namespace levelgen

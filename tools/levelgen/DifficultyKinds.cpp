/*
 * Measures what makes a level hard and turns the results into trap kinds and hard marks. The
 * constructor does the measuring: it counts solutions, splits the drawing into blocks, compares
 * the distance between two odd nodes with the drawing's width, and weighs the places where a
 * stroke can go wrong. The marks come last because they read those results. Node numbers in a
 * level start at 1, while the tables here start at 0.
 */
#include "DifficultyKinds.h"

#include "StrokeCounter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <queue>

namespace levelgen {

namespace {

// The drawing's blocks: the pieces that no single node's loss splits. Two links at a node
// lie in one block exactly when some loop runs through both, so a node whose links lie in
// more than one block is a joint, and a block of one link is a bridge.
struct Blocks {
    std::vector<int> ofLink;   // block index by link index
    std::vector<int> sizes;    // links by block index
    std::vector<char> joint;   // by node index

    // A depth-first walk numbers nodes as it meets them; low is the earliest number a node or
    // anything below it reaches by a link back. With links 1-2, 2-3, 3-1, 3-4, 4-5, 5-3, nodes 4
    // and 5 reach back no further than 3, so 3 is a joint between two blocks of three links.
    explicit Blocks(const Level& level) : ofLink(level.links.size(), -1), joint(level.nodes.size(), 0) {
        const std::size_t n = level.nodes.size();
        std::vector<std::vector<std::pair<int, int>>> around(n);  // (other node, link) by node
        for (std::size_t k = 0; k < level.links.size(); ++k) {
            const Link& link = level.links[k];
            around[static_cast<std::size_t>(link.a - 1)].emplace_back(link.b - 1, static_cast<int>(k));
            around[static_cast<std::size_t>(link.b - 1)].emplace_back(link.a - 1, static_cast<int>(k));
        }
        std::vector<int> order(n, -1);
        std::vector<int> low(n, 0);
        std::vector<int> pending;  // links met and not yet given a block
        int clock = 0;
        const std::function<void(int, int)> visit = [&](int node, int via) {
            order[static_cast<std::size_t>(node)] = low[static_cast<std::size_t>(node)] = clock++;
            int children = 0;
            for (const auto& [next, link] : around[static_cast<std::size_t>(node)]) {
                // Skipping by link and not by node lets a second link between the same two nodes
                // count as a loop.
                if (link == via) {
                    continue;
                }
                if (order[static_cast<std::size_t>(next)] < 0) {
                    // Pushed before the visit, so the link lies beneath what is met below it, and
                    // popping down to it takes exactly its block.
                    pending.push_back(link);
                    ++children;
                    visit(next, link);
                    low[static_cast<std::size_t>(node)] =
                        std::min(low[static_cast<std::size_t>(node)], low[static_cast<std::size_t>(next)]);
                    // The walk's first node has nothing above it to cut off, so it becomes a joint
                    // only when a second child closes a block.
                    if (low[static_cast<std::size_t>(next)] >= order[static_cast<std::size_t>(node)]) {
                        // Nothing below `next` climbs above this node: what was met since is a block.
                        joint[static_cast<std::size_t>(node)] |= via >= 0 || children > 1 ? 1 : 0;
                        const int block = static_cast<int>(sizes.size());
                        sizes.push_back(0);
                        for (int taken = -1; taken != link;) {
                            taken = pending.back();
                            pending.pop_back();
                            ofLink[static_cast<std::size_t>(taken)] = block;
                            ++sizes.back();
                        }
                    }
                } else if (order[static_cast<std::size_t>(next)] < order[static_cast<std::size_t>(node)]) {
                    // A link back to an earlier node closes a loop. Seen from its earlier end it
                    // fails the test above, so it is pushed once.
                    pending.push_back(link);
                    low[static_cast<std::size_t>(node)] =
                        std::min(low[static_cast<std::size_t>(node)], order[static_cast<std::size_t>(next)]);
                }
            }
        };
        for (std::size_t node = 0; node < n; ++node) {
            if (order[node] < 0) {
                visit(static_cast<int>(node), -1);
            }
        }
    }

    bool bridge(int link) const { return sizes[static_cast<std::size_t>(ofLink[static_cast<std::size_t>(link)])] == 1; }
};

// Links on the shortest way from one node to every other, or -1 where none leads.
std::vector<int> distancesFrom(const std::vector<std::vector<int>>& neighbours, int from) {
    std::vector<int> distance(neighbours.size(), -1);
    std::queue<int> queue;
    distance[static_cast<std::size_t>(from)] = 0;
    queue.push(from);
    while (!queue.empty()) {
        const int node = queue.front();
        queue.pop();
        for (const int next : neighbours[static_cast<std::size_t>(node)]) {
            // The queue hands out nodes in order of distance, so the first arrival is the
            // shortest, and -1 also marks nodes not yet reached.
            if (distance[static_cast<std::size_t>(next)] < 0) {
                distance[static_cast<std::size_t>(next)] = distance[static_cast<std::size_t>(node)] + 1;
                queue.push(next);
            }
        }
    }
    return distance;
}

// What kind of trap the wrong link at one site is.
DifficultyKinds::Trap kindOf(const Blocks& blocks, const StrokeCounter::TrapSite& site) {
    using Trap = DifficultyKinds::Trap;
    // Bridges are sorted out first: any other link at the node lies in another block, so the joint
    // test below would claim them.
    if (blocks.bridge(site.link)) {
        return Trap::bridge;
    }
    const int block = blocks.ofLink[static_cast<std::size_t>(site.link)];
    if (std::any_of(site.others.begin(), site.others.end(),
                    [&](int link) { return blocks.ofLink[static_cast<std::size_t>(link)] != block; })) {
        return Trap::jointLoop;
    }
    // Cut by the stroke's own links: a way on like any other, stuck at once or only later.
    return site.depth == 0 ? Trap::deadEnd : Trap::walledOff;
}

}  // namespace

DifficultyKinds::DifficultyKinds(const Level& level) : links_(static_cast<int>(level.links.size())) {
    if (level.nodes.empty() || level.links.empty()) {
        return;
    }
    const StrokeCounter strokes(level);
    const std::vector<int> degrees = level.degrees();
    const std::vector<int>& starts = strokes.validStarts();
    for (const int start : starts) {
        startDegree_ = std::max(startDegree_, degrees[static_cast<std::size_t>(start - 1)]);
    }
    if (!starts.empty()) {
        // A closed stroke from a node of d links passes it d / 2 times, and each pass starts it
        // once in each direction: counting from the node of fewest links counts least.
        int from = starts.front();
        for (const int start : starts) {
            from = degrees[static_cast<std::size_t>(start - 1)] < degrees[static_cast<std::size_t>(from - 1)] ? start
                                                                                                          : from;
        }
        const bool closed = level.oddNodes().empty();
        // A closed solution is counted once for each link at its start: a triangle gives 2 strokes
        // from a corner, so 1 solution; two triangles sharing a node give 4 from an outer corner,
        // so 2. An open stroke counted from one odd end appears once.
        const int repeats = closed ? degrees[static_cast<std::size_t>(from - 1)] : 1;
        // The cap is scaled too, so that after the division a capped count comes to kSolutionCap.
        solutions_ = strokes.countStrokesFrom(from, kSolutionCap * repeats) / repeats;
    }

    const Blocks blocks(level);
    joints_ = static_cast<int>(std::count(blocks.joint.begin(), blocks.joint.end(), 1));

    const std::vector<int> odd = level.oddNodes();
    if (odd.size() == 2) {
        std::vector<std::vector<int>> neighbours(level.nodes.size());
        for (const Link& link : level.links) {
            neighbours[static_cast<std::size_t>(link.a - 1)].push_back(link.b - 1);
            neighbours[static_cast<std::size_t>(link.b - 1)].push_back(link.a - 1);
        }
        int widest = 0;
        int between = 0;
        for (std::size_t node = 0; node < neighbours.size(); ++node) {
            const std::vector<int> distance = distancesFrom(neighbours, static_cast<int>(node));
            widest = std::max(widest, *std::max_element(distance.begin(), distance.end()));
            if (static_cast<int>(node) == odd[0] - 1) {
                between = distance[static_cast<std::size_t>(odd[1] - 1)];
            }
        }
        // 0 means the odd nodes are as far apart as the drawing allows, values near 1 that they
        // lie close together: 2 links apart in a drawing 5 wide gives 0.6. -1 stands for no
        // measurement.
        detour_ = widest > 0 && between > 0 ? 1.0 - static_cast<double>(between) / widest : -1;
    }

    if (!starts.empty()) {
        // The seed follows the drawing, so a level measures alike wherever it stands in a file.
        std::uint64_t seed = 0x7A5D0000ULL;
        for (const Link& link : level.links) {
            // Unsigned overflow wraps by definition. Links keep distinct codes while node numbers
            // stay below 64, and the order of the links counts too.
            seed = seed * 1000003ULL + static_cast<std::uint64_t>(link.a * 64 + link.b);
        }
        const StrokeCounter::TrapSearch search = strokes.traps(kExactPositions, kSampleWalks, seed);
        exact_ = search.exact;
        double weighted = 0;
        // A site of weight 0.1 at depth 0 and one of 0.3 at depth 4 give a trap chance of 0.4, a
        // mean depth of 1.2 / 0.4 = 3 and, if their kinds differ, shares of 0.25 and 0.75.
        for (const StrokeCounter::TrapSite& site : search.sites) {
            shares_[static_cast<std::size_t>(kindOf(blocks, site))] += site.weight;
            trapChance_ += site.weight;
            weighted += site.weight * site.depth;
            longestTrap_ = std::max(longestTrap_, site.depth);
        }
        if (trapChance_ > 0) {
            meanTrap_ = weighted / trapChance_;
            for (double& share : shares_) {
                share /= trapChance_;
            }
        }
    }
    // A start given away by a loose end is no trap; two odd nodes inside the drawing are.
    const bool looseEnd = std::any_of(odd.begin(), odd.end(), [&](int node) {
        return degrees[static_cast<std::size_t>(node - 1)] == 1;
    });
    if (odd.size() == 2 && !starts.empty() && !looseEnd) {
        traps_.insert(traps_.begin(), Trap::wrongStart);
    }
    // kindOf never returns wrongStart, so that kind is settled above from the drawing alone. The
    // others are judged by their share of all trap weight, not by how likely a trap is.
    for (int kind = 1; kind < kTrapKinds; ++kind) {
        if (shares_[static_cast<std::size_t>(kind)] >= kLeastTrapShare) {
            traps_.push_back(static_cast<Trap>(kind));
        }
    }

    // A closed stroke may start at another node, so a start of many links counts only when there
    // are two odd nodes to start from.
    if (odd.size() == 2 && startDegree_ >= kFiveLinks) {
        hard_.push_back(Hard::fiveLinkStart);
    }
    if (longestTrap_ >= kLateDepth) {
        hard_.push_back(Hard::lateTrap);
    }
    // A capped count is just a lower bound and cannot show that solutions are few.
    if (links_ >= kFewSolutionsLinks && !solutionsCapped() && solutionBits() <= kFewSolutionBits) {
        hard_.push_back(Hard::fewSolutions);
    }
    // Without the test of the trap chance a plain loop would qualify: it has no joint, yet no way
    // to go wrong.
    if (links_ >= kNoJointLinks && joints_ == 0 && trapChance_ > 0) {
        hard_.push_back(Hard::noJoint);
    }
    if (detour_ >= kDetour) {
        hard_.push_back(Hard::detour);
    }
}

double DifficultyKinds::solutionBits() const {
    // Bits for each link make levels of different size comparable: 64 solutions over 12 links give
    // 6 / 12 = 0.5. Zero solutions have no logarithm and return 0.
    return links_ > 0 && solutions_ > 0 ? std::log2(static_cast<double>(solutions_)) / links_ : 0;
}

bool DifficultyKinds::has(Trap kind) const { return std::find(traps_.begin(), traps_.end(), kind) != traps_.end(); }

bool DifficultyKinds::has(Hard kind) const { return std::find(hard_.begin(), hard_.end(), kind) != hard_.end(); }

const char* DifficultyKinds::name(Trap kind) {
    // With no default case, compilers that check switches over enums can point out a kind added
    // without a name.
    switch (kind) {
        case Trap::wrongStart: return "wrong start";
        case Trap::bridge: return "bridge";
        case Trap::jointLoop: return "joint loop";
        case Trap::deadEnd: return "dead end";
        case Trap::walledOff: return "walled off";
    }
    return "";
}

const char* DifficultyKinds::name(Hard kind) {
    switch (kind) {
        case Hard::fiveLinkStart: return "five-link start";
        case Hard::lateTrap: return "late trap";
        case Hard::fewSolutions: return "few solutions";
        case Hard::noJoint: return "no joint";
        case Hard::detour: return "detour";
    }
    return "";
}

std::string DifficultyKinds::summary() const {
    char text[200];
    const std::string detour = detour_ < 0 ? "-" : [this] {
        char value[16];
        std::snprintf(value, sizeof value, "%.2f", detour_);
        return std::string(value);
    }();
    // snprintf cuts the text at the buffer's end instead of writing past it. A capped count is
    // shown with >= in front, and "sampled" is added when the trap search was not exact.
    std::snprintf(text, sizeof text, "start %d, joints %d, %s%lld solutions, traps %2.0f%% %d deep (mean %.1f)%s, detour %s",
                  startDegree_, joints_, solutionsCapped() ? ">=" : "", static_cast<long long>(solutions_),
                  trapChance_ * 100, longestTrap_, meanTrap_, exact_ ? "" : " sampled", detour.c_str());
    std::string line = text;
    line += "; kinds:";
    for (const Trap kind : traps_) {
        // Comparing with the first entry picks the separator, which works because a kind is listed
        // at most once.
        line += std::string(kind == traps_.front() ? " " : ", ") + name(kind);
    }
    if (traps_.empty()) {
        line += " none";
    }
    if (!hard_.empty()) {
        line += "; hard:";
        for (const Hard kind : hard_) {
            line += std::string(kind == hard_.front() ? " " : ", ") + name(kind);
        }
    }
    return line;
}

}  // namespace levelgen

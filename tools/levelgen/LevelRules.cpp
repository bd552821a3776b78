/*
 * Tests one level against the rules it must meet on its own and collects a message for each
 * breach. The four checks run in a fixed order and append to one shared list, and a finding in one
 * does not stop the next, so a single call can report problems of several kinds. The level is left
 * unchanged and nothing is kept between calls. Nodes count from 1 in links, answers and messages
 * but from 0 in the vectors, hence the many shifts by one. Link ends must already be numbers of
 * existing nodes, because they are used as indexes.
 */
#include "LevelRules.h"

#include "Pieces.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <string>
#include <utility>

namespace levelgen {

namespace {

std::string name(const Link& link) { return std::to_string(link.a) + "-" + std::to_string(link.b); }

// Puts the smaller end first, so a link has one key whichever way it is written or travelled: 5-2
// and 2-5 both give {2, 5}. Messages about link entries use name instead, which keeps the written
// order.
std::pair<int, int> key(int a, int b) { return {std::min(a, b), std::max(a, b)}; }

std::string fixed(double value) {
    // Values from ten million up switch to three significant digits so that the text fits the
    // buffer: 12345678 becomes 1.23e+07, while 63.25 keeps one decimal.
    char text[32];
    std::snprintf(text, sizeof text, std::abs(value) < 1e7 ? "%.1f" : "%.3g", value);
    return text;
}

std::string whole(double value) {
    char text[32];
    // %g drops trailing zeros, so a limit of 80 reads as 80 and not as 80.0.
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string atLeast(double limit) { return "; at least " + whole(limit) + " needed"; }

}  // namespace

std::vector<Problem> LevelRules::check(const Level& level) {
    std::vector<Problem> problems;
    checkSize(level, problems);
    checkGraph(level, problems);
    checkAnswer(level, problems);
    checkLayout(level, problems);
    return problems;
}

// Applies the same limits as checkSize without building messages or running the pairwise layout
// tests. The limits themselves still fit: 480 * 480 / (pi * 1600) is about 45.8, so 45 nodes pass
// and 46 do not, and with 14 links a node that allows 45 * 14 / 2 = 315 links.
bool LevelRules::fitsABoard(const Level& level) {
    return level.nodes.size() <= static_cast<std::size_t>(kMostNodes) &&
           level.links.size() <= static_cast<std::size_t>(kMostLinks);
}

void LevelRules::checkSize(const Level& level, std::vector<Problem>& problems) {
    if (level.nodes.size() > static_cast<std::size_t>(kMostNodes)) {
        problems.push_back({"too large", "the level has " + std::to_string(level.nodes.size()) +
                                             " nodes; a board holds at most " + std::to_string(kMostNodes)});
    }
    // Entries are counted as they stand, so self links and repeated links use up the limit too.
    if (level.links.size() > static_cast<std::size_t>(kMostLinks)) {
        problems.push_back({"too large", "the level has " + std::to_string(level.links.size()) +
                                             " links; a board holds at most " + std::to_string(kMostLinks)});
    }
}

void LevelRules::checkGraph(const Level& level, std::vector<Problem>& problems) {
    const int nodeCount = static_cast<int>(level.nodes.size());
    // Without links each node would be reported as lonely, so one problem stands for them all.
    if (level.links.empty()) {
        problems.push_back({"no links", "the level has no link to travel"});
        return;
    }
    std::map<std::pair<int, int>, std::size_t> seen;
    Pieces pieces(static_cast<std::size_t>(nodeCount));
    for (std::size_t k = 0; k < level.links.size(); ++k) {
        const Link& link = level.links[k];
        if (link.a == link.b) {
            problems.push_back({"self link", "link entry " + std::to_string(k + 1) + " joins node " +
                                                 std::to_string(link.a) + " to itself"});
            // Skipping here keeps self links out of seen, so two copies of 3-3 give two self link
            // problems and no repeated link.
            continue;
        }
        // emplace leaves an existing key alone, so the index of the first entry stays: copies at
        // entries 1, 4 and 6 are reported as 1 and 4, then 1 and 6.
        const auto [it, added] = seen.emplace(key(link.a, link.b), k);
        if (!added) {
            problems.push_back({"repeated link", "link entries " + std::to_string(it->second + 1) + " and " +
                                                     std::to_string(k + 1) + " both join " + name(link)});
        }
        pieces.join(link.a - 1, link.b - 1);
    }
    const std::vector<int> degree = level.degrees();
    for (int k = 0; k < nodeCount; ++k) {
        if (degree[static_cast<std::size_t>(k)] == 0) {
            problems.push_back({"lonely node", "node " + std::to_string(k + 1) + " is on no link"});
        }
    }
    int parts = 0;
    for (int k = 0; k < nodeCount; ++k) {
        // A group has one node that is its own root, so counting roots counts groups. The degree
        // test leaves out unlinked nodes, which are their own roots and already reported: with 5
        // nodes and links 1-2 and 3-4, node 5 is lonely and parts is 2.
        if (degree[static_cast<std::size_t>(k)] > 0 && pieces.root(k) == k) {
            ++parts;
        }
    }
    if (parts > 1) {
        problems.push_back({"not connected", "the links fall into " + std::to_string(parts) + " separate groups"});
    }
}

void LevelRules::checkAnswer(const Level& level, std::vector<Problem>& problems) {
    const std::vector<Link>& links = level.links;
    const std::vector<int>& answer = level.answer;
    // A stroke over 5 links visits 6 nodes. A wrong length does not end the check, so the steps
    // that are there still get traced below.
    if (answer.size() != links.size() + 1) {
        problems.push_back({"answer", "the answer visits " + std::to_string(answer.size()) + " nodes; a stroke over " +
                                          std::to_string(links.size()) + " links visits " +
                                          std::to_string(links.size() + 1)});
    }
    // Counts the journeys over each pair of ends. Repeated link entries share one counter, as
    // their keys are equal.
    std::map<std::pair<int, int>, int> travelled;
    for (const Link& link : links) {
        travelled.emplace(key(link.a, link.b), 0);
    }
    // Starting at 1 pairs each node with the one before it, and an answer of no nodes or one node
    // skips the loop.
    for (std::size_t k = 1; k < answer.size(); ++k) {
        const auto it = travelled.find(key(answer[k - 1], answer[k]));
        if (it == travelled.end()) {
            problems.push_back({"answer", "step " + std::to_string(k) + " from node " + std::to_string(answer[k - 1]) +
                                              " to node " + std::to_string(answer[k]) + " follows no link"});
        } else if (++it->second == 2) {
            // Comparing with exactly 2 reports an overused link once, at its second journey; a
            // third adds no further problem.
            problems.push_back({"answer", "step " + std::to_string(k) + " travels link " +
                                              std::to_string(it->first.first) + "-" + std::to_string(it->first.second) +
                                              " a second time"});
        }
    }
    for (const auto& [ends, count] : travelled) {
        if (count == 0) {
            problems.push_back({"answer", "the answer never travels link " + std::to_string(ends.first) + "-" +
                                              std::to_string(ends.second)});
        }
    }
    // A stroke over every link of a graph with two odd-degree nodes can only start at one of
    // them, so an answer that passes the steps above already starts where it must.
}

void LevelRules::checkLayout(const Level& level, std::vector<Problem>& problems) {
    const std::vector<Point>& nodes = level.nodes;
    const int nodeCount = static_cast<int>(nodes.size());
    // Starting j after i tests each pair once. The comparison is strict, so nodes exactly
    // kMinNodeDistance apart pass; the other limits in this method let their exact value pass too.
    for (int i = 0; i < nodeCount; ++i) {
        for (int j = i + 1; j < nodeCount; ++j) {
            const double apart = distance(nodes[static_cast<std::size_t>(i)], nodes[static_cast<std::size_t>(j)]);
            if (apart < kMinNodeDistance) {
                problems.push_back({"too close", "nodes " + std::to_string(i + 1) + " and " + std::to_string(j + 1) +
                                                     " are " + fixed(apart) + " apart" + atLeast(kMinNodeDistance)});
            }
        }
    }
    // Self links have no direction; the graph check reports them.
    std::vector<Link> links;
    std::copy_if(level.links.begin(), level.links.end(), std::back_inserter(links),
                 [](const Link& link) { return link.a != link.b; });
    for (const Link& link : links) {
        // The link's own ends are skipped, since they lie on it at distance 0 and would break the
        // clearance rule for every link.
        for (int k = 1; k <= nodeCount; ++k) {
            if (k == link.a || k == link.b) {
                continue;
            }
            const double clearance = distanceToSegment(level.node(k), level.node(link.a), level.node(link.b));
            if (clearance < kMinLinkClearance) {
                problems.push_back({"node on link", "node " + std::to_string(k) + " is " + fixed(clearance) +
                                                        " from link " + name(link) + atLeast(kMinLinkClearance)});
            }
        }
    }
    for (std::size_t i = 0; i < links.size(); ++i) {
        for (std::size_t j = i + 1; j < links.size(); ++j) {
            const Link& first = links[i];
            const Link& second = links[j];
            if (key(first.a, first.b) == key(second.a, second.b)) {
                continue;  // a repeated link, reported with the graph
            }
            // An overlap does not end the work on this pair, so two links leaving a node in the
            // same direction can also be reported for their angle.
            if (segmentsOverlap(level.node(first.a), level.node(first.b), level.node(second.a), level.node(second.b))) {
                problems.push_back(
                    {"overlap", "links " + name(first) + " and " + name(second) + " run along each other"});
            }
            // With self links filtered out and equal pairs skipped, two links share at most one
            // node, so at most one angle is measured for a pair.
            for (const int shared : {first.a, first.b}) {
                if (shared != second.a && shared != second.b) {
                    continue;
                }
                // Finds the far end of each link as seen from the shared node: for 2-5 and 5-7 the
                // shared node is 5, and the angle is taken between the directions to 2 and 7.
                const int end1 = shared == first.a ? first.b : first.a;
                const int end2 = shared == second.a ? second.b : second.a;
                const double angle = angleAt(level.node(shared), level.node(end1), level.node(end2));
                if (angle < kMinAngle) {
                    problems.push_back({"sharp angle", "links " + name(first) + " and " + name(second) +
                                                           " meet at node " + std::to_string(shared) + " at " +
                                                           fixed(angle) + " degrees" + atLeast(kMinAngle)});
                }
            }
        }
    }
    const Box box = boxAround(nodes);
    // Each side is held to the limit separately, so one long side is enough to fail, but a 400 x
    // 400 box passes even though its diagonal is longer.
    if (box.width() > kMaxBoxSize || box.height() > kMaxBoxSize) {
        problems.push_back({"box too large", "the nodes span " + fixed(box.width()) + " x " + fixed(box.height()) +
                                                 "; the board fits at most " + whole(kMaxBoxSize) + " x " +
                                                 whole(kMaxBoxSize)});
    }
}

}  // namespace levelgen

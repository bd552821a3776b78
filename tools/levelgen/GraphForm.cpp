/*
 * Turns levels into neighbour lists and sorts the nodes into classes by repeated counting, either
 * for a text summary or for an exact comparison. Both entry points start with byDegree and refine;
 * summary prints the settled classes, while same puts both levels into one Graph and lets Matcher
 * split classes until each holds one node of either level. Nodes count from 0 here, and the first
 * level's come before the second's, which is how Matcher tells them apart.
 */
#include "GraphForm.h"

#include <algorithm>
#include <map>
#include <vector>

namespace levelgen {

namespace {

using Cells = std::vector<std::vector<int>>;

// One graph, or two side by side: the second one's nodes follow the first one's.
struct Graph {
    int count = 0;
    std::vector<std::vector<int>> around;  // neighbours by node

    void add(const Level& level) {
        // Taken before count grows: after a first level of four nodes, node 1 of the second
        // becomes 4. Link ends must name existing nodes, since they index the lists directly.
        const int offset = count;
        count += static_cast<int>(level.nodes.size());
        around.resize(static_cast<std::size_t>(count));
        for (const Link& link : level.links) {
            around[static_cast<std::size_t>(offset + link.a - 1)].push_back(offset + link.b - 1);
            around[static_cast<std::size_t>(offset + link.b - 1)].push_back(offset + link.a - 1);
        }
    }

    Cells byDegree() const {
        // The map yields degrees in rising order, so the order of the classes does not depend on
        // how the nodes are numbered.
        std::map<std::size_t, std::vector<int>> classes;
        for (int node = 0; node < count; ++node) {
            classes[around[static_cast<std::size_t>(node)].size()].push_back(node);
        }
        Cells cells;
        for (auto& [degree, nodes] : classes) {
            cells.push_back(std::move(nodes));
        }
        return cells;
    }

    // Splits every class by how many neighbours its nodes have in each class until no class
    // splits any more; the pieces of a class keep the order of their counts.
    Cells refine(Cells cells, std::vector<std::vector<int>>* counts = nullptr) const {
        std::vector<int> cellOf(static_cast<std::size_t>(count));
        std::vector<std::vector<int>> signature(static_cast<std::size_t>(count));
        // Classes only split, so an unchanged number of them means the pass changed nothing. In a
        // line of five nodes the degrees give the two ends and the three inner nodes; the first
        // pass puts the middle node, which sees no end, before its two neighbours, and the second
        // splits nothing.
        for (std::size_t before = 0; before != cells.size();) {
            before = cells.size();
            // Every node gets its class number before any neighbours are counted, so that all
            // signatures of a pass refer to the same classes.
            for (std::size_t c = 0; c < cells.size(); ++c) {
                for (const int node : cells[c]) {
                    cellOf[static_cast<std::size_t>(node)] = static_cast<int>(c);
                }
            }
            for (int node = 0; node < count; ++node) {
                std::vector<int>& seen = signature[static_cast<std::size_t>(node)];
                seen.assign(cells.size(), 0);
                for (const int other : around[static_cast<std::size_t>(node)]) {
                    ++seen[static_cast<std::size_t>(cellOf[static_cast<std::size_t>(other)])];
                }
            }
            Cells next;
            for (std::vector<int>& cell : cells) {
                std::stable_sort(cell.begin(), cell.end(), [&](int a, int b) {
                    return signature[static_cast<std::size_t>(a)] < signature[static_cast<std::size_t>(b)];
                });
                // After the sort equal signatures stand together, so a new piece begins wherever
                // the signature changes.
                for (std::size_t k = 0; k < cell.size(); ++k) {
                    if (k == 0 || signature[static_cast<std::size_t>(cell[k])] !=
                                      signature[static_cast<std::size_t>(cell[k - 1])]) {
                        next.emplace_back();
                    }
                    next.back().push_back(cell[k]);
                }
            }
            cells = std::move(next);
        }
        // The last pass split nothing, so its signatures still fit the final class numbers and are
        // equal within a class; the front node can speak for all of its class.
        if (counts != nullptr) {
            counts->clear();
            for (const std::vector<int>& cell : cells) {
                counts->push_back(signature[static_cast<std::size_t>(cell.front())]);
            }
        }
        return cells;
    }

    bool linked(int a, int b) const {
        const std::vector<int>& ends = around[static_cast<std::size_t>(a)];
        return std::find(ends.begin(), ends.end(), b) != ends.end();
    }
};

// Pairs the nodes of the first graph (below `half`) with those of the second.
class Matcher {
public:
    Matcher(const Graph& both, int half) : both_(both), half_(half) {}

    bool match(Cells cells) const {
        cells = both_.refine(std::move(cells));
        // cells.size() stands for "no class to split"; otherwise target becomes the smallest class
        // above two nodes, which leaves the fewest partners to try.
        std::size_t target = cells.size();
        for (std::size_t c = 0; c < cells.size(); ++c) {
            const long firsts = std::count_if(cells[c].begin(), cells[c].end(), [this](int n) { return n < half_; });
            if (2 * firsts != static_cast<long>(cells[c].size())) {
                return false;  // a class holds more nodes of one graph than of the other
            }
            if (cells[c].size() > 2 && (target == cells.size() || cells[c].size() < cells[target].size())) {
                target = c;
            }
        }
        // Each class is balanced and holds at most two nodes, so here each is exactly one pair.
        if (target == cells.size()) {
            return isomorphism(cells);
        }
        const std::vector<int>& cell = cells[target];
        // Fixing a single node is enough: an isomorphism has to send it to some node of the same
        // class, and the loop tries them all.
        const int fixed = *std::find_if(cell.begin(), cell.end(), [this](int n) { return n < half_; });
        for (const int partner : cell) {
            if (partner < half_) {
                continue;
            }
            Cells split = cells;
            std::vector<int> rest;
            std::copy_if(cell.begin(), cell.end(), std::back_inserter(rest),
                         [&](int n) { return n != fixed && n != partner; });
            // The pair becomes a class of its own, with the rest right behind it. That adds a
            // class at each level of the recursion, so the recursion ends.
            split[target] = {fixed, partner};
            split.insert(split.begin() + static_cast<std::ptrdiff_t>(target) + 1, std::move(rest));
            if (match(std::move(split))) {
                return true;
            }
        }
        return false;
    }

private:
    bool isomorphism(const Cells& cells) const {
        std::vector<int> image(static_cast<std::size_t>(half_));
        for (const std::vector<int>& cell : cells) {
            // Nodes of the first graph have the lower numbers, so the smaller of the two is the
            // one to map from.
            const auto [first, second] = std::minmax(cell[0], cell[1]);
            image[static_cast<std::size_t>(first)] = second;
        }
        // Only the first graph's links are followed; same() has already found equal link counts,
        // so with no link doubled none of the second's is left over.
        for (int a = 0; a < half_; ++a) {
            for (const int b : both_.around[static_cast<std::size_t>(a)]) {
                if (!both_.linked(image[static_cast<std::size_t>(a)], image[static_cast<std::size_t>(b)])) {
                    return false;
                }
            }
        }
        return true;
    }

    const Graph& both_;
    int half_;
};

}  // namespace

std::string GraphForm::summary(const Level& level) {
    Graph graph;
    graph.add(level);
    std::vector<std::vector<int>> counts;
    const Cells cells = graph.refine(graph.byDegree(), &counts);
    // Appended piece by piece: g++ 12 at -O3 warns falsely on ";" + a temporary.
    std::string text = std::to_string(graph.count);
    // A line of four nodes gives "4:3;2,0,1;2,1,1": four nodes, three links, two ends that see no
    // end and one inner node, and two inner nodes that see one of each.
    text.append(":").append(std::to_string(level.links.size()));
    for (std::size_t c = 0; c < cells.size(); ++c) {
        text.append(";").append(std::to_string(cells[c].size()));
        for (const int seen : counts[c]) {
            text.append(",").append(std::to_string(seen));
        }
    }
    return text;
}

bool GraphForm::same(const Level& first, const Level& second) {
    if (first.nodes.size() != second.nodes.size() || first.links.size() != second.links.size()) {
        return false;
    }
    Graph both;
    both.add(first);
    both.add(second);
    // The matcher keeps only a reference to the joined graph, so that graph must outlive the call.
    // Two levels without nodes count as the same.
    return Matcher(both, static_cast<int>(first.nodes.size())).match(both.byDegree());
}

}  // namespace levelgen

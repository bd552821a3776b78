/*
 * Counts links per node and writes a level as one line of nested lists.
 */
#include "Level.h"

#include <charconv>
#include <sstream>

namespace levelgen {

namespace {

// The shortest text that reads back as the same value: whole coordinates stay "240".
void writeNumber(std::ostringstream& out, double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    // to_chars writes no terminating zero, so the length comes from the end pointer.
    out.write(text, result.ptr - text);
}

}  // namespace

std::vector<int> Level::degrees() const {
    std::vector<int> result(nodes.size(), 0);
    for (const Link& link : links) {
        // Ends count from 1 and index the vector unchecked, so they must lie between 1 and the
        // number of nodes.
        ++result[static_cast<std::size_t>(link.a - 1)];
        ++result[static_cast<std::size_t>(link.b - 1)];
    }
    return result;
}

std::vector<int> Level::oddNodes() const {
    std::vector<int> result;
    const std::vector<int> degree = degrees();
    for (std::size_t k = 0; k < degree.size(); ++k) {
        // Each link adds two to the sum of degrees, so the number of odd nodes is always even.
        if (degree[k] % 2 == 1) {
            result.push_back(static_cast<int>(k) + 1);
        }
    }
    return result;
}

std::string Level::toLine() const {
    std::ostringstream out;
    // Two nodes, one link and no answer give "[[[1,0,0],[2,5,0]],[[1,2]],[]]"; node numbers come
    // from the position in the list.
    out << "[[";
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        out << (k == 0 ? "[" : ",[") << k + 1 << ',';
        writeNumber(out, nodes[k].x);
        out << ',';
        writeNumber(out, nodes[k].y);
        out << ']';
    }
    out << "],[";
    for (std::size_t k = 0; k < links.size(); ++k) {
        out << (k == 0 ? "[" : ",[") << links[k].a << ',' << links[k].b << ']';
    }
    out << "],[";
    for (std::size_t k = 0; k < answer.size(); ++k) {
        out << (k == 0 ? "" : ",") << answer[k];
    }
    out << "]]";
    return out.str();
}

}  // namespace levelgen

/*
 * Builds a level from one line: parse, check the outer shape, then read nodes and links. Nodes
 * must come first, because each link's ends are looked up among them. A link that names no node
 * does not make read() fail; it fills brokenLink and the links before it stay.
 */
#include "rules/Level.h"

#include <algorithm>

#include "rules/Json.h"
#include "rules/NumberReader.h"

namespace rules {
namespace {

bool isArrayOfArrays(const Json& list) {
    if (!list.isArray()) return false;
    for (int k = 0; k < list.count(); ++k) {
        if (!list[k].isArray()) return false;
    }
    return true;
}

// An entry is a marker, an x, then a y at positions 2, 5, 8 and so on, each adding a node with the
// same number and x: ["a", 1, 2, 0, 0, 3] gives nodes at (1, 2) and (1, 3). Where the link list is
// shorter, its missing first end is not 0, so the marker alone decides.
void readNodes(const Json& nodeList, const Json& linkList, Level& level) {
    std::string number;
    float x = 0.f;
    for (int k = 0; k < nodeList.count(); ++k) {
        const Json entry = nodeList[k];
        for (int j = 0; j < entry.count(); ++j) {
            if (j == 0) {
                // The marker and the first end of the link entry of the same
                // position decide whether the entry gets a number of its own.
                if (!(entry[0] == "") && !(linkList[k][0] == 0)) number = std::to_string(k + 1);
            } else if (j == 1) {
                x = entry[1].toFloat();
            } else if (j % 3 == 2) {
                level.nodes.push_back({number, k, x, entry[j].toFloat()});
            }
        }
    }
}

void readLinks(const Json& linkList, Level& level) {
    // Kept across entries: [1, 2] then ["", 3] give the links 1-2 and 1-3. An entry with one item
    // adds no link but can still set it for the next.
    std::string first;
    for (int k = 0; k < linkList.count(); ++k) {
        const Json entry = linkList[k];
        // Only the first two positions matter; later ones are ignored.
        if (entry.count() >= 1 && !(entry[0] == "") && !(entry[0] == 0)) first = entry[0].str();
        if (entry.count() < 2) continue;
        const std::string second = entry[1].str();
        const auto named = [&level](const std::string& end) {
            return std::any_of(level.nodes.begin(), level.nodes.end(),
                               [&end](const Level::Node& node) { return node.number == end; });
        };
        const std::optional<int> a = readNumber<int>(first);
        const std::optional<int> b = readNumber<int>(second);
        // The name test alone is not enough: a node may have the number "", which an empty end
        // would match, and only the number read refuses that.
        if (!named(first) || !named(second) || !a || !b) {
            level.brokenLink = "link entry " + std::to_string(k + 1) + " joins \"" + first + "\" and \"" + second +
                               "\", which are not both nodes of the level";
            return;
        }
        level.links.push_back({first, second, *a, *b});
    }
}

}  // namespace

std::optional<Level> Level::read(std::string_view line, std::string& why) {
    const Json json = Json::parse(line, &why);
    if (json.isMissing()) return std::nullopt;
    if (!json.isArray() || !isArrayOfArrays(json[0]) || !isArrayOfArrays(json[1])) {
        why = "it must be an array of a node list and a link list of arrays, then the answer";
        return std::nullopt;
    }
    Level level;
    const Json answer = json[2];
    level.hasAnswer = answer.isArray();
    // A missing answer counts 0 elements, so the list stays empty.
    for (int i = 0; i < answer.count(); ++i) level.answer.push_back(answer[i].str());
    level.nodeEntries = json[0].count();
    level.linkEntries = json[1].count();
    readNodes(json[0], json[1], level);
    readLinks(json[1], level);
    return level;
}

bool Level::hasNode(int number) const {
    const std::string text = std::to_string(number);
    return std::any_of(nodes.begin(), nodes.end(), [&text](const Node& node) { return node.number == text; });
}

}  // namespace rules

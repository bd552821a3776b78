#include "LevelReader.h"

#include "rules/Json.h"
#include "rules/Level.h"
#include "rules/NumberReader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace levelgen {

namespace {

// Far more than a 480 x 480 board can show with nodes 80 apart.
constexpr int kMaxEntries = 1000;
// What kMaxEntries nodes of [number, x, y] hold. One node entry may add a node for every
// third value, and the game looks each link's ends up among all of them.
constexpr int kMaxNodeValues = 3 * kMaxEntries;
// A level nests three deep; anything far deeper is no level, and refusing it before parsing
// keeps a hostile line from exhausting the stack when its parts are printed.
constexpr int kMaxDepth = 8;

// Brackets open outside strings, at the deepest point of the line.
int nestingDepth(std::string_view line) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : line) {
        if (inString) {
            // The character after a backslash is passed over, so an escaped quote does not end the
            // string and brackets behind it stay uncounted.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// A part of the line as it is written, short enough for one line of the report.
std::string shown(const rules::Json& value) {
    std::string text = value.str();
    if (value == text) {
        // Only a string equals its own text form.
        text = quoted(text);
    } else if (text.empty() && !value.isMissing()) {
        text = "null";
    }
    if (text.size() > 40) {
        text = text.substr(0, 37) + "...";
    }
    return text;
}

Problem formatProblem(std::string detail) { return {"format", std::move(detail)}; }

// Checking pairs of nodes and links takes the square of their number, so a line far larger
// than any board is refused before the game's reader looks its links up.
std::optional<Problem> tooLarge(const rules::Json& line) {
    const char* const lists[] = {"node list", "link list", "answer list"};
    for (int k = 0; k < 3; ++k) {
        const int entries = line[k].count();
        if (entries > kMaxEntries) {
            return formatProblem("the " + std::string(lists[k]) + " has " + std::to_string(entries) +
                                 " entries; a board holds at most " + std::to_string(kMaxEntries));
        }
    }
    int values = 0;
    for (int k = 0; k < line[0].count(); ++k) {
        values += line[0][k].count();
    }
    if (values > kMaxNodeValues) {
        return formatProblem("the node list holds " + std::to_string(values) + " values; the nodes of a board take at most " +
                             std::to_string(kMaxNodeValues));
    }
    return std::nullopt;
}

// Holds the line as it is written beside the level the game reads from it, and turns every
// difference into a problem.
class Judgement {
public:
    Judgement(const rules::Json& line, const rules::Level& game) : line_(line), game_(game) {}

    LevelReader::Result run() {
        judgeNodes();
        judgeLinks();
        judgeAnswer();
        LevelReader::Result result;
        if (problems_.empty()) {
            result.level = std::move(level_);
        }
        result.problems = std::move(problems_);
        return result;
    }

private:
    void fail(std::string detail) { problems_.push_back(formatProblem(std::move(detail))); }

    // The game places a node where its text form reads as a number; one that does not, or
    // that no float holds, lands elsewhere (at 0) without a word.
    static bool atOwnPlace(const rules::Json& written, float placed) {
        const std::optional<double> value = rules::readNumber<double>(written.str());
        return value && std::fabs(*value) <= std::numeric_limits<float>::max() &&
               static_cast<float>(*value) == placed;
    }

    // The game finds a node by the name "node_" + this text.
    bool namesANode(const std::string& text) const {
        return !text.empty() && std::any_of(game_.nodes.begin(), game_.nodes.end(),
                                            [&text](const rules::Level::Node& node) { return node.number == text; });
    }

    void judgeNodes() {
        const rules::Json entries = line_[0];
        std::vector<std::vector<const rules::Level::Node*>> built(static_cast<std::size_t>(game_.nodeEntries));
        for (const rules::Level::Node& node : game_.nodes) {
            built[static_cast<std::size_t>(node.entry)].push_back(&node);
        }
        for (int k = 0; k < game_.nodeEntries; ++k) {
            const rules::Json entry = entries[k];
            const std::string name = "node entry " + std::to_string(k + 1);
            const std::string number = std::to_string(k + 1);
            const std::vector<const rules::Level::Node*>& nodes = built[static_cast<std::size_t>(k)];
            if (entry.count() != 3 || nodes.size() != 1) {
                std::string detail = name + " is " + shown(entry) + "; it must be [number, x, y]";
                if (nodes.size() != 1) {
                    detail += ", and the game builds " +
                              (nodes.empty() ? std::string("no node") : std::to_string(nodes.size()) + " nodes") +
                              " from it";
                }
                fail(std::move(detail));
                continue;
            }
            const rules::Level::Node& node = *nodes.front();
            if (node.number != number) {
                fail(name + " is marked " + shown(entry[0]) + ", but the game numbers its node " + quoted(node.number) +
                     ", not " + number +
                     " (an empty marker, or a link entry of the same place starting at 0, keeps the number before)");
            } else if (entry[0].str() != number) {
                fail(name + " is marked " + shown(entry[0]) + "; its marker must be its number " + number);
            }
            if (!atOwnPlace(entry[1], node.x) || !atOwnPlace(entry[2], node.y)) {
                fail(name + " has a coordinate that is not a number: " + shown(entry));
                continue;
            }
            level_.nodes.push_back({node.x, node.y});
        }
    }

    void judgeLinks() {
        const rules::Json entries = line_[1];
        bool shaped = true;
        for (int k = 0; k < game_.linkEntries; ++k) {
            if (entries[k].count() != 2) {
                fail("link entry " + std::to_string(k + 1) + " is " + shown(entries[k]) + "; it must be [node, node]");
                shaped = false;
            }
        }
        if (!game_.brokenLink.empty()) {
            std::string detail = game_.brokenLink;
            // With every entry a pair, each before the broken one gave a link.
            const int after = game_.linkEntries - static_cast<int>(game_.links.size()) - 1;
            if (shaped && after > 0) {
                detail += ", and the game reads none of the " + std::to_string(after) + " link entries after it";
            }
            fail(std::move(detail));
        }
        if (!shaped) {
            // The game skips an entry without two ends, so its links no longer line up with the entries.
            return;
        }
        for (std::size_t k = 0; k < game_.links.size(); ++k) {
            const rules::Json entry = entries[static_cast<int>(k)];
            const rules::Level::Link& link = game_.links[k];
            if (link.first != entry[0].str() || link.second != entry[1].str()) {
                fail("link entry " + std::to_string(k + 1) + " is " + shown(entry) + ", but the game joins " +
                     quoted(link.first) + " and " + quoted(link.second) +
                     " (an empty or zero first end takes the one before)");
                continue;
            }
            level_.links.push_back({link.a, link.b});
        }
    }

    void judgeAnswer() {
        if (!game_.hasAnswer) {
            if (line_.count() < 3) {
                fail("the line has " + std::to_string(line_.count()) +
                     " elements; it needs a node list, a link list and an answer list");
            } else {
                fail("the answer list is " + shown(line_[2]) + ", not an array");
            }
            return;
        }
        for (std::size_t k = 0; k < game_.answer.size(); ++k) {
            const std::string& text = game_.answer[k];
            const std::optional<int> number = rules::readNumber<int>(text);
            if (!namesANode(text) || !number) {
                fail("answer entry " + std::to_string(k + 1) + " " + shown(line_[2][static_cast<int>(k)]) +
                     " is not a node number");
                continue;
            }
            level_.answer.push_back(*number);
        }
    }

    const rules::Json& line_;
    const rules::Level& game_;
    Level level_;
    std::vector<Problem> problems_;
};

}  // namespace

LevelReader::Result LevelReader::read(std::string_view line) {
    if (line.empty()) {
        return {std::nullopt, {{"not JSON", "the line is empty"}}};
    }
    if (nestingDepth(line) > kMaxDepth) {
        return {std::nullopt, {formatProblem("the line nests more than " + std::to_string(kMaxDepth) + " levels deep")}};
    }
    // The line as it is written, read by the game's own JSON reader, for its sizes and for
    // what each entry looks like.
    std::string why;
    const rules::Json written = rules::Json::parse(line, &why);
    if (written.isMissing()) {
        return {std::nullopt, {{"not JSON", why}}};
    }
    if (std::optional<Problem> problem = tooLarge(written)) {
        return {std::nullopt, {std::move(*problem)}};
    }
    const std::optional<rules::Level> game = rules::Level::read(line, why);
    if (!game) {
        return {std::nullopt, {formatProblem("the game reads no level from the line: " + why)}};
    }
    return Judgement(written, *game).run();
}

}  // namespace levelgen

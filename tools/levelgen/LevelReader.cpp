/*
 * Turns one line of text into a Level, or into a list of problems that say where the line departs
 * from the expected form. LevelReader::read refuses empty, too deeply nested and unparsable lines,
 * then hands the parsed value to a Reading, which goes through nodes, links and answer in that
 * order, because the latter two are checked against the node count. Problems are gathered rather
 * than ending at the first, and a single one is enough to withhold the level. Only the form is
 * judged here: a self link or a repeated link passes.
 */
#include "LevelReader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace levelgen {

namespace {

using nlohmann::json;

// Far more than a 480 x 480 board can show with nodes 80 apart.
constexpr std::size_t kMaxEntries = 1000;

// The game names nodes and links from the text form of a value: a whole number gives its
// digits, a string gives itself, anything else names nothing.
std::optional<std::string> textForm(const json& value) {
    if (value.is_string()) {
        return value.get<std::string>();
    }
    // Unsigned has to be asked first: the library also calls unsigned values integers, and one
    // above the signed 64-bit range would not survive the signed conversion below.
    if (value.is_number_unsigned()) {
        return std::to_string(value.get<std::uint64_t>());
    }
    if (value.is_number_integer()) {
        return std::to_string(value.get<std::int64_t>());
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // 3.0 gives "3" and 2.5 gives nothing. Below 1e15 a double holds whole numbers exactly and
        // the cast to 64 bits cannot overflow.
        if (std::isfinite(number) && std::round(number) == number && std::abs(number) < 1e15) {
            return std::to_string(static_cast<std::int64_t>(number));
        }
    }
    return std::nullopt;
}

std::optional<double> numberForm(const json& value) {
    if (value.is_number()) {
        return value.get<double>();
    }
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        double number = 0;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), number);
        // The whole text must be used up, so "12px" and an empty string are refused. from_chars
        // also accepts "inf" and "nan", which is why readNodes tests for finite values afterwards.
        if (result.ec == std::errc() && result.ptr == text.data() + text.size()) {
            return number;
        }
    }
    return std::nullopt;
}

// A node number is exactly the decimal form of 1 to nodeCount, as the game looks nodes up
// by the name "node_" + that text.
std::optional<int> nodeNumber(const json& value, int nodeCount) {
    const std::optional<std::string> text = textForm(value);
    if (!text || text->empty() || text->size() > 6) {
        return std::nullopt;
    }
    int number = 0;
    const auto result = std::from_chars(text->data(), text->data() + text->size(), number);
    // Writing the number back and comparing catches other spellings of it: "07" reads as 7 but
    // comes back as "7", so it is refused. The length limit above keeps the value well inside an
    // int.
    if (result.ec != std::errc() || result.ptr != text->data() + text->size() || number < 1 || number > nodeCount ||
        std::to_string(number) != *text) {
        return std::nullopt;
    }
    return number;
}

std::string shown(const json& value) {
    // Output is forced to ASCII, so the cut below cannot split a multi-byte character, and bytes
    // that are not valid UTF-8 are replaced instead of raising an exception. Long text ends up at
    // 37 + 3 = 40 characters.
    std::string text = value.dump(-1, ' ', true, json::error_handler_t::replace);
    if (text.size() > 40) {
        text = text.substr(0, 37) + "...";
    }
    return text;
}

// Serves for one run: it keeps a reference to the parsed value, which must outlive it, and run()
// moves the level and the problems out.
class Reading {
public:
    explicit Reading(const json& root) : root_(root) {}

    LevelReader::Result run() {
        if (!root_.is_array()) {
            fail("the line is " + shown(root_) + ", not a JSON array");
        } else if (root_.size() < 3) {
            // Fewer than three elements end the reading here; elements after the third are not
            // looked at.
            fail("the line has " + std::to_string(root_.size()) +
                 " elements; it needs a node list, a link list and an answer list");
        } else if (tooLong(root_[0], "node list") || tooLong(root_[1], "link list") ||
                   tooLong(root_[2], "answer list")) {
            // Checking pairs of nodes and links takes the square of their number.
        } else {
            // Nodes come first because readNodes sets nodeCount_, the upper bound for the node
            // numbers in the other two lists.
            readNodes(root_[0]);
            readLinks(root_[1]);
            readAnswer(root_[2]);
        }
        LevelReader::Result result;
        // Tested before the problems are moved out. A skipped node entry would shift the later
        // nodes to wrong numbers, so a partly filled level must not get out.
        if (problems_.empty()) {
            result.level = std::move(level_);
        }
        result.problems = std::move(problems_);
        return result;
    }

private:
    void fail(std::string detail) { problems_.push_back({"format", std::move(detail)}); }

    bool tooLong(const json& list, const char* what) {
        // A value that is not an array passes here and is reported by isList when its turn comes.
        if (list.is_array() && list.size() > kMaxEntries) {
            fail("the " + std::string(what) + " has " + std::to_string(list.size()) +
                 " entries; a board holds at most " + std::to_string(kMaxEntries));
            return true;
        }
        return false;
    }

    bool isList(const json& value, const char* what) {
        if (!value.is_array()) {
            fail(std::string(what) + " is " + shown(value) + ", not an array");
            return false;
        }
        return true;
    }

    void readNodes(const json& list) {
        if (!isList(list, "the node list")) {
            return;
        }
        for (std::size_t k = 0; k < list.size(); ++k) {
            const json& entry = list[k];
            const std::string name = "node entry " + std::to_string(k + 1);
            // A fourth to sixth element would make the game add a second node of the same
            // number, so the entry must be exactly [number, x, y].
            if (!entry.is_array() || entry.size() != 3) {
                fail(name + " is " + shown(entry) + "; it must be [number, x, y]");
                continue;
            }
            const std::optional<std::string> marker = textForm(entry[0]);
            // A wrong marker is reported without skipping the entry, so bad coordinates in the
            // same entry are reported too. The third entry must be marked 3 or "3".
            if (!marker || *marker != std::to_string(k + 1)) {
                fail(name + " is marked " + shown(entry[0]) + "; its marker must be its number " +
                     std::to_string(k + 1));
            }
            const std::optional<double> x = numberForm(entry[1]);
            const std::optional<double> y = numberForm(entry[2]);
            if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y)) {
                fail(name + " has a coordinate that is not a number: " + shown(entry));
                continue;
            }
            level_.nodes.push_back({*x, *y});
        }
        // Counts the entries, not the nodes that were accepted, so that one bad node entry does
        // not make the links naming it look wrong as well. If the node list is not an array the
        // count stays 0 and no node number is accepted.
        nodeCount_ = static_cast<int>(list.size());
    }

    void readLinks(const json& list) {
        if (!isList(list, "the link list")) {
            return;
        }
        for (std::size_t k = 0; k < list.size(); ++k) {
            const json& entry = list[k];
            const std::string name = "link entry " + std::to_string(k + 1);
            if (!entry.is_array() || entry.size() != 2) {
                fail(name + " is " + shown(entry) + "; it must be [node, node]");
                continue;
            }
            const std::optional<int> a = nodeNumber(entry[0], nodeCount_);
            const std::optional<int> b = nodeNumber(entry[1], nodeCount_);
            if (!a || !b) {
                fail(name + " " + shown(entry) + " names a node that does not exist");
                continue;
            }
            level_.links.push_back({*a, *b});
        }
    }

    void readAnswer(const json& list) {
        if (!isList(list, "the answer list")) {
            return;
        }
        for (std::size_t k = 0; k < list.size(); ++k) {
            const std::optional<int> number = nodeNumber(list[k], nodeCount_);
            if (!number) {
                fail("answer entry " + std::to_string(k + 1) + " " + shown(list[k]) + " is not a node number");
                continue;
            }
            level_.answer.push_back(*number);
        }
    }

    const json& root_;
    Level level_;
    int nodeCount_ = 0;
    std::vector<Problem> problems_;
};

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

// A level nests three deep; anything far deeper is no level, and refusing it before parsing
// keeps a hostile line from exhausting the stack when its parts are printed.
constexpr int kMaxDepth = 8;

}  // namespace

LevelReader::Result LevelReader::read(std::string_view line) {
    if (line.empty()) {
        return {std::nullopt, {{"not JSON", "the line is empty"}}};
    }
    if (nestingDepth(line) > kMaxDepth) {
        return {std::nullopt, {{"format", "the line nests more than " + std::to_string(kMaxDepth) + " levels deep"}}};
    }
    json root;
    try {
        root = json::parse(line.begin(), line.end());
    } catch (const json::parse_error& error) {
        // parse_error derives from json::exception, so it must be caught first; the handler after
        // it gets what else the parser throws, such as a number like 1e999 that no double can
        // hold.
        return {std::nullopt,
                {{"not JSON", "the line does not parse as JSON (at byte " + std::to_string(error.byte) + ")"}}};
    } catch (const json::exception&) {
        return {std::nullopt, {{"not JSON", "the line holds a number too large to read"}}};
    }
    return Reading(root).run();
}

}  // namespace levelgen

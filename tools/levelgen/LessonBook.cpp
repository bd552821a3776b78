/*
 * Turns the text of a lessons file into levels with an answer, and leaves out lessons that break a
 * rule or do not show their idea. load() calls read(), which calls parse(); parse() reads nodes
 * and links, derives a stroke from them, then puts the level through the level rules and
 * showsIdea(). Problems are gathered as text along the way, and load() is where they become an
 * exception. The list in ideas() ties this together, since the place of an idea in it is its rank
 * in the teaching order.
 */
#include "LessonBook.h"

#include "DifficultyKinds.h"
#include "LevelLooks.h"
#include "LevelRules.h"
#include "StrokeCounter.h"
#include "engine/FileReader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <set>
#include <stdexcept>
#include <utility>

namespace levelgen {

namespace {

using json = nlohmann::json;
using Trap = DifficultyKinds::Trap;

// The kinds of trap a move can walk into, beside the wrong start.
std::vector<Trap> moveTraps(const DifficultyKinds& kinds) {
    std::vector<Trap> traps = kinds.traps();
    // A wrong start is chosen before the first move, so it must not count against a lesson about a
    // trap met on the way.
    std::erase(traps, Trap::wrongStart);
    return traps;
}

std::string listed(const std::vector<Trap>& traps) {
    std::string text;
    for (const Trap kind : traps) {
        text += (text.empty() ? "" : ", ") + std::string(DifficultyKinds::name(kind));
    }
    return text.empty() ? "none" : text;
}

// Whether the only kind of trap a move can walk into is `kind`.
std::vector<Problem> onlyTrap(const DifficultyKinds& kinds, Trap kind, const std::string& what) {
    const std::vector<Trap> traps = moveTraps(kinds);
    // Comparing with a list of exactly one kind refuses both a level without the trap and a level
    // that has a second kind beside it.
    if (traps == std::vector<Trap>{kind}) {
        return {};
    }
    return {{"lesson", "its only trap must be " + what + " (" + DifficultyKinds::name(kind) + "); the traps are " +
                           listed(traps)}};
}

// One lesson's entry, read into a level; the problems name the rule broken.
std::optional<Level> readLevel(const json& entry, std::vector<Problem>& problems) {
    static const std::set<std::string> kFields{"idea", "name", "nodes", "links"};
    // An unknown field does not stop the reading, so faults in the nodes and links are named in
    // the same run; the recorded problem still keeps the lesson out.
    for (const auto& [key, value] : entry.items()) {
        if (kFields.count(key) == 0) {
            problems.push_back({"fields", "unknown field \"" + key + "\""});
        }
    }
    Level level;
    // A missing field comes back as null, which fails the list test below just as a value of the
    // wrong type does. value() needs an object, which parse() has made sure of before the call.
    const json nodes = entry.value("nodes", json());
    if (!nodes.is_array() || nodes.empty()) {
        problems.push_back({"nodes", "\"nodes\" must be a list of [x, y] in level units"});
        return std::nullopt;
    }
    for (const json& node : nodes) {
        if (!node.is_array() || node.size() != 2 || !node[0].is_number() || !node[1].is_number()) {
            // The nodes read so far are all in the level, so their count plus 1 is the number of
            // the one at fault: after two good nodes the message names node 3.
            problems.push_back({"nodes", "node " + std::to_string(level.nodes.size() + 1) + " must be [x, y], got " +
                                             node.dump()});
            return std::nullopt;
        }
        level.nodes.push_back({node[0].get<double>(), node[1].get<double>()});
    }
    const json links = entry.value("links", json());
    if (!links.is_array() || links.empty()) {
        problems.push_back({"links", "\"links\" must be a list of [a, b] node numbers from 1"});
        return std::nullopt;
    }
    // The range is tested as long long, before the value is narrowed to int below, so a number too
    // large for int is refused and not cut down to a valid one. The test needs the node count,
    // which is why the nodes are read before the links.
    const auto isNode = [&](const json& end) {
        return end.is_number_integer() && end.get<long long>() >= 1 &&
               end.get<long long>() <= static_cast<long long>(level.nodes.size());
    };
    for (const json& link : links) {
        if (!link.is_array() || link.size() != 2 || !isNode(link[0]) || !isNode(link[1])) {
            problems.push_back({"links", "link " + link.dump() + " must be [a, b] with node numbers from 1 to " +
                                             std::to_string(level.nodes.size())});
            return std::nullopt;
        }
        level.links.push_back({link[0].get<int>(), link[1].get<int>()});
    }
    return level;
}

}  // namespace

// The position in this list is the rank parse() orders lessons by, and showsIdea() compares with
// the same strings. A new idea needs a branch there too, or its lessons are refused as teaching no
// idea.
const std::vector<std::string>& LessonBook::ideas() {
    static const std::vector<std::string> kIdeas{"odd start", "bridge last", "loop before joint", "crossing"};
    return kIdeas;
}

std::filesystem::path LessonBook::builtInFile() { return LEVELGEN_LESSONS_FILE; }

std::vector<Problem> LessonBook::showsIdea(const std::string& idea, const Level& level) {
    const DifficultyKinds kinds(level);
    if (idea == "odd start") {
        // Started right it cannot go wrong: the start is the whole lesson.
        if (!kinds.has(Trap::wrongStart) || kinds.trapChance() > 0) {
            return {{"lesson", "only a start away from the two odd nodes may fail, and neither may be a loose end; "
                               "the traps are " + listed(kinds.traps())}};
        }
        return {};
    }
    if (idea == "bridge last") {
        return onlyTrap(kinds, Trap::bridge, "crossing the bridge early");
    }
    if (idea == "loop before joint") {
        return onlyTrap(kinds, Trap::jointLoop, "leaving the joint with its loop undrawn");
    }
    if (idea == "crossing") {
        // This idea is judged by the drawing alone; which traps the level has does not matter
        // here.
        if (LevelLooks::of(level).crossings == 0) {
            return {{"lesson", "no two links cross, so there is no crossing to pass straight over"}};
        }
        return {};
    }
    return {{"idea", "\"" + idea + "\" is no idea a lesson teaches"}};
}

// Text that is not JSON or has the wrong layout ends the parse at once, as there are no lessons to
// go through. Faults inside a lesson only leave out that lesson, and the rest are still read and
// judged.
LessonBook::Result LessonBook::parse(std::string_view text, const std::string& file) {
    Result result;
    const auto fail = [&](const std::string& where, const std::string& rule, const std::string& detail) {
        result.problems.push_back(file + ": " + where + rule + ": " + detail);
    };
    json root;
    try {
        root = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& error) {
        fail("", "not JSON", error.what());
        return result;
    }
    // The order of the tests matters: operator[] with a name is only for objects, and on this
    // changeable root it would insert a missing "lessons" as null, so is_object() and contains()
    // come first.
    if (!root.is_object() || !root.contains("lessons") || !root["lessons"].is_array() || root["lessons"].empty() ||
        root.size() != 1) {
        fail("", "layout", "the file must hold one object with a list \"lessons\", and nothing else");
        return result;
    }
    const json& lessons = root["lessons"];
    std::size_t taught = 0;  // index into ideas() of the latest idea so far
    for (std::size_t k = 0; k < lessons.size(); ++k) {
        const json& entry = lessons[k];
        const std::size_t before = result.problems.size();  // a lesson that adds any is left out
        // The idea is taken out before the entry is known to be an object, because the prefix of
        // the messages names it; an entry without a usable one gets an empty idea.
        const std::string idea = entry.is_object() && entry.contains("idea") && entry["idea"].is_string()
                                     ? entry["idea"].get<std::string>()
                                     : "";
        const std::string where = "lesson " + std::to_string(k + 1) + " (" + (idea.empty() ? "no idea" : idea) +
                                  ", level " + std::to_string(kFirstLevel + static_cast<int>(k)) + "): ";
        if (!entry.is_object()) {
            fail(where, "layout", "a lesson is an object with \"idea\", \"name\", \"nodes\" and \"links\"");
            continue;
        }
        const auto place = std::find(ideas().begin(), ideas().end(), idea);
        if (place == ideas().end()) {
            std::string known;
            for (const std::string& name : ideas()) {
                known += (known.empty() ? "\"" : ", \"") + name + "\"";
            }
            fail(where, "idea", "\"idea\" must be one of " + known);
            continue;
        }
        const std::size_t order = static_cast<std::size_t>(place - ideas().begin());
        // A lesson may repeat the latest idea or go one further. With "bridge last" taught (rank
        // 1), "odd start" (0) is too late, "bridge last" and "loop before joint" (1 and 2) pass,
        // and "crossing" (3) is too early. At the first lesson taught is 0 though nothing has been
        // taught, so rank 1 would slip through without the separate test for k == 0.
        if (order < taught) {
            fail(where, "order", "\"" + idea + "\" comes after \"" + ideas()[taught] + "\" has been taught; the ideas go " +
                                     "in their order, each lesson the idea before it or the next");
        } else if (order > taught + 1 || (k == 0 && order > 0)) {
            fail(where, "order", "\"" + idea + "\" comes before \"" + ideas()[k == 0 ? 0 : taught + 1] +
                                     "\" has been taught");
        }
        // A misplaced idea still moves the mark, so a skipped idea is reported once and not again
        // at the lessons after it: ranks 0, 2, 2 give one order problem.
        taught = std::max(taught, order);
        std::vector<Problem> problems;
        std::optional<Level> level = readLevel(entry, problems);
        if (level) {
            // The lesson's answer is any stroke its links allow.
            const StrokeCounter strokes(*level);
            if (strokes.validStarts().empty()) {
                problems.push_back({"stroke", "no one stroke travels every link: the links must be one piece with "
                                              "no node or two nodes of an odd number of links"});
            } else {
                // The stroke goes in before the rules run, so that they judge the level complete
                // with its answer. Without a valid start there is no stroke to store, and both
                // checks are skipped.
                level->answer = strokes.strokeFrom(strokes.validStarts().front());
                for (const std::vector<Problem>& found : {LevelRules::check(*level), showsIdea(idea, *level)}) {
                    problems.insert(problems.end(), found.begin(), found.end());
                }
            }
        }
        for (const Problem& problem : problems) {
            fail(where, problem.rule, problem.detail);
        }
        // Comparing the counts also catches an order problem, which was added before the level was
        // read. The name serves only messages, so a missing one or one that is no text becomes
        // empty and is no fault.
        if (result.problems.size() == before && level) {
            const std::string name = entry.value("name", json()).is_string() ? entry["name"].get<std::string>() : "";
            result.lessons.push_back({idea, name, std::move(*level)});
        }
    }
    // With no problems so far no idea was skipped, so taught alone tells how far the lessons got:
    // ending at "loop before joint" gives 2 + 1 < 4, and "crossing" is named as missing. After
    // other problems this is left out, since the end may only be a result of them.
    if (result.problems.empty() && taught + 1 < ideas().size()) {
        fail("", "ideas", "the lessons end before \"" + ideas()[taught + 1] + "\" is taught");
    }
    return result;
}

LessonBook::Result LessonBook::read(const std::filesystem::path& file) {
    const engine::FileReader::Result content = engine::FileReader::read(file);
    // An unreadable file becomes a problem like the others, so callers of read() have one place to
    // look.
    if (!content.text) {
        Result result;
        result.problems.push_back(file.filename().string() + ": unreadable: " + content.error);
        return result;
    }
    return parse(*content.text, file.filename().string());
}

std::vector<Lesson> LessonBook::load(const std::filesystem::path& file) {
    Result result = read(file);
    if (!result.problems.empty()) {
        std::string message = "the lessons in " + file.string() + " break " + std::to_string(result.problems.size()) +
                              " rule(s):";
        for (const std::string& problem : result.problems) {
            message += "\n  " + problem;
        }
        throw std::runtime_error(message);
    }
    // The lessons are a member of a local object, which a plain return would copy; the move hands
    // over the list itself.
    return std::move(result.lessons);
}

}  // namespace levelgen

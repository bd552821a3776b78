#pragma once

#include "Level.h"
#include "Problem.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace levelgen {

// One of the first levels, drawn by hand to show one idea.
struct Lesson {
    std::string idea;  // one of LessonBook::ideas()
    std::string name;  // what the drawing is, for messages
    Level level;       // nodes, links and a stroke over them as its answer
};

// The first levels after the triangle, each teaching one idea, read from lessons.json:
//   {"lessons": [{"idea": "odd start", "name": "kite", "nodes": [[240,440],[40,240],...],
//                 "links": [[1,2],[2,3],...]}, ...]}
// Nodes are in level units, as in the level file; links name nodes by number from 1. Lesson
// k (from 0) is level kFirstLevel + k. The ideas come in the order of ideas(), each at least
// once, and every lesson must keep the level rules and show its idea by the measured traps.
class LessonBook {
public:
    static constexpr int kFirstLevel = 2;  // level number, from 1: level 1 stays the triangle

    // In the order they are taught: a stroke starts at a node of an odd number of links; a
    // bridge is left for last; a loop is finished before leaving its joint; lines that cross
    // meet at no node.
    static const std::vector<std::string>& ideas();

    struct Result {
        std::vector<Lesson> lessons;
        std::vector<std::string> problems;  // "file: lesson N (idea): rule: detail"
    };

    // The lessons file of the source tree the tool was built from.
    static std::filesystem::path builtInFile();
    static Result read(const std::filesystem::path& file);
    // The text of a lessons file; `file` names it in the problems.
    static Result parse(std::string_view text, const std::string& file);
    // As read(), but any problem is an error whose message lists them all: for the generator.
    static std::vector<Lesson> load(const std::filesystem::path& file);

    // What keeps `level` from showing `idea`, by its measured traps and looks; empty when it does.
    static std::vector<Problem> showsIdea(const std::string& idea, const Level& level);
};

}  // namespace levelgen

#pragma once

#include "Blueprint.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace levelgen {

// The figures of one theme file: a pack of drawings that fills a page.
struct FigureTheme {
    std::string theme;  // the file's name without ".json"
    std::string title;
    std::vector<Blueprint> figures;
    // Rewarding drawings for the last level of a page.
    std::vector<Blueprint> breathers;
};

// Reads the hand-drawn figures (animals, tools, letters, ...) from figures/<theme>.json into
// blueprints the generator treats like its own. A file holds
//   {"theme": "animals", "title": "Animals", "figures": [
//     {"name": "cat", "symmetry": "mirror", "points": [[0,0],[2,0],[1,3]],
//      "links": [[0,1],[1,2],[2,0]], "keep": [[0,1]], "breather": false}]}
// Points are in lattice units, x right and y up, whole or half; links name points by index;
// "keep" lists the lines the picture cannot do without (optional), "breather" marks a
// rewarding figure (optional). Symmetry is "none", "mirror" (left and right), "updown",
// "D2", or "Cn" / "Dn" for n = 2 to 8, about the middle of the figure's box.
//
// A figure's family is its theme and name, with a trailing number dropped, so that "fish"
// and "fish 2" count as one drawing.
class FigureLibrary {
public:
    struct Problem {
        std::string file;
        std::string figure;  // empty when the file as a whole is wrong
        std::string rule;
        std::string detail;

        // "file: figure "name": rule: detail"
        std::string text() const;
    };

    struct Result {
        std::vector<FigureTheme> themes;
        std::vector<Problem> problems;
    };

    // The figures folder of the source tree the tool was built from.
    static std::filesystem::path builtInFolder();

    // Every *.json of the folder, in the order of their names. A file or figure that breaks a
    // rule is left out and named among the problems, and so is a figure that shares three
    // quarters of its lines, turned or mirrored, with one read before it.
    static Result read(const std::filesystem::path& folder);
    // One theme file's text; `file` is its name, which gives the theme.
    static Result parse(std::string_view text, const std::string& file);
    // As read(), but any problem is an error: its message lists them all.
    static std::vector<FigureTheme> load(const std::filesystem::path& folder);
};

}  // namespace levelgen

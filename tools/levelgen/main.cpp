// levelgen: makes the game's level file and checks one.
//
//   levelgen generate --seed S [--count N]   writes N levels (260 by default) to stdout
//   levelgen check FILE                      checks a level file, exit 1 on any defect
//   levelgen audit FILE                      judges it by the finger, variety, teaching, lesson
//                                            and mix rules a new level set must keep, exit 1
//                                            on any finding
//   levelgen figures [FOLDER]                lists the figures the generator draws from,
//                                            exit 1 on any broken file or figure
//   levelgen lessons [FILE]                  lists the first levels' lessons and what each
//                                            measures, exit 1 on any broken lesson

#include "DifficultyKinds.h"
#include "FigureLibrary.h"
#include "LessonBook.h"
#include "LevelAudit.h"
#include "LevelChecker.h"
#include "LevelGenerator.h"
#include "engine/FileReader.h"

#include <charconv>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace {

// Kept apart from exit code 1, so a script can tell a mistyped command from a defect found or a
// failed read.
constexpr int kUsageError = 2;

// Returns the exit code, so that a caller can report the problem and leave in one statement.
int usage(std::string_view problem) {
    std::cerr << "levelgen: " << problem << "\n"
              << "usage: levelgen generate --seed S [--count N]\n"
              << "       levelgen check FILE\n"
              << "       levelgen audit FILE\n"
              << "       levelgen figures [FOLDER]\n"
              << "       levelgen lessons [FILE]\n";
    return kUsageError;
}

// Accepts the text only when the whole of it is one number that fits Number. "12" gives 12, while
// "12x", " 12", "+12" and an empty text give nullopt.
template <typename Number>
std::optional<Number> parseNumber(std::string_view text) {
    Number value{};
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops quietly at the first character it can't use, so the end pointer has to be
    // compared as well: "12x" parses as 12 without an error code. A number too large for the type
    // sets the error code instead.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Reads the options, then makes all levels before writing the first. The seed is required, so that
// a run can be repeated from its command line; the count falls back to the full set.
int generate(int argc, char** argv) {
    std::optional<std::uint64_t> seed;
    int count = levelgen::LevelChecker::kLevelCount;
    // Options come in pairs of name and value after the command, hence the start at 2 and the step
    // of 2. They may stand in either order, and when one is repeated the last value wins.
    for (int k = 2; k < argc; k += 2) {
        const std::string_view option = argv[k];
        if (k + 1 >= argc) {
            return usage(std::string(option) + " needs a value");
        }
        const std::string_view value = argv[k + 1];
        if (option == "--seed") {
            // An unsigned type makes from_chars refuse a minus sign, so "-1" ends in the usage
            // message rather than wrapping round to a huge seed.
            seed = parseNumber<std::uint64_t>(value);
            if (!seed) {
                return usage("the seed must be a whole number from 0 to 18446744073709551615");
            }
        } else if (option == "--count") {
            const std::optional<int> parsed = parseNumber<int>(value);
            // The upper limit is the size of the full set; the number in the message below has to
            // follow kLevelCount.
            if (!parsed || *parsed < 1 || *parsed > levelgen::LevelChecker::kLevelCount) {
                return usage("the count must be a whole number from 1 to 260");
            }
            count = *parsed;
        } else {
            return usage("unknown option " + std::string(option));
        }
    }
    if (!seed) {
        return usage("generate needs --seed");
    }
    // Levels are gathered in memory first, so an exception while generating leaves stdout empty
    // instead of holding half a level file.
    std::ostringstream out;
    for (const levelgen::Level& level : levelgen::LevelGenerator(*seed).generate(count)) {
        out << level.toLine() << '\n';
    }
    std::cout << out.str() << std::flush;
    // The flush above brings out write errors, such as a full disk, in time for the stream state
    // to show them here.
    return std::cout ? 0 : 1;
}

// Serves both check and audit, which read the same file and differ only in the report they print.
// main() calls it only when argv[1] is one of the two, so argv[1] can be read before the count is
// tested.
int check(int argc, char** argv) {
    if (argc != 3) {
        return usage(std::string(argv[1]) + " needs exactly one file");
    }
    const std::filesystem::path path = argv[2];
    const engine::FileReader::Result content = engine::FileReader::read(path);
    if (!content.text) {
        std::cerr << "levelgen: cannot read " << path.string() << " (" << content.error << ")\n";
        return 1;
    }
    // The check keeps every rule: the level file's own and the set's; the audit lists only
    // the set's, summed up by rule.
    const levelgen::LevelChecker::Report audit = levelgen::LevelAudit::audit(*content.text);
    // The audit has run by now for either command. "audit" prints its report as it is, while
    // "check" hands its defects on to the level checker, so one report covers both.
    const levelgen::LevelChecker::Report report = std::string_view(argv[1]) == "audit"
                                                      ? audit
                                                      : levelgen::LevelChecker::check(*content.text, audit.defects);
    std::cout << report.text << std::flush;
    // The exit code follows the defects of the report just printed.
    return report.defects.empty() ? 0 : 1;
}

// Lists each theme with its figures, then the problems met while reading. Problems don't cut the
// list short: whatever was read is still shown, and the exit code tells that something was wrong.
int figures(int argc, char** argv) {
    if (argc > 3) {
        return usage("figures takes at most one folder");
    }
    const std::filesystem::path folder = argc == 3 ? argv[2] : levelgen::FigureLibrary::builtInFolder();
    const levelgen::FigureLibrary::Result result = levelgen::FigureLibrary::read(folder);
    std::ostringstream out;
    std::size_t count = 0;
    for (const levelgen::FigureTheme& theme : result.themes) {
        out << theme.theme << " (" << theme.title << "): " << theme.figures.size() << " figures, "
            << theme.breathers.size() << " breathers\n";
        // Both lists hold blueprints and are printed alike, so pointers to them let one loop serve
        // both without copying.
        for (const auto* list : {&theme.figures, &theme.breathers}) {
            for (const levelgen::Blueprint& figure : *list) {
                out << "  " << figure.name() << ": " << figure.symmetry() << ", " << figure.points().size()
                    << " points, " << figure.links().size() << " links\n";
            }
            // Breathers count as figures in the last line: a theme with 5 figures and 2 breathers
            // adds 7.
            count += list->size();
        }
    }
    for (const levelgen::FigureLibrary::Problem& problem : result.problems) {
        out << problem.text() << "\n";
    }
    out << result.themes.size() << " themes, " << count << " figures, " << result.problems.size() << " problems\n";
    std::cout << out.str() << std::flush;
    return result.problems.empty() ? 0 : 1;
}

// Works like figures(), but for the lesson file: lessons first, then problems, then the totals.
int lessons(int argc, char** argv) {
    if (argc > 3) {
        return usage("lessons takes at most one file");
    }
    const std::filesystem::path file = argc == 3 ? argv[2] : levelgen::LessonBook::builtInFile();
    const levelgen::LessonBook::Result result = levelgen::LessonBook::read(file);
    std::ostringstream out;
    // A lesson's level number comes from its place in the result, counted up from kFirstLevel, so
    // reordering the lessons renumbers them.
    int number = levelgen::LessonBook::kFirstLevel;
    for (const levelgen::Lesson& lesson : result.lessons) {
        out << "level " << number++ << ": " << lesson.idea << " (" << lesson.name << "), " << lesson.level.nodes.size()
            << " nodes, " << lesson.level.links.size() << " links | "
            << levelgen::DifficultyKinds(lesson.level).summary() << "\n";
    }
    for (const std::string& problem : result.problems) {
        out << problem << "\n";
    }
    out << result.lessons.size() << " lessons, " << result.problems.size() << " problems\n";
    std::cout << out.str() << std::flush;
    return result.problems.empty() ? 0 : 1;
}

}  // namespace

// Picks the command and turns its result into the exit code: 0 for success, 1 for defects or
// failures, 2 for wrong usage.
int main(int argc, char** argv) {
    try {
        // Without arguments the command is empty, matches none of the names below and ends in the
        // usage message.
        const std::string_view command = argc > 1 ? argv[1] : "";
        if (command == "generate") {
            return generate(argc, argv);
        }
        if (command == "check" || command == "audit") {
            return check(argc, argv);
        }
        if (command == "figures") {
            return figures(argc, argv);
        }
        if (command == "lessons") {
            return lessons(argc, argv);
        }
        return usage(argc > 1 ? "unknown command " + std::string(command) : "no command given");
    } catch (const std::exception& error) {
        // Standard exceptions from any command end here as one line on stderr and exit code 1.
        std::cerr << "levelgen: " << error.what() << "\n";
        return 1;
    }
}

#include "CaseName.h"
#include "FigureLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>

namespace levelgen {
namespace {

// A house: a square with a roof, its middle post and two crossing braces, mirrored left to
// right. Its points stay a fifth of its height apart and clear of every line.
const std::string kHouse =
    R"({"name": "house", "symmetry": "mirror",
        "points": [[0,0],[2,0],[4,0],[0,2],[2,2],[4,2],[2,4]],
        "links": [[0,1],[1,2],[0,3],[2,5],[3,4],[4,5],[3,6],[5,6],[1,4],[4,6],[0,4],[2,4]],
        "keep": [[3,6],[6,5]]})";

// A tent: a triangle on its ground line with the pole up the middle; nothing like the house.
const std::string kTent =
    R"({"name": "tent", "symmetry": "mirror",
        "points": [[0,0],[2,0],[4,0],[2,4]],
        "links": [[0,1],[1,2],[0,3],[2,3],[1,3]]})";

// A signpost: three arms from one joint, every arm kept.
const std::string kSignpost =
    R"({"name": "signpost", "symmetry": "none",
        "points": [[4,4],[0,4],[8,4],[4,0]], "links": [[0,1],[0,2],[0,3]], "keep": [[0,1],[0,2],[0,3]]})";

std::string theme(const std::string& figures, const std::string& name = "homes") {
    return R"({"theme": ")" + name + R"(", "title": "Homes", "figures": [)" + figures + "]}";
}

// The figure of kHouse with one field replaced.
std::string houseWith(const std::string& field, const std::string& value) {
    std::string figure = kHouse;
    const std::size_t at = figure.find("\"" + field + "\"");
    if (at == std::string::npos) {
        return figure.substr(0, figure.size() - 1) + ", \"" + field + "\": " + value + "}";
    }
    const std::size_t start = figure.find(':', at) + 1;
    std::size_t end = start;
    for (int depth = 0; end < figure.size(); ++end) {
        const char c = figure[end];
        depth += c == '[' || c == '{' ? 1 : c == ']' || c == '}' ? -1 : 0;
        if (depth < 0 || (depth == 0 && c == ',')) {
            break;
        }
    }
    return figure.substr(0, start) + " " + value + figure.substr(end);
}

TEST(LevelgenFigureLibrary, AFigureBecomesABlueprintWithItsSymmetryInOrbits) {
    const FigureLibrary::Result result = FigureLibrary::parse(theme(kHouse), "homes.json");
    ASSERT_TRUE(result.problems.empty()) << result.problems.front().text();
    ASSERT_EQ(result.themes.size(), 1U);
    const FigureTheme& homes = result.themes.front();
    EXPECT_EQ(homes.theme, "homes");
    EXPECT_EQ(homes.title, "Homes");
    ASSERT_EQ(homes.figures.size(), 1U);
    EXPECT_TRUE(homes.breathers.empty());
    const Blueprint& house = homes.figures.front();
    EXPECT_EQ(house.name(), "homes house");
    EXPECT_EQ(house.family(), "homes house");
    EXPECT_EQ(house.symmetry(), "mirror");
    EXPECT_EQ(house.span(), 5);
    EXPECT_EQ(house.points().size(), 7U);
    EXPECT_EQ(house.links().size(), 12U);
    // Each side and its mirror image come and go together; the post and the roof's middle
    // line lie on the mirror and stand alone.
    std::multiset<std::size_t> orbitSizes;
    for (const std::vector<int>& orbit : house.orbits()) {
        orbitSizes.insert(orbit.size());
    }
    EXPECT_EQ(orbitSizes, (std::multiset<std::size_t>{1, 1, 2, 2, 2, 2, 2}));
    // The roof, given with its ends either way round.
    std::vector<std::pair<int, int>> kept;
    for (const int link : house.kept()) {
        kept.push_back(house.links()[static_cast<std::size_t>(link)]);
    }
    EXPECT_EQ(kept, (std::vector<std::pair<int, int>>{{3, 6}, {5, 6}}));
}

TEST(LevelgenFigureLibrary, BreathersAndVariantsAreToldApart) {
    std::string wide = houseWith("name", "\"house 2\"");
    wide = wide.substr(0, wide.size() - 1) + R"(, "breather": true})";
    const FigureLibrary::Result result = FigureLibrary::parse(theme(kHouse + "," + wide), "homes.json");
    ASSERT_TRUE(result.problems.empty()) << result.problems.front().text();
    const FigureTheme& homes = result.themes.front();
    ASSERT_EQ(homes.figures.size(), 1U);
    ASSERT_EQ(homes.breathers.size(), 1U);
    EXPECT_EQ(homes.breathers.front().name(), "homes house 2");
    // A numbered variant is the same drawing to the generator's variety rules.
    EXPECT_EQ(homes.breathers.front().family(), homes.figures.front().family());
}

TEST(LevelgenFigureLibrary, TheTurnsOfARoundFigureAreItsOrbits) {
    // A square with its diagonals meeting in a middle point: under quarter turns the four sides
    // are one orbit and the four half-diagonals another.
    const std::string square = R"({"name": "tile", "symmetry": "C4",
        "points": [[0,0],[2,0],[2,2],[0,2],[1,1]],
        "links": [[0,1],[1,2],[2,3],[3,0],[0,4],[1,4],[2,4],[3,4]]})";
    const FigureLibrary::Result result = FigureLibrary::parse(theme(square), "homes.json");
    ASSERT_TRUE(result.problems.empty()) << result.problems.front().text();
    const Blueprint& tile = result.themes.front().figures.front();
    EXPECT_EQ(tile.symmetry(), "C4");
    ASSERT_EQ(tile.orbits().size(), 2U);
    EXPECT_EQ(tile.orbits()[0].size(), 4U);
    EXPECT_EQ(tile.orbits()[1].size(), 4U);
}

struct BrokenFigure {
    const char* what;
    std::string file;
    std::string text;
    std::string figure;  // the figure the problem names, empty for the file
    std::string rule;
    std::size_t loaded = 0;  // the figures the file still gives
};

// The first `count` points of a lattice six points wide and five high, each joined to the
// points beside and above it: a gap of a fifth of its width.
std::string fence(int count) {
    std::string points;
    std::string links;
    for (int k = 0; k < count; ++k) {
        points += (k > 0 ? ",[" : "[") + std::to_string(k % 6) + "," + std::to_string(k / 6) + "]";
        for (const int next : {k % 6 < 5 ? k + 1 : count, k + 6}) {
            if (next < count) {
                links += (links.empty() ? "[" : ",[") + std::to_string(k) + "," + std::to_string(next) + "]";
            }
        }
    }
    return R"({"name": "fence", "symmetry": "none", "points": [)" + points + R"(], "links": [)" + links + "]}";
}

const BrokenFigure kBrokenFigures[] = {
    {"not JSON", "homes.json", R"({"theme": "homes", "figures": [)", "", "not JSON"},
    {"not an object", "homes.json", "[1, 2]", "", "layout"},
    {"a file not named for its theme", "homes.json", theme(kHouse, "house"), "", "theme"},
    {"a file without the json ending", "homes.txt", theme(kHouse), "", "file name"},
    {"an unknown field of the file", "homes.json", theme(kHouse).insert(1, R"("page": 13, )"), "", "fields"},
    {"no title", "homes.json", R"({"theme": "homes", "figures": [)" + kHouse + "]}", "", "title"},
    {"no figures", "homes.json", theme(""), "", "figures"},
    {"a figure without a name", "homes.json", theme(houseWith("name", "3")), "#0", "name"},
    {"two figures of one name", "homes.json", theme(kHouse + "," + kHouse), "house", "name", 1},
    {"an unknown field of a figure", "homes.json", theme(houseWith("colour", "\"red\"")), "house", "fields"},
    {"an unknown symmetry", "homes.json", theme(houseWith("symmetry", "\"D9\"")), "house", "symmetry"},
    {"a breather flag that is not true or false", "homes.json", theme(houseWith("breather", "1")), "house",
     "breather"},
    {"a point that is not a pair", "homes.json", theme(houseWith("points", "[[0,0],[2]]")), "house", "points"},
    {"a coordinate off the half lattice", "homes.json", theme(houseWith("points", "[[0,0],[2,0.3]]")), "house",
     "points"},
    {"a link to a point that is not there", "homes.json", theme(houseWith("links", "[[0,1],[1,7]]")), "house",
     "links"},
    {"a link from a point to itself", "homes.json", theme(houseWith("links", "[[0,1],[1,1]]")), "house", "links"},
    {"a link that is not a pair", "homes.json", theme(houseWith("links", "[[0,1],[1]]")), "house", "links"},
    {"a link given twice, once reversed", "homes.json",
     theme(houseWith("links", "[[0,1],[1,2],[0,3],[2,5],[3,4],[4,5],[3,6],[5,6],[1,4],[4,6],[0,4],[2,4],[4,0]]")),
     "house", "repeated link"},
    {"a kept line that is not a link", "homes.json", theme(houseWith("keep", "[[0,6]]")), "house", "keep"},
    {"two points in one place", "homes.json", theme(R"({"name": "pair", "symmetry": "none",
        "points": [[0,0],[4,0],[4,0]], "links": [[0,1],[0,2]]})"),
     "pair", "same place"},
    {"a link over a point", "homes.json", theme(R"({"name": "rail", "symmetry": "none",
        "points": [[0,0],[2,0],[4,0],[2,2]], "links": [[0,2],[1,3],[0,3]]})"),
     "rail", "node on link"},
    {"points too close for the figure's size", "homes.json", theme(R"({"name": "wedge", "symmetry": "none",
        "points": [[0,0],[5,0],[0,0.5]], "links": [[0,1],[0,2]]})"),
     "wedge", "spacing"},
    // A square corner with its diagonal, one unit a side on a figure five long: a finger
    // tracing the diagonal passes the corner with too little to spare.
    {"a line that passes a joined point too close for a finger", "homes.json", theme(R"({"name": "corner",
        "symmetry": "none", "points": [[0,0],[1,0],[0,1],[5,5]], "links": [[0,1],[1,2],[2,0],[2,3]]})"),
     "corner", "finger margin"},
    {"more than 25 points keep a wider spacing", "homes.json", theme(fence(26)), "fence", "spacing"},
    // A long thin wedge: a level keeping both its long lines would break the level rules' angle.
    {"two lines meeting too sharply", "homes.json", theme(R"({"name": "spike", "symmetry": "none",
        "points": [[0,0],[10,0],[10,4]], "links": [[0,1],[0,2],[1,2]]})"),
     "spike", "sharp angle"},
    // Three kept arms ending in free points: the ends and the joint stay odd whatever goes.
    {"kept lines that leave more than two points odd", "homes.json", theme(kSignpost), "signpost", "keep"},
    {"a drawing in two pieces", "homes.json", theme(R"({"name": "pieces", "symmetry": "none",
        "points": [[0,0],[2,0],[0,3],[2,3]], "links": [[0,1],[2,3]]})"),
     "pieces", "connected"},
    {"a mirror that is not one", "homes.json", theme(R"({"name": "slope", "symmetry": "mirror",
        "points": [[0,0],[4,0],[4,2]], "links": [[0,1],[1,2],[2,0]]})"),
     "slope", "symmetry"},
};

class LevelgenBrokenFigure : public testing::TestWithParam<BrokenFigure> {};

TEST_P(LevelgenBrokenFigure, IsRefusedNamingFileFigureAndRule) {
    const BrokenFigure& broken = GetParam();
    const FigureLibrary::Result result = FigureLibrary::parse(broken.text, broken.file);
    ASSERT_FALSE(result.problems.empty()) << broken.what << " was taken";
    const FigureLibrary::Problem& problem = result.problems.front();
    EXPECT_EQ(problem.file, broken.file);
    EXPECT_EQ(problem.figure, broken.figure);
    EXPECT_EQ(problem.rule, broken.rule) << problem.text();
    EXPECT_FALSE(problem.detail.empty());
    // No broken figure reaches the generator.
    std::size_t loaded = 0;
    for (const FigureTheme& theme : result.themes) {
        loaded += theme.figures.size() + theme.breathers.size();
    }
    EXPECT_EQ(loaded, broken.loaded);
}

INSTANTIATE_TEST_SUITE_P(Rules, LevelgenBrokenFigure, testing::ValuesIn(kBrokenFigures), caseName<BrokenFigure>);

// The other side of the crowded case: at 25 points a fifth of the longer side is enough.
TEST(LevelgenFigureLibrary, TwentyFivePointsMayStandAFifthOfTheFigureApart) {
    const FigureLibrary::Result result = FigureLibrary::parse(theme(fence(25)), "homes.json");
    EXPECT_TRUE(result.problems.empty()) << result.problems.front().text();
}

TEST(LevelgenFigureLibrary, OneBrokenFigureLeavesTheOthersOfItsFile) {
    const std::string slope = R"({"name": "slope", "symmetry": "mirror",
        "points": [[0,0],[4,0],[4,2]], "links": [[0,1],[1,2],[2,0]]})";
    const FigureLibrary::Result result = FigureLibrary::parse(theme(slope + "," + kHouse), "homes.json");
    ASSERT_EQ(result.problems.size(), 1U);
    EXPECT_EQ(result.problems.front().text().rfind("homes.json: figure \"slope\": symmetry: ", 0), 0U)
        << result.problems.front().text();
    ASSERT_EQ(result.themes.size(), 1U);
    ASSERT_EQ(result.themes.front().figures.size(), 1U);
    EXPECT_EQ(result.themes.front().figures.front().name(), "homes house");
}

// Kept lines may leave odd points, as long as the lines that may go pair up all but two: the
// signpost keeping two arms becomes a level by leaving out the third.
TEST(LevelgenFigureLibrary, KeptLinesMayLeaveTwoPointsOdd) {
    std::string twoArms = kSignpost;
    twoArms.replace(twoArms.find(R"("keep": [[0,1],[0,2],[0,3]])"), std::string(R"("keep": [[0,1],[0,2],[0,3]])").size(),
                    R"("keep": [[0,1],[0,2]])");
    const FigureLibrary::Result result = FigureLibrary::parse(theme(twoArms), "homes.json");
    EXPECT_TRUE(result.problems.empty()) << result.problems.front().text();
}

class LevelgenFigureFolder : public testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("levelgen-figures-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    void write(const std::string& name, const std::string& text) const { std::ofstream(folder_ / name) << text; }

    std::filesystem::path folder_;
};

TEST_F(LevelgenFigureFolder, ThemesComeInTheOrderOfTheirFileNames) {
    write("zoo.json", theme(kTent, "zoo"));
    write("attic.json", theme(kHouse, "attic"));
    write("notes.txt", "not a theme");
    const FigureLibrary::Result result = FigureLibrary::read(folder_);
    ASSERT_TRUE(result.problems.empty()) << result.problems.front().text();
    ASSERT_EQ(result.themes.size(), 2U);
    EXPECT_EQ(result.themes[0].theme, "attic");
    EXPECT_EQ(result.themes[1].theme, "zoo");
    EXPECT_EQ(result.themes[1].figures.front().family(), "zoo tent");
}

// A figure drawing another's lines again, turned or mirrored, would give the set levels it
// refuses as lookalikes: the later one is left out and named, whichever file it is in.
TEST_F(LevelgenFigureFolder, AFigureThatRepeatsAnEarlierOneTurnedOrMirroredIsLeftOut) {
    // The house turned a quarter: its left and right are now top and bottom.
    const std::string turned = R"({"name": "house on its side", "symmetry": "updown",
        "points": [[0,0],[0,-2],[0,-4],[2,0],[2,-2],[2,-4],[4,-2]],
        "links": [[0,1],[1,2],[0,3],[2,5],[3,4],[4,5],[3,6],[5,6],[1,4],[4,6],[0,4],[2,4]]})";
    const struct Case {
        const char* name;
        std::string zoo;  // the figures of the later file; the earlier holds the house
        std::string leftOut;  // empty when nothing is
    } cases[] = {
        {"the house turned, in another file", theme(turned, "zoo"), "house on its side"},
        {"the house again, after a tent of the same file", theme(kTent + "," + houseWith("name", "\"shed\""), "zoo"),
         "shed"},
        {"a tent beside the house", theme(kTent, "zoo"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write("attic.json", theme(kHouse, "attic"));
        write("zoo.json", c.zoo);
        const FigureLibrary::Result result = FigureLibrary::read(folder_);
        ASSERT_EQ(result.themes.size(), 2U);
        EXPECT_EQ(result.themes[0].figures.size(), 1U);  // the first drawing always stays
        if (std::string(c.leftOut).empty()) {
            EXPECT_TRUE(result.problems.empty()) << result.problems.front().text();
            continue;
        }
        ASSERT_EQ(result.problems.size(), 1U);
        EXPECT_EQ(result.problems.front().text().rfind("zoo.json: figure \"" + c.leftOut +
                                                           "\": lookalike: it and figure \"house\" of attic.json share 100%",
                                                       0),
                  0U)
            << result.problems.front().text();
        for (const Blueprint& figure : result.themes[1].figures) {
            EXPECT_NE(figure.name(), "zoo " + c.leftOut);
        }
    }
}

TEST_F(LevelgenFigureFolder, LoadingRefusesAnyBrokenFileAndNamesEveryProblem) {
    write("attic.json", theme(kHouse, "attic"));
    write("cellar.json", "{");
    write("zoo.json", theme(houseWith("symmetry", "\"C9\""), "zoo"));
    try {
        FigureLibrary::load(folder_);
        FAIL() << "broken figures were loaded";
    } catch (const std::runtime_error& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("break 2 rule(s)"), std::string::npos) << message;
        EXPECT_NE(message.find("\n  cellar.json: not JSON: "), std::string::npos) << message;
        EXPECT_NE(message.find("\n  zoo.json: figure \"house\": symmetry: "), std::string::npos) << message;
    }
}

TEST_F(LevelgenFigureFolder, AMissingFolderIsAProblemNotACrash) {
    const FigureLibrary::Result result = FigureLibrary::read(folder_ / "nowhere");
    ASSERT_EQ(result.problems.size(), 1U);
    EXPECT_EQ(result.problems.front().rule, "folder");
    EXPECT_TRUE(result.themes.empty());
}

TEST_F(LevelgenFigureFolder, AFolderWhereAThemeFileShouldBeIsNamed) {
    std::filesystem::create_directories(folder_ / "odd.json");
    write("attic.json", theme(kHouse, "attic"));
    const FigureLibrary::Result result = FigureLibrary::read(folder_);
    ASSERT_EQ(result.problems.size(), 1U);
    EXPECT_EQ(result.problems.front().file, "odd.json");
    EXPECT_EQ(result.problems.front().rule, "unreadable");
    EXPECT_EQ(result.themes.size(), 1U);
}

// Every committed figure keeps the rules, so the generator never meets a broken one; and each
// theme can fill its page of ten with at most three of a drawing, and end it with a breather
// that is not the one the page before ended with.
TEST(LevelgenFigureLibrary, TheCommittedFiguresLoadAndFillAPageEach) {
    const FigureLibrary::Result result = FigureLibrary::read(FigureLibrary::builtInFolder());
    for (const FigureLibrary::Problem& problem : result.problems) {
        ADD_FAILURE() << problem.text();
    }
    EXPECT_GE(result.themes.size(), 14U);
    for (const FigureTheme& theme : result.themes) {
        std::set<std::string> families;
        for (const Blueprint& figure : theme.figures) {
            families.insert(figure.family());
        }
        EXPECT_GE(families.size(), 12U) << theme.theme;
        EXPECT_GE(theme.breathers.size(), 2U) << theme.theme;
    }
}

}  // namespace
}  // namespace levelgen

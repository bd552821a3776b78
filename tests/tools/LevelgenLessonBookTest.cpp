/*
 * Checks how lesson text becomes lessons or problems. The committed file must read without
 * problems and teach the ideas in order, while broken text must give a first problem that names
 * the lesson and the rule. The cases start from four good entries: with() changes one piece of an
 * entry, book() wraps entries in the outer object and LessonBook::parse reads the result. The
 * changes search for exact text, so editing a good entry's spacing or coordinates affects the
 * cases built from it.
 */
#include "CaseName.h"
#include "DifficultyKinds.h"
#include "LessonBook.h"
#include "StrokeCounter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace levelgen {
namespace {

// Lesson entries as the file holds them, one for each idea.
const std::string kKite = R"({"idea": "odd start", "name": "kite",
    "nodes": [[240, 440], [40, 240], [440, 240], [240, 40]], "links": [[1, 2], [1, 3], [2, 3], [2, 4], [3, 4]]})";
// Link 3-4 is the bridge between two triangles. Nodes 3 and 4 have three links each, so a stroke
// must start at one of them; from 3 it must go round 3-1-2-3 before crossing, or that triangle
// stays undrawn.
const std::string kDumbbell = R"({"idea": "bridge last", "name": "dumbbell",
    "nodes": [[40, 360], [40, 120], [180, 240], [300, 240], [440, 360], [440, 120]],
    "links": [[1, 2], [2, 3], [3, 1], [3, 4], [4, 5], [5, 6], [6, 4]]})";
// Every node has an even number of links, so any start can work. The trap is at the joint, node 1:
// 2-1-3-2 ends with the loop 1-4-5 undrawn, while 2-1-4-5-1-3-2 draws everything.
const std::string kBowTie = R"({"idea": "loop before joint", "name": "bow tie",
    "nodes": [[240, 240], [40, 380], [40, 100], [440, 380], [440, 100]],
    "links": [[1, 2], [2, 3], [3, 1], [1, 4], [4, 5], [5, 1]]})";
const std::string kEnvelope = R"({"idea": "crossing", "name": "envelope",
    "nodes": [[240, 440], [90, 300], [390, 300], [90, 60], [390, 60]],
    "links": [[1, 2], [1, 3], [2, 3], [2, 4], [4, 5], [5, 3], [2, 5], [3, 4]]})";

std::string book(const std::vector<std::string>& entries) {
    std::string text = R"({"lessons": [)";
    for (std::size_t k = 0; k < entries.size(); ++k) {
        text += (k == 0 ? "" : ",") + entries[k];
    }
    return text + "]}";
}

// The entry with one text put for another.
std::string with(std::string entry, const std::string& from, const std::string& to) {
    // Only the first match is replaced. Text that is not found makes replace throw
    // std::out_of_range, so a case cannot silently run on an unchanged entry.
    return entry.replace(entry.find(from), from.size(), to);
}

TEST(LevelgenLessonBook, TheCommittedLessonsTeachEveryIdeaInOrder) {
    const LessonBook::Result result = LessonBook::read(LessonBook::builtInFile());
    ASSERT_TRUE(result.problems.empty()) << result.problems.front();
    ASSERT_FALSE(result.lessons.empty());
    std::vector<std::string> taught;
    double finish = 1;  // level 1, the triangle, is always finished
    for (const Lesson& lesson : result.lessons) {
        // Neighbouring lessons of one idea count once, but an idea that comes back later is added
        // again and makes the comparison with ideas() fail.
        if (taught.empty() || taught.back() != lesson.idea) {
            taught.push_back(lesson.idea);
        }
        EXPECT_TRUE(LessonBook::showsIdea(lesson.idea, lesson.level).empty()) << lesson.name;
        ASSERT_EQ(lesson.level.answer.size(), lesson.level.links.size() + 1) << lesson.name;
        // The triangle's 1 is already in the sum, hence the division by one more than the lessons:
        // with four lessons their shares must add up to at least 3, since (1 + 3) / 5 = 0.8.
        finish += StrokeCounter(lesson.level).finishShare(4000, 7);
    }
    EXPECT_EQ(taught, LessonBook::ideas());
    // Small enough that the first page can still be finished by most random players.
    EXPECT_GE(finish / static_cast<double>(result.lessons.size() + 1), 0.8);
}

TEST(LevelgenLessonBook, EachIdeaIsShownByWhatItsLevelHolds) {
    const LessonBook::Result result = LessonBook::parse(book({kKite, kDumbbell, kBowTie, kEnvelope}), "lessons.json");
    ASSERT_TRUE(result.problems.empty()) << result.problems.front();
    ASSERT_EQ(result.lessons.size(), 4U);
    const DifficultyKinds dumbbell(result.lessons[1].level);
    EXPECT_EQ(dumbbell.traps(), (std::vector<DifficultyKinds::Trap>{DifficultyKinds::Trap::wrongStart,
                                                                     DifficultyKinds::Trap::bridge}));
    // The kite drawn as a lesson of any other idea is refused by that idea's rule.
    const Level& kite = result.lessons[0].level;
    // The kite has no bridge, no node of four links and no crossing, so showsIdea must give a
    // reason each time; an empty string would mean that the idea is shown.
    for (const char* idea : {"bridge last", "loop before joint", "crossing"}) {
        EXPECT_FALSE(LessonBook::showsIdea(idea, kite).empty()) << idea;
    }
}

struct BadBook {
    const char* what;
    std::string text;
    std::string message;  // the start of the first problem
};

// A lesson that breaks a rule is left out of the lessons, and the others are kept.
TEST(LevelgenLessonBook, ALessonThatBreaksARuleIsLeftOut) {
    // The mislabelled bow tie stands in the bridge's turn, so only its trap is wrong. Expecting a
    // single problem also means that a refused lesson still fills its idea's turn for the lessons
    // after it.
    const LessonBook::Result result =
        LessonBook::parse(book({kKite, with(kBowTie, "loop before joint", "bridge last"), kBowTie, kEnvelope}),
                          "lessons.json");
    ASSERT_EQ(result.problems.size(), 1U);
    ASSERT_EQ(result.lessons.size(), 3U);
    EXPECT_EQ(result.lessons[1].idea, "loop before joint");
    EXPECT_THROW(LessonBook::load("no-such-lessons.json"), std::runtime_error);
}

class LevelgenBadLessons : public testing::TestWithParam<BadBook> {};

TEST_P(LevelgenBadLessons, NameTheLessonAndTheRule) {
    const BadBook& bad = GetParam();
    const LessonBook::Result result = LessonBook::parse(bad.text, "lessons.json");
    ASSERT_FALSE(result.problems.empty());
    // rfind from position 0 can match only at the start, so this is a prefix test and the rest of
    // the problem text is left open.
    EXPECT_EQ(result.problems.front().rfind(bad.message, 0), 0U) << result.problems.front();
}

// Lesson n is level n + 1, because level 1 is the triangle. Each row is meant to break one rule:
// moving the kite's node 4 to [240, 380] puts it 60 from node 1, and two more links on the bow tie
// give nodes 2 to 5 three links each, where one stroke allows at most two odd nodes. The array is
// built before any test runs, after the entries above it, which it needs.
const BadBook kBadBooks[] = {
    {"not JSON", R"({"lessons": [)", "lessons.json: not JSON: "},
    {"no list of lessons", R"({"levels": []})", "lessons.json: layout: "},
    {"an unknown idea", book({with(kKite, "odd start", "parity"), kDumbbell, kBowTie, kEnvelope}),
     "lessons.json: lesson 1 (parity, level 2): idea: \"idea\" must be one of \"odd start\", "},
    {"an idea before its turn", book({kKite, kBowTie, kDumbbell, kEnvelope}),
     "lessons.json: lesson 2 (loop before joint, level 3): order: "},
    {"an idea after its turn", book({kKite, kDumbbell, kBowTie, kEnvelope, kKite}),
     "lessons.json: lesson 5 (odd start, level 6): order: "},
    {"a link to no node", book({with(kKite, "[3, 4]]", "[3, 9]]"), kDumbbell, kBowTie, kEnvelope}),
     "lessons.json: lesson 1 (odd start, level 2): links: link [3,9] must be [a, b] with node numbers from 1 to 4"},
    {"a node that is no point", book({with(kKite, "[240, 40]", "[240]"), kDumbbell, kBowTie, kEnvelope}),
     "lessons.json: lesson 1 (odd start, level 2): nodes: node 4 must be [x, y], got [240]"},
    {"an unknown field", book({with(kKite, "\"name\"", "\"title\""), kDumbbell, kBowTie, kEnvelope}),
     "lessons.json: lesson 1 (odd start, level 2): fields: unknown field \"title\""},
    // Without its cross-bar the kite is a ring: no odd node to start at.
    {"an odd start lesson with no odd start", book({with(kKite, "[2, 3], ", ""), kDumbbell, kBowTie, kEnvelope}),
     "lessons.json: lesson 1 (odd start, level 2): lesson: only a start away from the two odd nodes may fail"},
    {"four odd nodes", book({kKite, kDumbbell, with(kBowTie, "[5, 1]]", "[5, 1], [2, 4], [3, 5]]"), kEnvelope}),
     "lessons.json: lesson 3 (loop before joint, level 4): stroke: no one stroke travels every link"},
    {"nodes too close", book({with(kKite, "[240, 40]", "[240, 380]"), kDumbbell, kBowTie, kEnvelope}),
     "lessons.json: lesson 1 (odd start, level 2): too close: "},
    // The bow tie's trap is its joint, not a bridge.
    {"a bridge lesson without a bridge", book({kKite, with(kBowTie, "loop before joint", "bridge last"), kBowTie,
                                               kEnvelope}),
     "lessons.json: lesson 2 (bridge last, level 3): lesson: its only trap must be crossing the bridge early "
     "(bridge); the traps are joint loop"},
    {"a joint lesson that is a bridge", book({kKite, kDumbbell, with(kDumbbell, "bridge last", "loop before joint"),
                                              kEnvelope}),
     "lessons.json: lesson 3 (loop before joint, level 4): lesson: its only trap must be leaving the joint with "
     "its loop undrawn (joint loop); the traps are bridge"},
    {"a crossing lesson with no crossing", book({kKite, kDumbbell, kBowTie, with(kDumbbell, "bridge last", "crossing")}),
     "lessons.json: lesson 4 (crossing, level 5): lesson: no two links cross"},
    {"lessons that stop early", book({kKite, kDumbbell}),
     "lessons.json: ideas: the lessons end before \"loop before joint\" is taught"},
};

INSTANTIATE_TEST_SUITE_P(Files, LevelgenBadLessons, testing::ValuesIn(kBadBooks), caseName<BadBook>);

TEST(LevelgenLessonBook, AMissingFileIsAProblemAndTheGeneratorsLoadRefusesIt) {
    // read() reports the missing file as a problem that starts with its path, where load() throws,
    // so a caller of read() has to look at the problems itself.
    const LessonBook::Result result = LessonBook::read("no-such-lessons.json");
    ASSERT_EQ(result.problems.size(), 1U);
    EXPECT_EQ(result.problems.front().rfind("no-such-lessons.json: unreadable: ", 0), 0U) << result.problems.front();
    EXPECT_THROW(LessonBook::load("no-such-lessons.json"), std::runtime_error);
}

}  // namespace
}  // namespace levelgen

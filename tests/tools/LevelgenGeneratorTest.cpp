#include "LessonBook.h"
#include "LevelChecker.h"
#include "LevelGenerator.h"

#include <gtest/gtest.h>

#include <string>

namespace levelgen {
namespace {

std::string fileOf(const std::vector<Level>& levels) {
    std::string content;
    for (const Level& level : levels) {
        content += level.toLine() + "\n";
    }
    return content;
}

// The committed file is checked and compared byte for byte elsewhere; other seeds must
// make good levels too, so that a new seed is always a safe choice.
TEST(LevelgenGenerator, AnySeedMakesLevelsThatKeepEveryRule) {
    for (const std::uint64_t seed : {2ULL, 77ULL}) {
        const std::string content = fileOf(LevelGenerator(seed).generate(30));
        const LevelChecker::Report report = LevelChecker::check(content);
        ASSERT_EQ(report.defects.size(), 1U) << report.text;
        EXPECT_EQ(report.defects.front().rule, "line count");
    }
}

TEST(LevelgenGenerator, TheSameSeedMakesTheSameLevels) {
    const std::string first = fileOf(LevelGenerator(5).generate(20));
    EXPECT_EQ(fileOf(LevelGenerator(5).generate(20)), first);
    EXPECT_NE(fileOf(LevelGenerator(6).generate(20)), first);
}

TEST(LevelgenGenerator, TheFirstLevelTeachesTheRuleWithThreeLinks) {
    const std::vector<Level> levels = LevelGenerator(1).generate(1);
    ASSERT_EQ(levels.size(), 1U);
    EXPECT_EQ(levels.front().links.size(), 3U);
    EXPECT_TRUE(levels.front().oddNodes().empty());
    // The game's first lesson is told on this triangle, whatever the seed.
    EXPECT_EQ(LevelGenerator(2).generate(1).front().toLine(), levels.front().toLine());
}

// The lessons after the triangle are drawn by hand; whatever the seed, the generator takes them
// as they are and makes the rest of the page around them.
TEST(LevelgenGenerator, TheLevelsAfterTheTriangleAreTheLessons) {
    const std::vector<Lesson> lessons = LessonBook::load(LessonBook::builtInFile());
    ASSERT_FALSE(lessons.empty());
    for (const std::uint64_t seed : {1ULL, 9ULL}) {
        const std::vector<Level> levels = LevelGenerator(seed).generate(10);
        for (std::size_t k = 0; k < lessons.size(); ++k) {
            const std::size_t index = static_cast<std::size_t>(LessonBook::kFirstLevel - 1) + k;
            EXPECT_EQ(levels.at(index).toLine(), lessons[k].level.toLine()) << lessons[k].name << ", seed " << seed;
        }
    }
}

}  // namespace
}  // namespace levelgen

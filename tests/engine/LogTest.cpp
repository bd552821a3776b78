/*
 * Checks what the process-wide Log writes and keeps: the line format, scoped captures, an optional
 * output file and a bounded history. Captures record lines only during their own lifetime, while
 * the history is shared by the whole process and also holds lines from earlier tests. Tests that
 * log heavily switch stderr off and must switch it on again for those that follow.
 */
#include "engine/Log.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>
#include <unistd.h>

namespace engine {
namespace {

TEST(LogTest, EachLevelHasItsPrefixAndOneLinePerMessage) {
    Log::Capture capture;
    Log::info("ready");
    Log::warn("이김");
    Log::error("two\nlines");
    // A line break inside a message is written as a backslash and an n, so one message stays one
    // line.
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{"[info] ready", "[warn] 이김", "[error] two\\nlines"}));
    EXPECT_TRUE(Log::contains("[warn] 이김"));
}

TEST(LogTest, CaptureSeesOnlyWhatIsLoggedWhileItLives) {
    Log::info("before the capture");
    Log::Capture outer;
    {
        Log::Capture inner;
        Log::info("inside both");
        EXPECT_FALSE(inner.contains("before the capture"));
        EXPECT_TRUE(inner.contains("inside both"));
    }
    Log::info("after the inner one");
    // Captures nest: the outer one records lines logged during the inner one's life and goes on
    // after it ends.
    EXPECT_EQ(outer.lines(), (std::vector<std::string>{"[info] inside both", "[info] after the inner one"}));
    // The process-wide history has it too.
    EXPECT_TRUE(Log::contains("before the capture"));
}

TEST(LogTest, FileGetsEveryLineAfterItIsSet) {
    auto path = std::filesystem::temp_directory_path() /
                ("onestroke-log-" + std::to_string(::getpid()) + ".txt");
    Log::info("not in the file");
    ASSERT_TRUE(Log::setFile(path));
    Log::info("first");
    Log::error("second");
    // An empty path ends file output, so the next message must be missing from the text read
    // below.
    ASSERT_TRUE(Log::setFile({}));
    Log::info("after closing");

    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "[info] first\n[error] second\n");
    std::filesystem::remove(path);
}

TEST(LogTest, UnopenableFileIsRefusedAndLoggingGoesOn) {
    EXPECT_FALSE(Log::setFile("/nonexistent-dir/for/sure/log.txt"));
    Log::Capture capture;
    Log::info("still logging");
    EXPECT_TRUE(capture.contains("still logging"));
}

TEST(LogTest, LinesFromManyThreadsArriveWhole) {
    constexpr int kThreads = 8;
    constexpr int kLines = 200;
    Log::setStderr(false);
    Log::Capture capture;
    {
        // Each jthread joins when the vector is destroyed, so all 8 * 200 = 1600 lines are logged
        // before the capture is read.
        std::vector<std::jthread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([t] {
                for (int i = 0; i < kLines; ++i) {
                    Log::info("thread " + std::to_string(t) + " line " + std::to_string(i));
                }
            });
        }
    }
    Log::setStderr(true);
    std::vector<std::string> lines = capture.lines();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kLines));
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_TRUE(capture.contains("[info] thread " + std::to_string(t) + " line " + std::to_string(kLines - 1)));
    }
    for (const std::string& line : lines) {
        ASSERT_EQ(line.rfind("[info] thread ", 0), 0u) << line;
    }
}


TEST(LogTest, TheLogKeepingEveryLineInMemoryIsBounded) {
    Log::setStderr(false);
    Log::info("an early line worth finding");
    // If each repeat took a place in the history, three times its capacity would push the early
    // line out.
    for (std::size_t i = 0; i < 3 * Log::kHistoryLines; ++i) {
        Log::warn("logged every frame");
    }
    EXPECT_TRUE(Log::contains("an early line worth finding"));
    EXPECT_TRUE(Log::contains("logged every frame"));
    EXPECT_LE(Log::lines().size(), Log::kHistoryLines);

    // As many different lines as the history holds, which replaces everything logged before.
    for (std::size_t i = 0; i < Log::kHistoryLines; ++i) {
        Log::info("frame " + std::to_string(i));
    }
    Log::setStderr(true);
    const std::vector<std::string> lines = Log::lines();
    EXPECT_EQ(lines.size(), Log::kHistoryLines);
    EXPECT_EQ(lines.back(), "[info] frame " + std::to_string(Log::kHistoryLines - 1));
    EXPECT_FALSE(Log::contains("an early line worth finding"));
}

}  // namespace
}  // namespace engine

/*
 * Checks the preferences store against real files: typed reads with defaults, saving through flush
 * and flushIfDue, and what a load does with damaged files, unreadable paths, links and leftover
 * temporary files. A test typically puts something on disk, constructs a store on that path,
 * changes values in memory and flushes. The result is then judged from the raw bytes, or through a
 * second store built on the same path, because the first would answer from memory. Loading has
 * effects of its own, such as clearing leftovers and moving a bad file aside, so files must be in
 * place before the store is constructed.
 */
#include "engine/Preferences.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "support/UnreadablePaths.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The folder name holds the process id and the test's name, so tests running side by side in
// separate processes don't touch each other's files.
class PreferencesTest : public ::testing::Test {
protected:
    // Clears the folder first, since a run that died before TearDown may have left one under the
    // same name. Only the folder is created: file_ doesn't exist until a test writes or flushes
    // it.
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("onestroke-prefs-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        file_ = dir_ / "prefs.json";
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Gives an empty string when the file can't be opened, so a missing file and an empty one look
    // alike here; tests that care about existence ask fs::exists.
    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before a store is constructed on it. Parent folders are not created.
    static void write(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    fs::path dir_;
    fs::path file_;
};

TEST_F(PreferencesTest, MissingKeysReadAsTheirDefaults) {
    Preferences prefs(file_);
    EXPECT_FALSE(prefs.hasKey("levelPassed"));
    EXPECT_EQ(prefs.getInt("levelPassed"), 0);
    EXPECT_EQ(prefs.getInt("tipRemain", 3), 3);
    EXPECT_EQ(prefs.getString("tipStart", "0"), "0");
    EXPECT_EQ(prefs.getString("nothing"), "");
    // A key of the other type is no better than a missing one.
    prefs.setString("tipStart", "1700000000");
    prefs.setInt("sound", 1);
    // The value is there but as text, so the caller's 7 comes back, with no attempt to convert
    // "1700000000".
    EXPECT_EQ(prefs.getInt("tipStart", 7), 7);
    EXPECT_EQ(prefs.getString("sound", "d"), "d");
}

TEST_F(PreferencesTest, ValuesSurviveAFlushAndAReload) {
    {
        Preferences prefs(file_);
        prefs.setInt("levelPassed", 12);
        prefs.setInt("levelScore_3", 40);
        // The two ends of the int range show that nothing is narrowed or rounded on the way
        // through JSON.
        prefs.setInt("min", INT_MIN);
        prefs.setInt("max", INT_MAX);
        prefs.setString("tipStart", "1700000000");
        prefs.setString("name", "한글 \"quoted\"");
        EXPECT_EQ(prefs.getInt("levelPassed"), 12);  // in memory at once
        EXPECT_TRUE(prefs.dirty());
        ASSERT_TRUE(prefs.flush());
        EXPECT_FALSE(prefs.dirty());
    }
    // Ints are JSON integers and texts JSON strings, so "12" never reads back as 12.
    nlohmann::json onDisk = nlohmann::json::parse(read(file_));
    EXPECT_TRUE(onDisk["levelPassed"].is_number_integer());
    EXPECT_TRUE(onDisk["tipStart"].is_string());

    Preferences again(file_);
    // Loading is not a change: a fresh store has nothing to flush.
    EXPECT_FALSE(again.dirty());
    EXPECT_EQ(again.getInt("levelPassed"), 12);
    EXPECT_EQ(again.getInt("levelScore_3"), 40);
    EXPECT_EQ(again.getInt("min"), INT_MIN);
    EXPECT_EQ(again.getInt("max"), INT_MAX);
    EXPECT_EQ(again.getString("tipStart"), "1700000000");
    EXPECT_EQ(again.getString("name"), "한글 \"quoted\"");
    // Comparing whole documents also catches a key that was added or dropped, which the reads
    // above would miss.
    EXPECT_EQ(again.toJson(), onDisk);
}

TEST_F(PreferencesTest, DeleteKeyAndDeleteAllReachTheFile) {
    {
        Preferences prefs(file_);
        prefs.setInt("a", 1);
        prefs.setInt("b", 2);
        prefs.setString("c", "3");
        // This first flush matters: "a" must really be on disk, or its absence after the reload
        // would prove nothing about deleteKey.
        ASSERT_TRUE(prefs.flush());
        prefs.deleteKey("a");
        EXPECT_FALSE(prefs.hasKey("a"));
        ASSERT_TRUE(prefs.flush());
    }
    {
        Preferences prefs(file_);
        EXPECT_FALSE(prefs.hasKey("a"));
        EXPECT_EQ(prefs.getInt("b"), 2);
        prefs.deleteAll();
        // The default of -1 can't be confused with the 2 stored before, so it shows the key is
        // gone.
        EXPECT_EQ(prefs.getInt("b", -1), -1);
        EXPECT_EQ(prefs.toJson(), nlohmann::json::object());
        ASSERT_TRUE(prefs.flush());
    }
    Preferences prefs(file_);
    EXPECT_FALSE(prefs.hasKey("b"));
    EXPECT_FALSE(prefs.hasKey("c"));
}

TEST_F(PreferencesTest, InterruptedWriteLeavesTheOldFileIntact) {
    {
        Preferences prefs(file_);
        prefs.setInt("levelPassed", 5);
        ASSERT_TRUE(prefs.flush());
    }
    const std::string before = read(file_);
    // What a write cut short before its rename leaves behind.
    const fs::path temp = dir_ / "prefs.json.tmp";
    // The text breaks off inside its second key and carries 9 where the real file has 5. A store
    // that took up this file would show 9 or fail to parse.
    write(temp, R"({"levelPassed": 9, "levelSc)");

    Preferences prefs(file_);
    EXPECT_EQ(prefs.getInt("levelPassed"), 5);
    EXPECT_EQ(read(file_), before);
    // Constructing the store is enough to remove the leftover; no flush has happened yet.
    EXPECT_FALSE(fs::exists(temp));
    prefs.setInt("levelPassed", 6);
    ASSERT_TRUE(prefs.flush());
    EXPECT_EQ(Preferences(file_).getInt("levelPassed"), 6);
}

TEST_F(PreferencesTest, UnreadableFileIsKeptAsideAndPlayStartsFromDefaults) {
    // Valid JSON is not enough: one value of the wrong kind rejects the whole file. 99999999999 is
    // an integer but lies above INT_MAX, 2147483647, so it is refused rather than cut down to fit.
    const std::vector<std::string> badFiles = {
        "levelPassed=3",               // not JSON
        "",                            // empty
        R"([1, 2])",                   // not an object
        R"({"levelPassed": 3.5})",     // neither int nor text
        R"({"levelPassed": 99999999999})",
        R"({"levelPassed": [3]})",
    };
    for (std::size_t i = 0; i < badFiles.size(); ++i) {
        SCOPED_TRACE(badFiles[i]);
        // The previous round moved its file away, so this writes a new one. The folder is not
        // cleared between rounds, which makes the numbers climb: index 0 goes to bad-1 and index 5
        // to bad-6.
        write(file_, badFiles[i]);
        Log::Capture capture;
        Preferences prefs(file_);
        EXPECT_FALSE(prefs.hasKey("levelPassed"));
        EXPECT_EQ(prefs.getInt("levelPassed"), 0);
        // Earlier bad files keep their names; this one takes the next.
        const fs::path aside = dir_ / ("prefs.json.bad-" + std::to_string(i + 1));
        EXPECT_EQ(read(aside), badFiles[i]);
        EXPECT_FALSE(fs::exists(file_));
        ASSERT_EQ(capture.lines().size(), 1u);
        const std::string line = capture.lines().front();
        // rfind with position 0 can match only at the start, so this is a "starts with" test.
        EXPECT_EQ(line.rfind("[warn] ", 0), 0u);
        EXPECT_NE(line.find(file_.string()), std::string::npos) << line;
        EXPECT_NE(line.find(aside.string()), std::string::npos) << line;
    }
    // The last bad file has been moved aside, so this store finds no file, starts empty and can
    // save normally again.
    Preferences prefs(file_);
    prefs.setInt("levelPassed", 1);
    ASSERT_TRUE(prefs.flush());
    EXPECT_EQ(Preferences(file_).getInt("levelPassed"), 1);
}

TEST_F(PreferencesTest, AFileThatCannotBeReadIsNeitherMovedNorWrittenOver) {
    for (const test::UnreadablePath& c : test::unreadablePaths()) {
        SCOPED_TRACE(c.name);
        // Starts each case from an empty folder, so what the last one made at file_ can't affect
        // this one.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.make(file_);
        const std::string before = test::shapeAt(file_);
        Log::Capture capture;
        {
            Preferences prefs(file_);
            EXPECT_FALSE(prefs.hasKey("levelPassed"));
            prefs.setInt("levelPassed", 7);
            EXPECT_EQ(prefs.getInt("levelPassed"), 7) << "play goes on in memory";
            // flush reports success although nothing reaches the path, so a caller doesn't see a
            // failure on each try. The second call shows that repeating it neither writes nor logs
            // again.
            EXPECT_TRUE(prefs.flush());
            EXPECT_TRUE(prefs.flush());
        }
        EXPECT_EQ(test::shapeAt(file_), before);
        EXPECT_FALSE(fs::exists(dir_ / "prefs.json.bad-1"));
        // The capture began before the store was constructed, so this count covers the load and
        // both flushes.
        ASSERT_EQ(capture.lines().size(), 1u) << "said once";
        EXPECT_EQ(capture.lines().front().rfind("[warn] preferences file " + file_.string() + " cannot be read (" +
                                                    c.reason + ")", 0),
                  0u)
            << capture.lines().front();
    }
}

TEST_F(PreferencesTest, ASymbolicLinkIsWrittenThroughToItsTargetAtomically) {
    const fs::path elsewhere = dir_ / "synced";
    fs::create_directories(elsewhere);
    const fs::path target = elsewhere / "real.json";
    write(target, R"({"levelPassed": 3})");
    // A relative link target is resolved from the folder holding the link, here dir_, not from the
    // working directory.
    fs::create_symlink("synced/real.json", file_);
    {
        Preferences prefs(file_);
        EXPECT_EQ(prefs.getInt("levelPassed"), 3);
        prefs.setInt("levelPassed", 4);
        ASSERT_TRUE(prefs.flush());
    }
    ASSERT_TRUE(fs::is_symlink(file_)) << "the link stays a link";
    EXPECT_EQ(fs::read_symlink(file_), "synced/real.json");
    EXPECT_EQ(nlohmann::json::parse(read(target))["levelPassed"], 4);
    // The temporary file was made beside the target: a rename across folders
    // could not have replaced it in one step.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(elsewhere)) names.push_back(entry.path().filename().string());
    // One name left means the temporary file was also gone after the flush.
    EXPECT_EQ(names, std::vector<std::string>{"real.json"});
    // What a killed write left beside the target is found through the link.
    write(elsewhere / "real.json.tmp-999999999-1", "{");
    Preferences again(file_);
    EXPECT_FALSE(fs::exists(elsewhere / "real.json.tmp-999999999-1"));
}

TEST_F(PreferencesTest, FailedWriteKeepsTheChangesAndLogsOnce) {
    write(dir_ / "blocker", "a file where the folder should be");
    // The parent of this path is a regular file, so no file can be created below it and the flush
    // must fail, whatever the user's permissions.
    Preferences prefs(dir_ / "blocker" / "prefs.json");
    prefs.setInt("levelPassed", 4);
    Log::Capture capture;
    EXPECT_FALSE(prefs.flush());
    EXPECT_FALSE(prefs.flush());
    // Staying dirty is what lets a later flush save the change; clearing the flag on failure would
    // lose it.
    EXPECT_TRUE(prefs.dirty());
    EXPECT_EQ(prefs.getInt("levelPassed"), 4);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines().front().rfind("[error] preferences not saved", 0), 0u);
}

TEST_F(PreferencesTest, InMemoryStoreWritesNothing) {
    Preferences prefs;
    prefs.setInt("a", 1);
    // With no file behind it, flush has nothing to do, yet it still succeeds and clears the dirty
    // flag as a real save would.
    EXPECT_TRUE(prefs.flush());
    EXPECT_FALSE(prefs.dirty());
    EXPECT_EQ(prefs.getInt("a"), 1);
    EXPECT_TRUE(prefs.file().empty());
}


TEST_F(PreferencesTest, AFailingPreferencesWriteIsRetriedEveryFrameNoMore) {
    const fs::path blocker = dir_ / "blocker";
    write(blocker, "a file where the folder should be");
    Preferences prefs(blocker / "prefs.json");
    prefs.setInt("levelPassed", 4);
    Log::Capture capture;
    // One second after the first failure, then two after the second.
    EXPECT_FALSE(prefs.flushIfDue(10.0));
    EXPECT_FALSE(prefs.flushIfDue(11.0));
    fs::remove(blocker);  // the write would work now: nothing tries before it is due
    EXPECT_FALSE(prefs.flushIfDue(12.9));
    EXPECT_FALSE(fs::exists(blocker / "prefs.json"));
    EXPECT_TRUE(prefs.flushIfDue(13.0));
    EXPECT_EQ(Preferences(blocker / "prefs.json").getInt("levelPassed"), 4);
    EXPECT_EQ(capture.lines().size(), 1u);

    // A success starts the wait over.
    fs::remove_all(blocker);
    write(blocker, "in the way again");
    prefs.setInt("levelPassed", 5);
    // The wait is back to one second, so the next try is due at 21.0: 20.5 is still too early even
    // though the way is clear.
    EXPECT_FALSE(prefs.flushIfDue(20.0));
    fs::remove(blocker);
    EXPECT_FALSE(prefs.flushIfDue(20.5));
    EXPECT_TRUE(prefs.flushIfDue(21.0));
}

TEST_F(PreferencesTest, TwoCopiesOfTheGameDoNotShareATemporaryFile) {
    // A temporary file of another running copy is left alone; those of
    // writes that will never finish go.
    const fs::path running = dir_ / ("prefs.json.tmp-" + std::to_string(::getppid()) + "-1");
    const fs::path gone = dir_ / "prefs.json.tmp-999999999-1";
    const fs::path old = dir_ / "prefs.json.tmp";
    for (const fs::path& temp : {running, gone, old}) {
        write(temp, R"({"levelPassed": 9})");
    }
    Preferences prefs(file_);
    EXPECT_TRUE(fs::exists(running));
    EXPECT_FALSE(fs::exists(gone));
    EXPECT_FALSE(fs::exists(old));

    prefs.setInt("levelPassed", 2);
    ASSERT_TRUE(prefs.flush());
    // The flush must not reuse or remove the other copy's file either, so its bytes are compared
    // after the save.
    EXPECT_EQ(read(running), R"({"levelPassed": 9})");
    EXPECT_EQ(Preferences(file_).getInt("levelPassed"), 2);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no fixed order. After sorting, "prefs.json" comes first because it
    // is a prefix of the other name.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"prefs.json", running.filename().string()}));
}

}  // namespace
}  // namespace engine

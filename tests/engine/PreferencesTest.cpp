/*
 * Checks the Preferences store against real files: what it reads, what it writes back, and what it
 * does with files that are damaged, unreadable, linked or in another process's use. Each test gets
 * a folder of its own, often writes a file there by hand, opens a store on it and then looks at
 * both the store's answers and the bytes on disk. Opening a store is itself a step under test,
 * since the constructor loads the file, sets a bad one aside and removes stale temporary files.
 * Values change in memory first and reach the disk through flush or flushIfDue. Log lines are
 * captured to check that a problem is reported once.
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

// Gives each test an empty folder and the path of a preferences file in it that does not exist
// yet, so a test that needs a file has to write one or flush a store.
class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name together keep test processes that run side by side
        // out of each other's folders.
        dir_ = fs::temp_directory_path() /
               ("onestroke-prefs-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left a folder of the same name, and its files would be
        // read as stored values.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        file_ = dir_ / "prefs.json";
    }
    void TearDown() override { fs::remove_all(dir_); }

    static std::string read(const fs::path& path) {
        // Binary mode keeps the bytes as they are, which the before-and-after comparisons rely on.
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void write(const fs::path& path, const std::string& text) {
        // The stream is a temporary that closes at the end of this statement, so the text is in
        // the file before a store opens it.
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
    // A text that is not an int's digits is no better than a missing int.
    prefs.setString("tipStart", "soon");
    // The key exists now, yet the caller's default is returned, not 0.
    EXPECT_EQ(prefs.getInt("tipStart", 7), 7);
}

TEST_F(PreferencesTest, ValuesSurviveAFlushAndAReload) {
    {
        // The inner scope ends this store before the file is parsed and opened again, so the later
        // checks depend on the disk and not on this object's memory.
        Preferences prefs(file_);
        prefs.setInt("levelPassed", 12);
        prefs.setInt("levelScore_3", 40);
        // Both ends of the int range must come back unchanged, without passing through a narrower
        // or rounded form.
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
    // Loading is not a change: a store that was just opened has nothing to write.
    EXPECT_FALSE(again.dirty());
    EXPECT_EQ(again.getInt("levelPassed"), 12);
    EXPECT_EQ(again.getInt("levelScore_3"), 40);
    EXPECT_EQ(again.getInt("min"), INT_MIN);
    EXPECT_EQ(again.getInt("max"), INT_MAX);
    EXPECT_EQ(again.getString("tipStart"), "1700000000");
    EXPECT_EQ(again.getString("name"), "한글 \"quoted\"");
    EXPECT_EQ(again.toJson(), onDisk);
}

TEST_F(PreferencesTest, DeleteKeyAndDeleteAllReachTheFile) {
    {
        Preferences prefs(file_);
        prefs.setInt("a", 1);
        prefs.setInt("b", 2);
        prefs.setString("c", "3");
        ASSERT_TRUE(prefs.flush());
        // The key was already flushed once, so the second flush has to take it out of the file and
        // not merely leave it out of memory.
        prefs.deleteKey("a");
        EXPECT_FALSE(prefs.hasKey("a"));
        ASSERT_TRUE(prefs.flush());
    }
    {
        Preferences prefs(file_);
        EXPECT_FALSE(prefs.hasKey("a"));
        EXPECT_EQ(prefs.getInt("b"), 2);
        prefs.deleteAll();
        EXPECT_EQ(prefs.getInt("b", -1), -1);
        // An emptied store is still a JSON object, which is the form a later start accepts; an
        // empty file would be set aside as bad.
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
    write(temp, R"({"levelPassed": 9, "levelSc)");

    // Opening the store has to ignore the half-written 9, keep the complete file byte for byte and
    // delete the leftover.
    Preferences prefs(file_);
    EXPECT_EQ(prefs.getInt("levelPassed"), 5);
    EXPECT_EQ(read(file_), before);
    EXPECT_FALSE(fs::exists(temp));
    prefs.setInt("levelPassed", 6);
    ASSERT_TRUE(prefs.flush());
    EXPECT_EQ(Preferences(file_).getInt("levelPassed"), 6);
}

// The bad files go through the same folder one after another without a clean-up between them, so
// the numbering of the files set aside is tested along with the recovery.
TEST_F(PreferencesTest, AFileThatIsNotAJsonObjectIsKeptAsideAndPlayStartsFromDefaults) {
    const std::vector<std::string> badFiles = {
        "levelPassed=3",                  // not JSON
        "",                               // empty
        R"([1, 2])",                      // not an object
        R"({"levelPassed": 3, "levelSc)",  // cut short
    };
    for (std::size_t i = 0; i < badFiles.size(); ++i) {
        SCOPED_TRACE(badFiles[i]);
        write(file_, badFiles[i]);
        // The capture must exist before the store, because the warning is logged while the
        // constructor loads the file.
        Log::Capture capture;
        Preferences prefs(file_);
        EXPECT_FALSE(prefs.hasKey("levelPassed"));
        EXPECT_EQ(prefs.getInt("levelPassed"), 0);
        // Earlier bad files keep their names; this one takes the next.
        const fs::path aside = dir_ / ("prefs.json.bad-" + std::to_string(i + 1));
        EXPECT_EQ(prefs.keptAside(), aside) << "for the player to be told where it went";
        EXPECT_EQ(read(aside), badFiles[i]);
        // The bad file was moved, not copied, so nothing at the original path is left to be loaded
        // next time.
        EXPECT_FALSE(fs::exists(file_));
        ASSERT_EQ(capture.lines().size(), 1u);
        const std::string line = capture.lines().front();
        // rfind with position 0 can match only at the start of the line, so a result of 0 means
        // the line has this prefix.
        EXPECT_EQ(line.rfind("[warn] ", 0), 0u);
        EXPECT_NE(line.find(file_.string()), std::string::npos) << line;
        EXPECT_NE(line.find(aside.string()), std::string::npos) << line;
    }
    // The last round left no file, so this store starts empty and its flush has to create a new
    // one.
    Preferences prefs(file_);
    prefs.setInt("levelPassed", 1);
    ASSERT_TRUE(prefs.flush());
    EXPECT_EQ(Preferences(file_).getInt("levelPassed"), 1);
}

// Two hundred levels of progress and one value of an odd form: the progress
// is read, the odd key alone falls back (said once), and the file is never
// set aside. What the game does not store again goes back as it was.
struct OddValue {
    const char* json;        // the value of the key, as the file holds it
    const char* key;
    bool asInt;              // how the game reads it
    const char* read;        // what it reads; null: a key this version does not know, never read
    const char* said;        // part of the one log line; empty: none
    const char* writtenBack; // the value after a save that did not store this key
};

// Each case goes through four steps on a fresh store: load a large file with one odd value, read
// that value twice, save after changing a different key, and finally store the odd key itself. The
// log may speak at the read but not at the load, so a key the game never asks for stays silent.
TEST_F(PreferencesTest, OneOddValueCostsThatKeyAloneAndIsKeptAsItWas) {
    const std::vector<OddValue> cases{
        {"200.0", "levelPassed", true, "200", "", "200"},
        {"2e2", "levelPassed", true, "200", "", "200"},
        {"-0.0", "levelPassed", true, "0", "", "0"},
        {"\"200\"", "levelPassed", true, "200", "holds its number as the text \"200\"; reading it as 200", "\"200\""},
        {"\"two\"", "levelPassed", true, "0", "holds the text \"two\"", "\"two\""},
        {"true", "sound", true, "0", "holds true, not a whole number", "true"},
        {"null", "myAdCount", true, "0", "holds null, not a whole number", "null"},
        {"2.5", "sfx", true, "0", "holds 2.5, not a whole number", "2.5"},
        {"3000000000", "Coin ammount", true, "0", "holds 3000000000, not a whole number an int can hold", "3000000000"},
        {"63934636742", "tipStart", false, "63934636742", "holds the number 63934636742 where a text belongs", "63934636742"},
        {"1700000000", "tipStart", false, "1700000000", "holds the number 1700000000 where a text belongs", "1700000000"},
        {"[3]", "tipStart", false, "0", "holds [3], not a text; reading it as \"0\"", "[3]"},
        {R"({"theme": "dark", "since": 3})", "x", true, nullptr, "", R"({"since":3,"theme":"dark"})"},
    };
    for (const OddValue& c : cases) {
        SCOPED_TRACE(std::string(c.key) + ": " + c.json);
        nlohmann::json stored = nlohmann::json::object();
        for (int level = 0; level < 200; ++level) {
            stored["levelScore_" + std::to_string(level)] = 100;
            stored["levelStar_" + std::to_string(level)] = 3;
        }
        stored["levelPassed"] = 200;
        // The odd value is added as text because its exact spelling matters: 200.0 and 2e2 have to
        // reach the parser as written. Dropping the closing brace turns {...} into {...,"sound":
        // true}.
        std::string text = stored.dump();
        text.pop_back();
        // For the levelPassed cases the text now holds that key twice, first as 200 and then as
        // the odd value. The expectations need the later one to win: "two" must read as 0, not
        // 200.
        text += std::string(",\"") + c.key + "\": " + c.json + "}";
        write(file_, text);

        Log::Capture capture;
        Preferences prefs(file_);
        EXPECT_FALSE(prefs.keptAside());
        EXPECT_FALSE(fs::exists(dir_ / "prefs.json.bad-1"));
        EXPECT_EQ(prefs.getInt("levelScore_199"), 100);
        EXPECT_EQ(prefs.getInt("levelStar_0"), 3);
        // In the levelPassed cases the key holds the odd value, which is checked below instead.
        if (std::string(c.key) != "levelPassed") {
            EXPECT_EQ(prefs.getInt("levelPassed"), 200);
        }
        if (c.read) {
            // The fallback is 0 for an int and "0" for a text, so a case that expects "0" together
            // with a log line has fallen back, while -0.0 reads as 0 without one.
            const std::string read = c.asInt ? std::to_string(prefs.getInt(c.key, 0)) : prefs.getString(c.key, "0");
            EXPECT_EQ(read, c.read);
            // Read again: the log says it once.
            c.asInt ? (void)prefs.getInt(c.key, 0) : (void)prefs.getString(c.key, "0");
        }
        // An empty text starts with its terminating zero, so this is false for the cases that must
        // log nothing.
        if (*c.said) {
            ASSERT_EQ(capture.lines().size(), 1u);
            EXPECT_EQ(capture.lines()[0].rfind(std::string("[warn] preferences: \"") + c.key + "\" ", 0), 0u)
                << capture.lines()[0];
            EXPECT_NE(capture.lines()[0].find(c.said), std::string::npos) << capture.lines()[0];
        } else {
            EXPECT_EQ(capture.lines(), std::vector<std::string>{});
        }

        // Changing another key makes the store dirty, so the flush rewrites the file and has to
        // carry the odd value along.
        prefs.setInt("levelScore_0", 120);
        ASSERT_TRUE(prefs.flush());
        const nlohmann::json saved = nlohmann::json::parse(PreferencesTest::read(file_));
        // Both sides are parsed, so spacing and key order do not matter.
        EXPECT_EQ(saved.at(c.key), nlohmann::json::parse(c.writtenBack));
        EXPECT_EQ(saved.at("levelScore_0"), 120);
        EXPECT_EQ(saved.at("levelScore_199"), 100);
        // The file was built from 200 * 2 + 1 = 401 keys. A levelPassed case adds no new name and
        // stays at 401; the others make 402.
        EXPECT_EQ(saved.size(), stored.size() + (std::string(c.key) == "levelPassed" ? 0 : 1));

        // Once the game stores the key, its own value replaces the odd one.
        c.asInt ? prefs.setInt(c.key, 7) : prefs.setString(c.key, "7");
        ASSERT_TRUE(prefs.flush());
        const nlohmann::json replaced = nlohmann::json::parse(PreferencesTest::read(file_));
        EXPECT_EQ(replaced.at(c.key), c.asInt ? nlohmann::json(7) : nlohmann::json("7"));
    }
}

// A file that exists but cannot be read may hold good progress, so unlike a bad file it must stay
// where it is, and the store goes on in memory alone.
TEST_F(PreferencesTest, AFileThatCannotBeReadIsNeitherMovedNorWrittenOver) {
    for (const test::UnreadablePath& c : test::unreadablePaths()) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder, since the previous one left its own kind of
        // obstacle at the same path.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.make(file_);
        const std::string before = test::shapeAt(file_);
        Log::Capture capture;
        {
            // The store ends before the path is compared again, so anything done on its
            // destruction would show as well.
            Preferences prefs(file_);
            EXPECT_FALSE(prefs.hasKey("levelPassed"));
            prefs.setInt("levelPassed", 7);
            EXPECT_EQ(prefs.getInt("levelPassed"), 7) << "play goes on in memory";
            // Flush answers true although the path must stay as it was, so the caller sees no
            // failed save to repeat.
            EXPECT_TRUE(prefs.flush());
            EXPECT_TRUE(prefs.flush());
        }
        EXPECT_EQ(test::shapeAt(file_), before);
        EXPECT_FALSE(fs::exists(dir_ / "prefs.json.bad-1"));
        ASSERT_EQ(capture.lines().size(), 1u) << "said once";
        EXPECT_EQ(capture.lines().front().rfind("[warn] preferences file " + file_.string() + " cannot be read (" +
                                                    c.reason + ")", 0),
                  0u)
            << capture.lines().front();
    }
}

// The path may be a link into another folder. Writing has to replace the file the link points to,
// and the search for leftovers has to look in that folder too.
TEST_F(PreferencesTest, ASymbolicLinkIsWrittenThroughToItsTargetAtomically) {
    const fs::path elsewhere = dir_ / "synced";
    fs::create_directories(elsewhere);
    const fs::path target = elsewhere / "real.json";
    write(target, R"({"levelPassed": 3})");
    // A relative link is resolved from the folder that holds it, so this one leads to real.json in
    // the folder synced.
    fs::create_symlink("synced/real.json", file_);
    {
        Preferences prefs(file_);
        EXPECT_EQ(prefs.getInt("levelPassed"), 3);
        prefs.setInt("levelPassed", 4);
        ASSERT_TRUE(prefs.flush());
    }
    // Renaming a new file onto the link's own path would have replaced the link and left the
    // target at 3.
    ASSERT_TRUE(fs::is_symlink(file_)) << "the link stays a link";
    EXPECT_EQ(fs::read_symlink(file_), "synced/real.json");
    EXPECT_EQ(nlohmann::json::parse(read(target))["levelPassed"], 4);
    // The temporary file was made beside the target: a rename across folders
    // could not have replaced it in one step.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(elsewhere)) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"real.json"});
    // What a killed write left beside the target is found through the link.
    write(elsewhere / "real.json.tmp-999999999-1", "{");
    Preferences again(file_);
    EXPECT_FALSE(fs::exists(elsewhere / "real.json.tmp-999999999-1"));
}

TEST_F(PreferencesTest, FailedWriteKeepsTheChangesAndLogsOnce) {
    // A plain file in the place of a folder makes the write fail even for a user whom file
    // permissions do not stop.
    write(dir_ / "blocker", "a file where the folder should be");
    Preferences prefs(dir_ / "blocker" / "prefs.json");
    prefs.setInt("levelPassed", 4);
    Log::Capture capture;
    EXPECT_FALSE(prefs.flush());
    EXPECT_FALSE(prefs.flush());
    // The store stays dirty after a failure, so a later flush still has the change to write.
    EXPECT_TRUE(prefs.dirty());
    EXPECT_EQ(prefs.getInt("levelPassed"), 4);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines().front().rfind("[error] preferences not saved", 0), 0u);
}

TEST_F(PreferencesTest, InMemoryStoreWritesNothing) {
    Preferences prefs;
    prefs.setInt("a", 1);
    // Without a path, flush succeeds and clears the dirty mark, so callers need no special case.
    EXPECT_TRUE(prefs.flush());
    EXPECT_FALSE(prefs.dirty());
    EXPECT_EQ(prefs.getInt("a"), 1);
    EXPECT_TRUE(prefs.file().empty());
}


// The argument of flushIfDue is the current time in seconds, so the test moves the clock by hand:
// failures at 10 and 11 put the next tries at 11 and 13.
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
    // False here means not yet due: 12.9 is 1.9 seconds after the second failure, and the wait is
    // 2.
    EXPECT_FALSE(prefs.flushIfDue(12.9));
    EXPECT_FALSE(fs::exists(blocker / "prefs.json"));
    EXPECT_TRUE(prefs.flushIfDue(13.0));
    EXPECT_EQ(Preferences(blocker / "prefs.json").getInt("levelPassed"), 4);
    // Two writes failed, but the log speaks once for the whole run of failures.
    EXPECT_EQ(capture.lines().size(), 1u);

    // A success starts the wait over.
    fs::remove_all(blocker);
    write(blocker, "in the way again");
    prefs.setInt("levelPassed", 5);
    EXPECT_FALSE(prefs.flushIfDue(20.0));
    fs::remove(blocker);
    // The wait is back to one second after the failure at 20; had it gone on growing, the try at
    // 21 would be too early as well.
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
    // The flush went through a temporary file of a different name; sharing one would have
    // overwritten or renamed the other copy's.
    EXPECT_EQ(read(running), R"({"levelPassed": 9})");
    EXPECT_EQ(Preferences(file_).getInt("levelPassed"), 2);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory is listed in no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"prefs.json", running.filename().string()}));
}

}  // namespace
}  // namespace engine

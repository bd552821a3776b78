// The whole game played by `--autoplay`: through the real menus, every level
// drawn with pointer drags, judged by the program's log and the progress it
// stores. Also the long mixed run (the soak) and SIGKILL in the middle of play.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Program.h"
#include "support/TestSeed.h"

namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

struct LevelLine {
    int level = 0, secondsUsed = 0, stars = 0;
};

std::vector<LevelLine> levelLines(const std::string& log) {
    static const std::regex line(R"(\[info\] autoplay: level (\d+) won, (\d+) s used, (\d) stars)");
    std::vector<LevelLine> out;
    for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it) {
        out.push_back({std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3])});
    }
    return out;
}

class AutoplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        work = fs::path(E2E_WORK) / ("autoplay-" + std::string(info->name()));
        fs::remove_all(work);
        fs::create_directories(work);
    }

    e2e::Spawn program(std::vector<std::string> args, const std::string& runName, const fs::path& assets = ONESTROKE_ASSETS) {
        std::vector<std::string> argv{ONESTROKE_PROGRAM, "--assets", assets.string(), "--data-dir",
                                      (work / "data").string(), "--mute", "--log", (work / (runName + ".log")).string()};
        argv.insert(argv.end(), args.begin(), args.end());
        return {.argv = argv,
                .cwd = work,
                .stderrFile = work / (runName + ".stderr"),
                .env = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}, {"LANG", "en_US.UTF-8"}}};
    }

    nlohmann::json prefs() const { return nlohmann::json::parse(e2e::readAll(work / "data" / "prefs.json")); }

    fs::path work;
};

TEST_F(AutoplayTest, EveryLevelIsWonThroughTheMenusAndStored) {
    // A long step keeps the run short; the clock still counts every second.
    ASSERT_EQ(e2e::runToEnd(program({"--autoplay", "260", "--fixed-dt", "0.1"}, "all")), 0)
        << e2e::readAll(work / "all.stderr");
    const std::string log = e2e::readAll(work / "all.log");
    const std::vector<LevelLine> lines = levelLines(log);
    ASSERT_EQ(lines.size(), 260u) << log;
    EXPECT_NE(log.find("autoplay: 260 of 260 levels won"), std::string::npos);

    const nlohmann::json stored = prefs();
    // The last level unlocks nothing further.
    EXPECT_EQ(stored.value("levelPassed", -1), 259);
    int total = 0;
    for (int i = 0; i < 260; ++i) {
        const LevelLine& line = lines[static_cast<std::size_t>(i)];
        EXPECT_EQ(line.level, i + 1);
        EXPECT_GE(line.stars, 1) << "level " << i + 1 << " drawn straight away";
        const int score = stored.value("levelScore_" + std::to_string(i), -1);
        // The score is what was left on the 120-second clock.
        EXPECT_EQ(score, 120 - line.secondsUsed) << "level " << i + 1;
        EXPECT_EQ(stored.value("levelStar_" + std::to_string(i), -1), line.stars) << "level " << i + 1;
        total += score;
    }

    // A new start on the same data: the level select shows the total.
    const fs::path script = work / "levels.script";
    std::ofstream(script) << "wait 1.5\ntapobj btnStart\nwait 2\ndump levels.json\n";
    ASSERT_EQ(e2e::runToEnd(program({"--script", script.string()}, "levels")), 0) << e2e::readAll(work / "levels.stderr");
    const nlohmann::json dump = nlohmann::json::parse(e2e::readAll(work / "levels.json"));
    EXPECT_EQ(dump["gameData"]["bestScore"], total);
    const auto objects = e2e::objectsByPath(dump);
    const auto score = std::find_if(objects.begin(), objects.end(),
                                    [](const auto& o) { return o.second.at("name") == "txtScore"; });
    ASSERT_NE(score, objects.end());
    EXPECT_NE(score->second.value("text", "").find(std::to_string(total)), std::string::npos)
        << score->second.dump();
}

TEST_F(AutoplayTest, ALevelThatCannotBeWonFailsTheRun) {
    // The shipped assets with level 2 cut short: its board cannot be built.
    const fs::path assets = work / "assets";
    fs::copy(ONESTROKE_ASSETS, assets, fs::copy_options::recursive);
    std::ifstream in(assets / "datas" / "datas.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    in.close();
    lines[1] = lines[1].substr(0, lines[1].size() / 2);
    std::ofstream out(assets / "datas" / "datas.txt");
    for (const auto& line : lines) out << line << '\n';
    out.close();

    EXPECT_EQ(e2e::runToEnd(program({"--autoplay", "3"}, "broken", assets)), 1);
    const std::string log = e2e::readAll(work / "broken.log");
    EXPECT_EQ(levelLines(log).size(), 1u) << log;
    EXPECT_NE(log.find("[error] autoplay: "), std::string::npos) << log;
    EXPECT_NE(log.find("1 of 3 levels won"), std::string::npos) << log;
    EXPECT_EQ(prefs().value("levelPassed", -1), 1);
}

// Retries, hints, videos, back-key round trips and trips through the menus
// mixed in from a seed, for tens of thousands of frames. In the sanitizer
// build this is the soak: any report fails it, and so does a leak at exit.
TEST_F(AutoplayTest, ALongMixedRunStaysCleanAndItsMemoryFlat) {
    const int exitCode = e2e::runToEnd(program({"--autoplay", "80", "--seed", "20261224"}, "soak"));
    const std::string log = e2e::readAll(work / "soak.log"), stderrText = e2e::readAll(work / "soak.stderr");
    ASSERT_EQ(exitCode, 0) << stderrText.substr(stderrText.size() > 4000 ? stderrText.size() - 4000 : 0);
    for (const char* report : {"runtime error:", "AddressSanitizer", "LeakSanitizer"}) {
        EXPECT_EQ(stderrText.find(report), std::string::npos) << report;
    }
    static const std::regex summary(R"(autoplay: 80 of 80 levels won in (\d+) frames .*, (\d+) detours)");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(log, m, summary)) << log;
    EXPECT_GE(std::stol(m[1]), 20'000);
    EXPECT_GE(std::stoi(m[2]), 30);
    for (const char* detour : {"autoplay: hint on level"}) {
        EXPECT_NE(log.find(detour), std::string::npos) << detour;
    }

    // Resident memory at each memory line after the first minute of play
    // (3600 frames): the later half of the run holds little more than the
    // first. (The menus' texts and the allocator's own keeping make it move
    // a little; a board or a scene kept per level would be far more.)
    static const std::regex memory(R"(autoplay: (\d+) levels, frame (\d+), resident ([\d.]+) MB)");
    std::vector<double> afterFirstMinute;
    for (std::sregex_iterator it(log.begin(), log.end(), memory), end; it != end; ++it) {
        std::cout << (*it)[0] << '\n';
        if (std::stol((*it)[2]) > 3600) afterFirstMinute.push_back(std::stod((*it)[3]));
    }
    ASSERT_GE(afterFirstMinute.size(), 2u);
    if (!kSanitized) {  // the sanitizers' own quarantine grows by design
        const std::size_t half = afterFirstMinute.size() / 2;
        const double early = *std::max_element(afterFirstMinute.begin(), afterFirstMinute.begin() + half);
        const double late = *std::max_element(afterFirstMinute.begin() + half, afterFirstMinute.end());
        EXPECT_LE(late, early * 1.25) << "resident memory grows with the levels played";
    }
}

// Killed at random moments while it wins levels and spends hints, restarted
// on the same data each time: the file always parses, and it holds at least
// what the log said was done, since each autoplay line is written only after
// the frames that stored it.
TEST_F(AutoplayTest, SigkillInTheMiddleOfPlayLosesNothingFinished) {
    const unsigned seed = onestroke::testing::testSeed();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Each round is killed a random moment after it has won 0, 1 or 2 levels
    // (in turn): rounds make progress however slowly a loaded machine runs
    // them, and the kills still fall at any point of start-up and play.
    std::uniform_int_distribution<int> delayMs(0, 1500);
    constexpr auto kProgressWait = std::chrono::seconds(120);
    static const std::regex won(R"(autoplay: level (\d+) won)");
    // The hint count only falls while hints are spent; a rewarded video may
    // raise it at any frame from its start until its line says by how much.
    static const std::regex hintEvent(R"(autoplay: (hint|rewarded video|no rewarded video) on level \d+(, (-?\d+) left| starts))");

    int highestWon = 0;
    std::optional<int> hintsAtMost = 3;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string name = "round" + std::to_string(round);
        const pid_t pid = e2e::start(
            program({"--autoplay", "1000", "--seed", std::to_string(seed + round), "--fixed-dt", "0.05"}, name));
        ASSERT_GT(pid, 0);
        const int winsFirst = round % 3;
        const auto until = std::chrono::steady_clock::now() + kProgressWait;
        auto wonSoFar = [&] {
            const std::string log = e2e::readAll(work / (name + ".log"));
            return std::distance(std::sregex_iterator(log.begin(), log.end(), won), std::sregex_iterator());
        };
        while (wonSoFar() < winsFirst && std::chrono::steady_clock::now() < until && e2e::running(pid)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (wonSoFar() < winsFirst) {
            kill(pid, SIGKILL);
            e2e::waitExit(pid);
            FAIL() << "no " << winsFirst << " levels won in " << kProgressWait.count() << " s:\n"
                   << e2e::readAll(work / (name + ".log"));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        kill(pid, SIGKILL);
        ASSERT_EQ(e2e::waitExit(pid), 128 + SIGKILL);

        const std::string log = e2e::readAll(work / (name + ".log"));
        for (std::sregex_iterator it(log.begin(), log.end(), won), end; it != end; ++it) {
            highestWon = std::max(highestWon, std::stoi((*it)[1]));
        }
        for (std::sregex_iterator it(log.begin(), log.end(), hintEvent), end; it != end; ++it) {
            if ((*it)[2] == " starts") {
                hintsAtMost.reset();
            } else {
                hintsAtMost = std::stoi((*it)[3]);
            }
        }
        if (!fs::exists(work / "data" / "prefs.json")) {
            ASSERT_EQ(highestWon, 0) << "levels were won but nothing is stored";
            continue;
        }
        nlohmann::json stored;
        ASSERT_NO_THROW(stored = prefs());
        ASSERT_TRUE(stored.is_object());
        EXPECT_GE(stored.value("levelPassed", 0), highestWon);
        if (highestWon > 0) {
            EXPECT_GT(stored.value("levelScore_" + std::to_string(highestWon - 1), 0), 0);
        }
        if (hintsAtMost) {
            EXPECT_LE(stored.value("tipRemain", 3), *hintsAtMost);
        }
    }
    std::cout << "levels won across the kills: " << highestWon << '\n';
    EXPECT_GT(highestWon, 3) << "the rounds made too little progress to test anything";
}

}  // namespace

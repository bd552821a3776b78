// A player's progress against SIGKILL: a child process runs the engine's frame
// loop on its data folder, changing many stored values every frame, and is
// killed at random moments; it then restarts on the same folder. After every
// kill the file must be one whole snapshot that parses, no older than the last
// frame the child finished, and the restart must leave no debris behind.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/NullBackend.h"
#include "engine/Preferences.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "support/TestSeed.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr int kLevels = 260;

// Every frame: the frame counter goes up by one and every level's score,
// star and the text stamp follow it, so a file mixing two frames shows.
class ProgressWriter : public Component {
protected:
    void update() override {
        const int frame = prefs().getInt("frame") + 1;
        prefs().setInt("frame", frame);
        for (int i = 0; i < kLevels; ++i) {
            prefs().setInt("levelScore_" + std::to_string(i), frame);
            prefs().setInt("levelStar_" + std::to_string(i), frame % 4);
        }
        prefs().setString("tipStart", std::to_string(frame));
    }
};

// The child: runs frames until it is killed, telling the parent after each
// finished frame which frame that was.
[[noreturn]] void runChild(const fs::path& file, int reportFd) {
    Log::setStderr(false);
    Preferences prefs(file);
    NullBackend backend;
    Resources resources{""};
    Engine engine(backend, prefs, resources);
    engine.time().setFixedStep(1.0 / 60.0);
    engine.createObject("progress").addComponent<ProgressWriter>();
    for (int i = 0; i < 1'000'000; ++i) {
        engine.runFrame();
        const std::int32_t done = prefs.getInt("frame");
        if (::write(reportFd, &done, sizeof done) != sizeof done) break;
    }
    ::_exit(0);
}

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> folderListing(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(PreferencesCrashTest, SigkillAtAnyMomentLeavesTheLastFinishedFrameOrNewer) {
    const fs::path dir = fs::temp_directory_path() / ("onestroke-prefs-kill-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "prefs.json";

    const unsigned seed = onestroke::testing::testSeed();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Most kills land within a few frames' writes, some much later.
    std::uniform_int_distribution<int> delayUs(0, 15'000);

    int killedDuringWrite = 0;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(pipeFds[0]);
            runChild(file, pipeFds[1]);
        }
        ::close(pipeFds[1]);
        // The first finished frame, then a random while, then the kill.
        std::int32_t last = -1, report = 0;
        ASSERT_EQ(::read(pipeFds[0], &report, sizeof report), static_cast<ssize_t>(sizeof report));
        last = report;
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        while (::read(pipeFds[0], &report, sizeof report) == static_cast<ssize_t>(sizeof report)) last = report;
        ::close(pipeFds[0]);

        // The file as the next start finds it, read without the store's help.
        nlohmann::json stored;
        ASSERT_NO_THROW(stored = nlohmann::json::parse(readAll(file)));
        ASSERT_TRUE(stored.is_object());
        const int frame = stored.at("frame").get<int>();
        // Older than the last finished frame would be lost progress; the
        // frame cut short may or may not have reached the disk.
        EXPECT_GE(frame, last);
        EXPECT_LE(frame, last + 1);
        for (int i = 0; i < kLevels; ++i) {
            ASSERT_EQ(stored.at("levelScore_" + std::to_string(i)), frame) << "a file mixing two frames";
            ASSERT_EQ(stored.at("levelStar_" + std::to_string(i)), frame % 4);
        }
        EXPECT_EQ(stored.at("tipStart"), std::to_string(frame));
        if (folderListing(dir).size() > 1) ++killedDuringWrite;

        // A restart clears what an interrupted write left and keeps the file.
        const Preferences restarted(file);
        EXPECT_EQ(restarted.getInt("frame"), frame);
        EXPECT_EQ(folderListing(dir), std::vector<std::string>{"prefs.json"});
    }
    // Not a requirement of the store: says how often a kill hit a write.
    std::cout << "kills during a write: " << killedDuringWrite << " of 40\n";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace engine

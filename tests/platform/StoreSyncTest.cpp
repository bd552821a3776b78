// Where the data folder lives in a store that must be told of every change
// (the browser's IndexedDB), each save tells it as soon as the file is in
// place, so closing the page right after a frame loses nothing.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "platform/LeaderboardFile.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class StoreSyncTest : public ::testing::Test {
protected:
    struct Told {
        fs::path file;
        std::string text;  // what the file held when the store was told
    };

    void SetUp() override {
        dir = fs::temp_directory_path() / ("onestroke-store-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        engine::AtomicFile::setAfterChange([this](const fs::path& file) { told.push_back({file, readAll(file)}); });
    }
    void TearDown() override {
        engine::AtomicFile::setAfterChange(nullptr);
        fs::remove_all(dir);
    }

    fs::path dir;
    std::vector<Told> told;
};

TEST_F(StoreSyncTest, EveryPreferencesAndLeaderboardSaveIsToldOnceItIsInPlace) {
    engine::Preferences prefs(dir / "prefs.json");
    prefs.setInt("passedLevel", 2);
    ASSERT_TRUE(prefs.flush());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].file, dir / "prefs.json");
    EXPECT_NE(told[0].text.find("\"passedLevel\": 2"), std::string::npos) << told[0].text;

    LeaderboardFile board(dir / "leaderboard.json");
    board.load();
    ASSERT_TRUE(board.queue({"lbOnestrokeBest_Q1", 120}));
    ASSERT_TRUE(board.deliver({"lbOnestrokeBest_Q1", 120}));
    ASSERT_EQ(told.size(), 3u);
    for (std::size_t i = 1; i < told.size(); ++i) {
        EXPECT_EQ(told[i].file, dir / "leaderboard.json");
        EXPECT_NE(told[i].text.find("120"), std::string::npos) << told[i].text;
    }
}

TEST_F(StoreSyncTest, ADamagedFileMovedAsideIsToldAndAFailedSaveIsNot) {
    std::ofstream(dir / "prefs.json") << "{ not json";
    engine::Log::Capture log;
    engine::Preferences prefs(dir / "prefs.json");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].file, dir / "prefs.json.bad-1");
    EXPECT_EQ(told[0].text, "{ not json");

    // A file where its data folder should be: the save cannot happen.
    std::ofstream(dir / "not-a-folder") << "x";
    engine::Preferences blocked(dir / "not-a-folder" / "prefs.json");
    blocked.setInt("passedLevel", 1);
    EXPECT_FALSE(blocked.flush());
    EXPECT_EQ(told.size(), 1u);
}

}  // namespace
}  // namespace platform

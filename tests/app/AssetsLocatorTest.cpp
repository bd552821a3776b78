/*
 * Checks which folders are considered for the game's assets and in what order, and that the search
 * takes the first one in its list that holds a settings.json, giving nullopt when none does.
 */
#include "app/AssetsLocator.h"

#include <fstream>
#include <unistd.h>

#include <gtest/gtest.h>

namespace app {
namespace {

namespace fs = std::filesystem;

TEST(AssetsLocator, LooksBesideTheProgramThenInItsShareFolderThenWhereItWasInstalled) {
    const auto candidates = AssetsLocator::candidates("/opt/game/bin");
    ASSERT_GE(candidates.size(), 2u);
    EXPECT_EQ(candidates[0], fs::path("/opt/game/bin/assets"));
    EXPECT_EQ(candidates[1], fs::path("/opt/game/share/onestroke"));
    EXPECT_EQ(candidates.back().filename(), "onestroke");
}

TEST(AssetsLocator, TakesTheFirstFolderThatHoldsSettings) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folders.
    const fs::path dir = fs::temp_directory_path() / ("assets_locator_" + std::to_string(::getpid()));
    fs::create_directories(dir / "bin" / "assets");  // an unrelated folder of that name
    fs::create_directories(dir / "share" / "onestroke");
    fs::create_directories(dir / "other");
    std::ofstream(dir / "share" / "onestroke" / "settings.json") << "{}";
    std::ofstream(dir / "other" / "settings.json") << "{}";

    // bin/assets exists but holds no settings.json, so it is passed over; the two after it both
    // qualify, and the order of the list decides.
    EXPECT_EQ(AssetsLocator::find({dir / "bin" / "assets", dir / "share" / "onestroke", dir / "other"}),
              dir / "share" / "onestroke");
    EXPECT_EQ(AssetsLocator::find({dir / "bin" / "assets", dir / "missing"}), std::nullopt);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace app

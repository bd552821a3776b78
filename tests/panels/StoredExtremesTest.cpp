// Whatever number a preferences file holds, a round through the game reads,
// shows and counts on from it without wrapping: the store is the player's
// (or anyone's) to edit, and the suite's sanitizer build turns any signed
// overflow on the way into a failure.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "panels/PanelsFixture.h"

namespace onestroke::testing {
namespace {

class StoredExtremes : public PanelsFixture, public ::testing::WithParamInterface<int> {};

// Every whole number the game keeps in its store.
void storeEverywhere(engine::Preferences& prefs, int value) {
    for (const char* key : {"levelPassed", "tipRemain", "myAdCount", "processCount_rate", "rateCheck", "rankCheck",
                            "sound", "sfx", "noAds", "Coin ammount", "adCount"}) {
        prefs.setInt(key, value);
    }
    for (int level = 0; level < GameData::totalLevel; ++level) {
        prefs.setInt("levelScore_" + std::to_string(level), value);
        prefs.setInt("levelStar_" + std::to_string(level), value);
    }
}

TEST_P(StoredExtremes, ARoundThroughTheMenusAndALevelStaysInRange) {
    const int value = GetParam();
    const int total = static_cast<int>(
        std::clamp<std::int64_t>(std::int64_t{value} * GameData::totalLevel, INT_MIN, INT_MAX));
    storeEverywhere(game.prefs(), value);
    game.open(BootScene::kName);
    game.frames(engine::SceneManager::kAsyncFrames + 2);
    ASSERT_EQ(game.scene(), "MainMenu");
    EXPECT_EQ(GameData::getInstance().bestScore, total) << "the total, held to the range";
    game.wait(1.1);
    ASSERT_TRUE(game.tap("btnStart"));
    game.wait(2.0);
    ASSERT_EQ(game.scene(), "LevelMenu");
    ASSERT_TRUE(game.tap("confirm"));
    game.wait(2.0);
    ASSERT_EQ(game.scene(), "Game");
    const int level = GameData::getInstance().cLevel;
    EXPECT_GE(level, 0);
    EXPECT_LT(level, GameData::totalLevel);

    openTipPanel();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(game.tap("btnNo"));
    game.wait(1.05);
    drawAnswer();
    ASSERT_TRUE(GameData::getInstance().isWin);
    game.wait(2.0);
    ASSERT_TRUE(game.tap("btnConti"));
    game.wait(2.0);
    EXPECT_EQ(game.scene(), "Game");
    EXPECT_EQ(GameData::getInstance().cLevel, (level + 1) % GameData::totalLevel);
    ASSERT_TRUE(game.tap("btnMain"));
    game.wait(2.0);
    EXPECT_EQ(game.scene(), "MainMenu");

    EXPECT_GE(game.prefs().getInt("myAdCount"), value) << "counted on, never wrapped";
    EXPECT_GE(game.prefs().getInt("processCount_rate"), value) << "counted on, never wrapped";
    EXPECT_GE(GameData::totalScore(game.prefs()), total) << "a win only ever adds";
}

INSTANTIATE_TEST_SUITE_P(Values, StoredExtremes, ::testing::Values(INT_MAX, INT_MIN, -1), [](const auto& info) {
    return info.param == INT_MAX ? std::string("largest") : info.param == INT_MIN ? "smallest" : "minus_one";
});

}  // namespace
}  // namespace onestroke::testing

// The process-wide game record and the hint state it reloads per board.
#include <gtest/gtest.h>

#include "common/GameData.h"
#include "engine/Preferences.h"
#include "puzzle/MainScript.h"

namespace onestroke {
namespace {

TEST(GameData, ANewRecordHoldsTheInitialValues) {
    // The record outlives a test, so without this reset values set by another test in the process
    // would show up here.
    GameData::resetInstance();
    GameData& data = GameData::getInstance();
    EXPECT_EQ(&data, &GameData::getInstance());
    EXPECT_EQ(data.tickStartTime, "0");
    EXPECT_TRUE(data.lvStar.empty());
    // Empty but with room already reserved: capacity is checked apart from size.
    EXPECT_GE(data.lvStar.capacity(), 260u);
    EXPECT_EQ(data.cLevel, 0);
    EXPECT_FALSE(data.main);
    EXPECT_EQ(GameData::GetSystemLaguage(), 0);
}

TEST(GameData, ResetDataClearsTheLevelFlagsAndReloadsTheHints) {
    GameData::resetInstance();
    GameData& data = GameData::getInstance();
    engine::Preferences prefs;
    data.isLock = data.isfail = data.FailLink = data.isWin = true;
    data.resetData(prefs);
    EXPECT_FALSE(data.isLock || data.isfail || data.FailLink || data.isWin);
    // Nothing is stored yet, so the defaults apply: 3 hints and a start time of "0".
    EXPECT_EQ(data.tipRemain, 3);
    EXPECT_EQ(data.tickStartTime, "0");

    // A stored 0 must come back as 0 rather than be taken for a missing value and replaced by 3.
    prefs.setInt("tipRemain", 0);
    prefs.setString("tipStart", "1766450000");
    data.resetData(prefs);
    EXPECT_EQ(data.tipRemain, 0);
    EXPECT_EQ(data.tickStartTime, "1766450000");

    prefs.deleteAll();  // erasing the store leaves the record as it is
    EXPECT_EQ(data.tipRemain, 0);
}

}  // namespace
}  // namespace onestroke

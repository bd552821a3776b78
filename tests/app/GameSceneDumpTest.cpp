// What a dump of the game scene shows of the board and the game's record.
#include <gtest/gtest.h>

#include <map>

#include "app/SceneDump.h"
#include "common/GameData.h"
#include "support/GameHarness.h"

namespace app {
namespace {

TEST(GameSceneDump, ShowsPicturesStatesTheClockAndTheWholeRecord) {
    onestroke::testing::GameHarness game;
    game.open("Game");
    // The touch begins a stroke at node_1, so its dot alone goes to state 1 below, while node_2
    // and the link between them stay at 0.
    game.touchDown(*game.pointOf("node_1"));
    const nlohmann::json dump = SceneDump::build(game.engine(), onestroke::GameData::getInstance().toJson());
    // Indexed by path so that the checks don't depend on the order of the dump; at() throws on a
    // path that is not there, which fails the test.
    std::map<std::string, nlohmann::json> byPath;
    for (const auto& o : dump["objects"]) byPath[o["path"]] = o;

    EXPECT_EQ(byPath.at("container/node_1/dot")["imageEnabled"], true);
    EXPECT_EQ(byPath.at("container/node_1/dot")["components"]["state"], 1);
    EXPECT_EQ(byPath.at("container/node_2/dot")["components"]["state"], 0);
    EXPECT_EQ(byPath.at("container/linkLine_1_2/mc")["components"]["state"], 0);
    EXPECT_EQ(byPath.at("container/node_1/Canvas/lb_tip")["textEnabled"], false);
    EXPECT_EQ(byPath.at("Canvas/btnTip")["imageEnabled"], true);
    EXPECT_EQ(byPath.at("Canvas/PanelWin/star3")["imageEnabled"], false);
    // An object without an image has no such key at all, unlike star3 above, whose image is there
    // but disabled.
    EXPECT_FALSE(byPath.at("Canvas/timeTxt").contains("imageEnabled"));
    const nlohmann::json& main = byPath.at("MainScript")["components"];
    EXPECT_EQ(main["timeCount"], 120);
    EXPECT_EQ(main["lvAnswerData"], nlohmann::json({"1", "2", "3", "1"}));

    std::vector<std::string> fields;
    for (const auto& [key, value] : dump["gameData"].items()) fields.push_back(key);
    // The json object gives its keys sorted, capitals first, hence FailLink at the head. The list
    // is compared whole, so a field added to or dropped from the record must be changed here too.
    EXPECT_EQ(fields, (std::vector<std::string>{"FailLink", "bestScore", "cLevel", "isLock", "isSfxOn", "isSoundOn",
                                                "isWin", "isfail", "lastWindow", "levelPassed", "lvStar", "main",
                                                "nLink", "tickStartTime", "tipRemain", "totalLevel"}));
    EXPECT_EQ(dump["gameData"]["nLink"], 3);
    // In the game's data main is a pointer; the dump shows it as a boolean.
    EXPECT_EQ(dump["gameData"]["main"], true);
}

}  // namespace
}  // namespace app

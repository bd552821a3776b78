// The one-instance base, as the game scene's level loader uses it.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Sprite.h"
#include "puzzle/Datas.h"
#include "support/GameHarness.h"

namespace onestroke {
namespace {

using testing::GameHarness;

Datas* sceneDatas(GameHarness& game) { return game.find("Datas")->getComponent<Datas>(); }

TEST(Singleton, TheScenesComponentIsTheInstanceUntilItGoes) {
    GameHarness game;
    game.open("Game");
    Datas* first = sceneDatas(game);
    EXPECT_TRUE(Datas::IsInstance());
    EXPECT_EQ(Datas::Instance(game.engine()), first);

    // A second one while the first lives takes its whole object away.
    engine::SceneObject& second = game.engine().createObject("second");
    second.addComponent<engine::Sprite>();
    second.addComponent<Datas>();
    game.frames(1);
    EXPECT_EQ(game.find("second"), nullptr);
    EXPECT_EQ(Datas::Instance(game.engine()), first);

    // Once the first is gone, a new one takes its place.
    game.engine().destroyImmediate(*game.find("Datas"));
    EXPECT_FALSE(Datas::IsInstance());
    engine::SceneObject& third = game.engine().createObject("third");
    Datas& replacement = third.addComponent<Datas>();
    EXPECT_EQ(Datas::Instance(game.engine()), &replacement);

    // A new scene's own component after a scene change.
    game.open("Game");
    EXPECT_EQ(Datas::Instance(game.engine()), sceneDatas(game));
}

TEST(Singleton, IsInstanceNeverSearchesAndInstanceFindsOnDemand) {
    GameHarness game;
    bool duringBuild = true;
    Datas* found = nullptr;
    game.engine().scenes().registerScene("Probe", [&](engine::Engine& engine) {
        engine.createObject("Datas").addComponent<Datas>();
        // Not woken yet: nothing has registered it, and IsInstance does not look.
        duringBuild = Datas::IsInstance();
        found = Datas::Instance(engine);
    });
    game.open("Probe");
    EXPECT_FALSE(duringBuild);
    EXPECT_EQ(found, sceneDatas(game));
}

TEST(Singleton, NoneInTheSceneWarnsOnEveryRead) {
    GameHarness game;
    game.engine().scenes().registerScene("Empty", [](engine::Engine&) {});
    game.open("Empty");
    engine::Log::Capture log;
    EXPECT_EQ(Datas::Instance(game.engine()), nullptr);
    EXPECT_EQ(Datas::Instance(game.engine()), nullptr);
    int warnings = 0;
    for (const std::string& line : log.lines()) {
        warnings += line == "[warn] An instance of Datas is needed in the scene, but there is none.";
    }
    EXPECT_EQ(warnings, 2);
}

}  // namespace
}  // namespace onestroke

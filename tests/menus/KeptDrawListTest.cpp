// The draw list is kept from frame to frame and only the items of what
// changed are taken again. Played through the real scenes, every frame's list
// must read as a fresh build of the scene reads.
#include <string>

#include <gtest/gtest.h>

#include "engine/DrawListBuilder.h"
#include "puzzle/MainScript.h"
#include "scenes/BootScene.h"
#include "support/GameHarness.h"

namespace onestroke {
namespace {

using testing::GameHarness;

TEST(KeptDrawList, ReadsAsAFreshBuildEveryFrameOfAPlayThrough) {
    GameHarness game;
    game.prefs().setInt("levelPassed", 30);
    int frames = 0, differing = 0;
    game.afterEachFrame([&] {
        ++frames;
        const engine::DrawList fresh = engine::DrawListBuilder(game.engine()).built(game.engine().screenOffset());
        if (game.backend().lastPresented() != fresh) {
            ++differing;
            ADD_FAILURE() << "frame " << frames << " in " << game.scene() << ": " << game.backend().lastPresented().items.size()
                          << " items kept, " << fresh.items.size() << " built afresh";
        }
    });
    game.open(BootScene::kName);
    game.wait(1.2);
    ASSERT_TRUE(game.tap("btnStart"));
    game.wait(2.2);
    ASSERT_EQ(game.scene(), "LevelMenu");

    // Pages dragged a little and back, then turned twice and back by a dot.
    game.drag({300.f, 400.f}, {260.f, 400.f}, 4);
    game.wait(0.4);
    game.drag({400.f, 400.f}, {60.f, 400.f}, 8);
    game.wait(0.4);
    game.drag({400.f, 400.f}, {60.f, 400.f}, 8);
    game.wait(0.4);
    ASSERT_TRUE(game.tap("dot_0"));
    game.wait(0.5);

    ASSERT_TRUE(game.tap("level3"));
    game.wait(2.2);
    ASSERT_EQ(game.scene(), "Game");

    // The stroke drawn node by node to the win, the win panel and on.
    MainScript* play = game.engine().findObjectOfType<MainScript>();
    ASSERT_NE(play, nullptr);
    const auto answer = play->lvAnswerData;
    ASSERT_GE(answer.size(), 2u);
    game.touchDown(*game.pointOf("node_" + answer.front()));
    for (std::size_t i = 1; i < answer.size(); ++i) {
        const engine::Vec2 from = *game.pointOf("node_" + answer[i - 1]);
        const engine::Vec2 to = *game.pointOf("node_" + answer[i]);
        for (int step = 1; step <= 4; ++step) {
            const float t = static_cast<float>(step) / 4.f;
            game.touchMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        }
    }
    game.touchUp(*game.pointOf("node_" + answer.back()));
    game.wait(2.5);
    ASSERT_TRUE(game.tap("btnMenu") || game.tap("btnMain"));
    game.wait(2.2);

    EXPECT_GT(frames, 500);
    EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace onestroke

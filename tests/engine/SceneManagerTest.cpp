/*
 * Checks how scene loads are queued, carried out and replaced. The fixture registers two builder
 * functions; a load request only records a wish, and the swap happens while a later frame runs, so
 * tests request, step with frames() and then look at the current scene, its objects and the
 * journal. Background loads return a handle whose isDone is followed across frames.
 */
#include <gmock/gmock.h>

#include "EngineFixture.h"
#include "engine/Log.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

// Finds its neighbour in awake: only safe because a build wakes its objects
// once they all exist.
struct NeedsNeighbour : Component {
    void awake() override { foundNeighbour = engine().find("neighbour") != nullptr; }
    bool foundNeighbour = false;
};

class SceneManagerTest : public EngineFixture {
protected:
    // The builders capture this and run only when their scene is loaded, so they use the fixture's
    // journal and counter as they are then. "first" is created before "neighbour": if objects woke
    // as they were created, its search would find nothing.
    SceneManagerTest() {
        engine.scenes().registerScene("MainMenu", [this](Engine& e) {
            ++menuBuilds;
            e.createObject("menuObject").addComponent<Probe>(journal, "menu");
            e.createObject("first").addComponent<NeedsNeighbour>();
            e.createObject("neighbour");
        });
        engine.scenes().registerScene("Game", [this](Engine& e) {
            e.createObject("gameObject").addComponent<Probe>(journal, "game");
        });
    }
    Journal journal = makeJournal();
    int menuBuilds = 0;
};

TEST_F(SceneManagerTest, ALoadReplacesTheSceneAtTheNextFrameAndKeepsPersistentObjects) {
    engine.scenes().loadScene("MainMenu");
    // The request alone changes nothing; no scene is current until a frame runs.
    EXPECT_EQ(engine.scenes().currentScene(), "");
    frames(1);
    EXPECT_EQ(engine.scenes().currentScene(), "MainMenu");
    ASSERT_NE(engine.find("menuObject"), nullptr);
    EXPECT_TRUE(engine.find("first")->getComponent<NeedsNeighbour>()->foundNeighbour);

    SceneObject& music = engine.createObject("music");
    engine.dontDestroyOnLoad(music);
    // Only music is marked to persist; the child outlives the load because it hangs below it.
    engine.createObject("child", &music);
    // Drops the menu's own start-up entries, so the journal holds just what the change of scene
    // causes.
    journal->clear();

    engine.scenes().loadScene("Game");
    frames(1);
    EXPECT_EQ(engine.scenes().currentScene(), "Game");
    EXPECT_EQ(engine.find("menuObject"), nullptr);
    EXPECT_NE(engine.find("gameObject"), nullptr);
    EXPECT_EQ(engine.find("music"), &music);
    EXPECT_NE(music.findChild("child"), nullptr);
    // The old scene is fully torn down before the new one wakes, and the new objects get their
    // start and first update in that same frame.
    EXPECT_THAT(*journal, ElementsAre("menu:onDisable", "menu:onDestroy", "game:awake", "game:onEnable",
                                      "game:start", "game:update", "game:lateUpdate"));
}

TEST_F(SceneManagerTest, TheLastLoadOfAFrameWins) {
    engine.scenes().loadScene("Game");
    engine.scenes().loadScene("MainMenu");
    frames(1);
    EXPECT_EQ(engine.scenes().currentScene(), "MainMenu");
    EXPECT_EQ(engine.find("gameObject"), nullptr);
}

TEST_F(SceneManagerTest, ABackgroundLoadFinishesAFewFramesLater) {
    engine.scenes().loadScene("Game");
    frames(1);
    auto load = engine.scenes().loadSceneAsync("MainMenu");
    // Steps one frame fewer than the load needs and checks after each that the old scene still
    // stands; the single frame that follows completes it.
    for (int i = 1; i < SceneManager::kAsyncFrames; ++i) {
        frames(1);
        EXPECT_FALSE(load->isDone());
        EXPECT_EQ(engine.scenes().currentScene(), "Game");
    }
    frames(1);
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(engine.scenes().currentScene(), "MainMenu");
    EXPECT_EQ(menuBuilds, 1);
}

// The boot asked for the main menu twice, at once and in the background, and
// the player saw it built a second time a few frames into its fade.
TEST_F(SceneManagerTest, ABackgroundLoadOfASceneLoadedInTheMeantimeDoesNotLoadItAgain) {
    auto first = engine.scenes().loadSceneAsync("MainMenu");
    engine.scenes().loadScene("MainMenu");
    auto other = engine.scenes().loadSceneAsync("Game");
    frames(1);
    // The direct load already brought the scene the first handle asked for, so it is done without
    // a build of its own. The handle for "Game" names another scene and goes on waiting.
    EXPECT_TRUE(first->isDone());
    EXPECT_FALSE(other->isDone());
    frames(SceneManager::kAsyncFrames + 1);
    // Checked only after the first handle's full waiting time, when a second build would have
    // shown.
    EXPECT_EQ(menuBuilds, 1);
    EXPECT_TRUE(other->isDone());
    EXPECT_EQ(engine.scenes().currentScene(), "Game");

    // A request made after the scene was loaded is a request of its own.
    auto again = engine.scenes().loadSceneAsync("MainMenu");
    frames(SceneManager::kAsyncFrames + 1);
    EXPECT_TRUE(again->isDone());
    EXPECT_EQ(menuBuilds, 2);
}

TEST_F(SceneManagerTest, AnUnknownSceneIsLoggedAndIgnored) {
    engine.scenes().loadScene("Game");
    frames(1);
    Log::Capture capture;
    engine.scenes().loadScene("Nowhere");
    auto load = engine.scenes().loadSceneAsync("Nowhere");
    // One frame more than a background load takes, so isDone being false means the load was never
    // accepted, not that it is still under way.
    frames(SceneManager::kAsyncFrames + 1);
    EXPECT_EQ(engine.scenes().currentScene(), "Game");
    EXPECT_FALSE(load->isDone());
    EXPECT_TRUE(capture.contains("Nowhere"));
}

}  // namespace
}  // namespace engine::test

// The audio host and the game manager's music and effects, on the real boot
// scene's "music" object.
#include <gtest/gtest.h>

#include "common/GameData.h"
#include "engine/AudioSource.h"
#include "engine/Log.h"
#include "scenes/GameScenes.h"
#include "services/GameManager.h"
#include "services/musicScript.h"
#include "support/GameHarness.h"

namespace onestroke {
namespace {

using testing::GameHarness;

class Audio : public ::testing::Test {
protected:
    // The main menu that the boot opens starts the music and clicks its
    // switches; with both channels stored as silenced it stays quiet, and
    // the flags are then opened again, so every sound here is the test's own.
    Audio() {
        game.prefs().setInt("sound", 1);
        game.prefs().setInt("sfx", 1);
        game.open(GameScenes::kBoot);
        game.frames(engine::SceneManager::kAsyncFrames + 2);
        host = game.find("music")->getComponent<musicScript>();
        GameData::getInstance().isSoundOn = 0;
        GameData::getInstance().isSfxOn = 0;
    }

    // Made once the host exists, as in the game.
    GameManager& manager() { return GameManager::getInstance(); }

    std::size_t sourcesOnHost() const { return host->sceneObject().getComponents<engine::AudioSource>().size(); }

    GameHarness game;
    musicScript* host = nullptr;
};

struct RecycleCase {
    int oneShots;
    std::size_t left;
};

class Recycling : public Audio, public ::testing::WithParamInterface<RecycleCase> {};

TEST_P(Recycling, DestroysTheFifteenOldestPerCheckOnlyPastThirty) {
    const auto clip = game.engine().loadAudioClip("sound/click");
    std::vector<engine::Ref<engine::AudioSource>> made;
    for (int i = 0; i < GetParam().oneShots; ++i) made.emplace_back(host->PlayAudioClip(clip, false));
    game.wait(0.2);  // two checks
    EXPECT_EQ(host->asgroups.size(), GetParam().left);
    EXPECT_EQ(sourcesOnHost(), GetParam().left);
    const std::size_t firstLeft = made.size() - GetParam().left;  // the newest ones stay
    if (firstLeft > 0) {
        EXPECT_EQ(made[firstLeft - 1], nullptr);
    }
    EXPECT_NE(made[firstLeft], nullptr);
    EXPECT_EQ(host->asgroups.front(), made[firstLeft]);
}

INSTANTIATE_TEST_SUITE_P(Counts, Recycling,
                         ::testing::Values(RecycleCase{30, 30}, RecycleCase{31, 16}, RecycleCase{46, 16}),
                         [](const auto& info) { return std::to_string(info.param.oneShots); });

TEST_F(Audio, LoopingClipsReuseTheirSourceAndOneShotsNever) {
    const auto music = game.engine().loadAudioClip("sound/bgmusic");
    const auto click = game.engine().loadAudioClip("sound/click");
    engine::AudioSource* first = host->PlayAudioClip(music, true);
    first->stop();
    const std::size_t before = sourcesOnHost();
    EXPECT_EQ(host->PlayAudioClip(music, true), first);
    EXPECT_TRUE(first->isPlaying());
    EXPECT_EQ(sourcesOnHost(), before);

    engine::AudioSource* shot = host->PlayAudioClip(click, false);
    game.frames(2);
    EXPECT_NE(host->PlayAudioClip(click, false), shot);
    EXPECT_EQ(host->PlayAudioClip(std::nullopt, false), nullptr);
    EXPECT_EQ(host->asgroups.size(), 2u);  // looping sources are never recycled
}

TEST_F(Audio, MusicStartsOnceAndRestartsOnItsOwnSource) {
    manager().playMusic("bgmusic", false);
    manager().playMusic("bgmusic", false);
    ASSERT_TRUE(manager().bgMusic);
    EXPECT_EQ(manager().musicName, "bgmusic");
    EXPECT_EQ(game.backend().playbacks().size(), 1u);

    engine::AudioSource* source = manager().bgMusic.get();
    manager().stopBGMusic();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(manager().musicName, "");
    manager().playMusic("bgmusic", false);
    EXPECT_EQ(manager().bgMusic.get(), source);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(Audio, TheSwitchesSilenceMusicAndEffects) {
    GameData::getInstance().isSoundOn = 1;
    manager().playMusic("bgmusic", false);
    EXPECT_FALSE(manager().bgMusic);
    EXPECT_EQ(manager().musicName, "");
    GameData::getInstance().isSfxOn = 1;
    EXPECT_EQ(manager().playSfx("click"), nullptr);
    EXPECT_TRUE(game.backend().playbacks().empty());
}

TEST_F(Audio, StopAllSfxStopsTheFirstSourceOfEachNameAndClearsTheRegistry) {
    engine::AudioSource* first = manager().playSfx("click");
    engine::AudioSource* second = manager().playSfx("click");
    engine::AudioSource* push = manager().playSfx("push");
    EXPECT_EQ(manager().currentSFX.size(), 2u);
    manager().stopAllSFX();
    EXPECT_FALSE(first->isPlaying());
    EXPECT_TRUE(second->isPlaying());
    EXPECT_FALSE(push->isPlaying());
    EXPECT_TRUE(manager().sfxdic.empty());
    manager().playSfx("click");
    EXPECT_EQ(manager().currentSFX.size(), 1u);
}

TEST_F(Audio, AMissingSoundIsSilent) {
    game.backend().markClipMissing("sound/win");
    EXPECT_EQ(manager().playSfx("win"), nullptr);
    EXPECT_TRUE(manager().currentSFX.empty());
}

TEST_F(Audio, TheBackKeyInTheGameStopsEffectsAndOpensTheLevelSelect) {
    game.open("Game");
    engine::AudioSource* click = manager().playSfx("click");
    game.key("Escape");
    EXPECT_FALSE(click->isPlaying());
    EXPECT_TRUE(engine::Log::contains("[info] Game"));
    game.frames(1);
    EXPECT_EQ(game.scene(), "LevelMenu");
}

TEST(AudioWithoutHost, AManagerMadeBeforeTheHostStaysSilent) {
    GameHarness game;
    game.open("MainMenu");  // no boot scene: no "music"
    EXPECT_EQ(GameManager::getInstance().playSfx("click"), nullptr);
    GameManager::getInstance().playMusic("bgmusic", true);
    EXPECT_TRUE(game.backend().playbacks().empty());
}

}  // namespace
}  // namespace onestroke

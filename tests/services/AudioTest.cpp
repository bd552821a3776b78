// The audio host and the game manager's music and effects, on the real boot
// scene's "music" object.
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "common/GameData.h"
#include "engine/AudioSource.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "scenes/BootScene.h"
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
        game.open(BootScene::kName);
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

// The checks come on one grid of game time, ten a second, but a resting
// game does not wake for those that would find thirty or fewer: it runs
// frames only when the engine asks (as the player's loop does, each one
// advancing the game by the whole rest), and once more than thirty wait, the
// next check on the grid recycles, however long the game rested before.
TEST_F(Audio, ARestingHostWakesOnlyForTheChecksThatRecycle) {
    engine::Time& clock = game.engine().time();
    int frames = 0;
    // `input`: seconds until a player's input brings the next frame when
    // the engine asks for none.
    const auto restedFrame = [&](double input) {
        const double rest = game.engine().nextWakeSeconds();
        clock.setFixedStep(std::isinf(rest) ? input : std::max(rest, GameHarness::kStep));
        game.frames(1);
        ++frames;
    };
    for (int i = 0; i < 600 && !std::isinf(game.engine().nextWakeSeconds()); ++i) restedFrame(1.0);
    ASSERT_TRUE(std::isinf(game.engine().nextWakeSeconds())) << "the main menu rests until input";
    ASSERT_LE(host->asgroups.size(), musicScript::kMaxOneShots);

    const auto clip = game.engine().loadAudioClip("sound/click");
    const auto play = [&](std::size_t upTo) {
        while (host->asgroups.size() < upTo) host->PlayAudioClip(clip, false);
    };
    // Two checks in a row recycle: they show the grid.
    play(46);
    std::vector<double> recycledAt;
    frames = 0;
    while (host->asgroups.size() > musicScript::kMaxOneShots && frames < 20) {
        const std::size_t before = host->asgroups.size();
        restedFrame(1.0);
        if (host->asgroups.size() < before) recycledAt.push_back(clock.time());
    }
    ASSERT_EQ(recycledAt.size(), 2u);
    EXPECT_EQ(host->asgroups.size(), 16u);
    EXPECT_NEAR(recycledAt[1] - recycledAt[0], musicScript::kRecyclePeriod, 1e-9);
    EXPECT_LE(frames, 3) << "frames between the checks";
    const double grid = recycledAt[0];

    // Sixteen left: nothing to wake for, whatever rests come, off the grid:
    // just past a check, so the next one is most of a period away.
    restedFrame(1.234);
    restedFrame(0.07);
    EXPECT_TRUE(std::isinf(game.engine().nextWakeSeconds()));
    EXPECT_EQ(host->asgroups.size(), 16u);

    const double addedAt = clock.time();
    const double nextCheck = grid + std::ceil((addedAt - grid) / musicScript::kRecyclePeriod) * musicScript::kRecyclePeriod;
    ASSERT_GT(nextCheck - addedAt, 2 * GameHarness::kStep);
    play(31);
    frames = 0;
    while (host->asgroups.size() > musicScript::kMaxOneShots && frames < 20) {
        const double rest = game.engine().nextWakeSeconds();
        ASSERT_FALSE(std::isinf(rest)) << "the check that recycles is waited for";
        restedFrame(1.0);
    }
    EXPECT_EQ(host->asgroups.size(), 16u);
    // Neither at once nor a period after the sounds came: on the grid.
    EXPECT_NEAR(clock.time(), nextCheck, 1e-9);
    EXPECT_LE(frames, 2);
}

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

/*
 * Checks how an audio source's calls reach the backend, which keeps one record per started
 * playback. The tests load a clip through the engine, call play, stop, disable or destroy on the
 * source, then read the records to see what was requested and whether it still plays. Records keep
 * their start order, so a replay is found at the next index.
 */
#include "EngineFixture.h"
#include "engine/AudioSource.h"

namespace engine::test {
namespace {

class AudioSourceTest : public EngineFixture {
protected:
    // The engine comes from the base fixture, so it exists before this initialiser runs.
    AudioSource& source = engine.createObject("music").addComponent<AudioSource>();
};

TEST_F(AudioSourceTest, PlaysItsClipThroughTheBackendUntilStopped) {
    std::optional<AudioClip> clip = engine.loadAudioClip("sound/bgmusic");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "bgmusic");
    source.setClip(clip);
    source.setLoop(true);
    source.setVolume(0.5f);
    source.play();
    EXPECT_TRUE(source.isPlaying());
    ASSERT_EQ(backend.playbacks().size(), 1u);
    EXPECT_EQ(backend.playbacks()[0].clip, "sound/bgmusic");
    EXPECT_TRUE(backend.playbacks()[0].loop);
    EXPECT_EQ(backend.playbacks()[0].volume, 0.5f);

    // Playing again starts over on a new voice.
    source.play();
    EXPECT_EQ(backend.playbacks().size(), 2u);
    EXPECT_FALSE(backend.playbacks()[0].playing);
    source.stop();
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, AMissingClipIsNoneAndASourceWithoutOnePlaysNothing) {
    backend.markClipMissing("sound/none");
    EXPECT_FALSE(engine.loadAudioClip("sound/none"));
    source.play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(backend.playbacks().empty());
}

TEST_F(AudioSourceTest, DisablingOrDestroyingTheSourceStopsIt) {
    source.setClip(engine.loadAudioClip("sound/click"));
    source.play();
    source.setEnabled(false);
    EXPECT_FALSE(backend.playbacks()[0].playing);

    source.setEnabled(true);
    // Appends a second record, hence index 1 below.
    source.play();
    engine.destroyImmediate(source);
    EXPECT_FALSE(backend.playbacks()[1].playing);
}

}  // namespace
}  // namespace engine::test

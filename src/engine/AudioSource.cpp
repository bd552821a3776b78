/*
 * Holds at most one backend voice, with -1 meaning none; loop and volume are handed over when
 * play() starts it, so later changes wait for the next play.
 */
#include "engine/AudioSource.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"

namespace engine {

// voice_ is left at -1, so stopping the copy cannot silence the original.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other), clip_(other.clip_), loop_(other.loop_), volume_(other.volume_) {}

void AudioSource::play() {
    if (!clip_) {
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::warn("cannot play " + clip_->path + " on " + sceneObject().path() + ": the source is not active");
        return;
    }
    stop();
    voice_ = backend().play(clip_->id, loop_, volume_);
}

void AudioSource::stop() {
    if (voice_ >= 0) {
        backend().stop(voice_);
        voice_ = -1;
    }
}

bool AudioSource::isPlaying() const { return voice_ >= 0 && backend().isPlaying(voice_); }

}  // namespace engine

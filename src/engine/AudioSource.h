#pragma once
// Plays a clip through the backend. Stops when it is disabled or destroyed.
#include <optional>
#include <utility>

#include "engine/AudioClip.h"
#include "engine/Backend.h"
#include "engine/Component.h"

namespace engine {

class AudioSource final : public Component {
public:
    AudioSource() = default;
    // A copy plays nothing until told to.
    AudioSource(const AudioSource& other);

    const std::optional<AudioClip>& clip() const { return clip_; }
    void setClip(std::optional<AudioClip> clip) { clip_ = std::move(clip); }
    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }
    float volume() const { return volume_; }
    void setVolume(float volume) { volume_ = volume; }

    // From the beginning; a source without a clip, or not live, plays nothing.
    void play();
    void stop();
    bool isPlaying() const;

protected:
    void onDisable() override { stop(); }

private:
    std::optional<AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1.f;
    VoiceId voice_ = -1;
};

}  // namespace engine

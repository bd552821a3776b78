#pragma once
// Sound through SDL_mixer: every playing voice has a mixer channel of its own
// while it sounds. Voice ids are never reused, so stopping a voice that ended
// long ago cannot cut off the sound that took over its channel.
#include <map>
#include <string>
#include <vector>

#include "engine/Backend.h"
#include "engine/Resources.h"
#include "sdl/SdlPtr.h"

namespace sdl {

class SdlAudio {
public:
    static constexpr int kMinChannels = 64;

    // Opens the audio device. Without one the game goes on silently: clips
    // still get ids, nothing sounds, and the log says why once. `muted` keeps
    // the device and every voice but sets the output volume to 0, so a silent
    // run behaves like a loud one.
    SdlAudio(const engine::Resources& resources, bool muted);
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    engine::ClipId loadClip(const std::string& resourcePath);
    engine::VoiceId play(engine::ClipId clip, bool loop, float volume);
    void stop(engine::VoiceId voice);
    bool isPlaying(engine::VoiceId voice) const;

    bool deviceOpen() const { return open_; }
    int channels() const { return static_cast<int>(channelVoice_.size()); }

private:
    int findChannel(Mix_Chunk* chunk, bool loop);

    const engine::Resources& resources_;
    bool open_ = false;
    std::map<std::string, engine::ClipId, std::less<>> clipIds_;
    std::vector<ChunkPtr> clips_;  // by ClipId; null when the file could not be read
    std::vector<engine::VoiceId> channelVoice_;  // the voice each channel last played
    engine::VoiceId nextVoice_ = 1;
};

}  // namespace sdl

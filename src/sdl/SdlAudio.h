#pragma once
// Sound through SDL_mixer: every playing voice has a mixer channel of its own
// while it sounds. Voice ids are never reused, so stopping a voice that ended
// long ago cannot cut off the sound that took over its channel.
//
// A long clip (the music) is not decoded whole: held decoded it would be the
// biggest thing in memory, and decoding it the biggest cost of the start. It
// plays from its file through the mixer's one music stream, so a long clip
// started while another plays takes over from it.
#include <map>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/Backend.h"
#include "engine/Resources.h"
#include "sdl/SdlPtr.h"

namespace sdl {

class SdlAudio {
public:
    static constexpr int kMinChannels = 64;
    // Clips at least this long play from their file.
    static constexpr Uint64 kStreamedFromMilliseconds = 8000;
    // The device's buffer, in frames at 44.1 kHz: 46 ms. The mixer's thread
    // wakes once a buffer for as long as the device is open, music or not,
    // and those wakes are nearly all an idle game costs; at 1024 frames they
    // came 43 times a second. 46 ms still keeps a tap's click within what a
    // player takes for the same moment; 4096 frames (93 ms) would not.
    static constexpr int kBufferFrames = 2048;
    static constexpr int kFrequency = 44100;

    // Opens the audio device, unless `muted`. Without a device (muted, or
    // none to be had, which the log says once) the game goes on silently and
    // unchanged: clips get ids and every voice "plays" for its clip's length
    // of real time, as it would on a device, until it ends or is stopped.
    SdlAudio(const engine::Resources& resources, bool muted);
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    engine::ClipId loadClip(const std::string& resourcePath);
    engine::VoiceId play(engine::ClipId clip, bool loop, float volume);
    void stop(engine::VoiceId voice);
    bool isPlaying(engine::VoiceId voice) const;
    // Every voice holds where it is, new ones included, until resumed; a held
    // voice still counts as playing.
    void setPaused(bool paused);
    bool paused() const { return paused_; }

    bool deviceOpen() const { return open_; }
    int channels() const { return static_cast<int>(channelVoice_.size()); }

private:
    struct SilentVoice {
        engine::VoiceId voice;
        Uint64 endTicks;  // SDL_GetTicks64() when it ends; unused when looping
        bool loop;
    };

    int findChannel(Mix_Chunk* chunk, bool loop);
    engine::VoiceId playSilently(engine::ClipId clip, bool loop);

    struct Clip {
        ChunkPtr chunk;  // null without a device, and for a streamed clip
        MusicPtr music;  // a streamed clip
        Uint64 milliseconds = 0;
    };

    const engine::Resources& resources_;
    bool open_ = false;
    std::map<std::string, engine::ClipId, std::less<>> clipIds_;
    std::vector<Clip> clips_;  // by ClipId
    std::vector<SilentVoice> silent_;
    std::vector<engine::VoiceId> channelVoice_;  // the voice each channel last played
    engine::VoiceId musicVoice_ = 0;  // the voice on the music stream
    engine::VoiceId nextVoice_ = 1;
    bool paused_ = false;
    Uint64 pausedAt_ = 0;  // SDL_GetTicks64() when the voices were held
};

}  // namespace sdl

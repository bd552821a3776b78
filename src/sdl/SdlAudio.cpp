#include "sdl/SdlAudio.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/Log.h"

namespace sdl {
namespace {

constexpr int kMaxChannels = 512;

std::uint32_t littleEndian(const char* bytes, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | static_cast<std::uint8_t>(bytes[i]);
    return value;
}

// How long a wave file plays, read from its chunk headers alone (the samples
// of the music are megabytes); 0 when it cannot be read as a wave file. Read
// through SDL, as the samples are: a C++ stream would bring the library's
// locales up at the game's start, hundreds of functions the browser
// compiles on their first call.
Uint64 lengthMilliseconds(const std::string& file) {
    RWopsPtr in(SDL_RWFromFile(file.c_str(), "rb"));
    if (!in) return 0;
    const auto read = [&](char* to, std::size_t bytes) { return SDL_RWread(in.get(), to, 1, bytes) == bytes; };
    char riff[12];
    if (!read(riff, sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) {
        return 0;
    }
    Uint64 rate = 0, frameBytes = 0;
    char chunk[8];
    while (read(chunk, sizeof chunk)) {
        std::uint32_t size = littleEndian(chunk + 4, 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            char format[16];
            if (size < sizeof format || !read(format, sizeof format)) return 0;
            rate = littleEndian(format + 4, 4);
            frameBytes = littleEndian(format + 12, 2);
            size -= sizeof format;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (rate == 0 || frameBytes == 0) return 0;
            return size / frameBytes * 1000 / rate;
        }
        // Chunks are padded to an even size.
        if (SDL_RWseek(in.get(), static_cast<Sint64>(size) + (size & 1u), RW_SEEK_CUR) < 0) return 0;
    }
    return 0;
}

}  // namespace

SdlAudio::SdlAudio(const engine::Resources& resources, bool muted) : resources_(resources) {
    // A muted run opens no device at all: nothing to start, and nothing to
    // wait for when the program ends.
    if (muted) {
        engine::Log::info("sound is off (--mute)");
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log::warn("no audio (" + std::string(SDL_GetError()) + "): the game runs silently");
        return;
    }
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kBufferFrames) != 0) {
        engine::Log::warn("no audio device (" + std::string(Mix_GetError()) + "): the game runs silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    channelVoice_.assign(static_cast<std::size_t>(Mix_AllocateChannels(kMinChannels)), 0);
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    clips_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

engine::ClipId SdlAudio::loadClip(const std::string& resourcePath) {
    if (auto it = clipIds_.find(resourcePath); it != clipIds_.end()) return it->second;
    const auto file = resources_.audioFile(resourcePath);
    if (!file) return clipIds_[resourcePath] = -1;
    Clip clip;
    clip.milliseconds = lengthMilliseconds(file->string());
    if (open_) {
        // A compressed file (the browser's music) tells its length only to
        // its decoder; decoded whole by mistake it would cost the start more
        // than everything else it does.
        if (clip.milliseconds == 0) {
            clip.music.reset(Mix_LoadMUS(file->string().c_str()));
            const double seconds = clip.music ? Mix_MusicDuration(clip.music.get()) : 0.0;
            if (seconds > 0.0) clip.milliseconds = static_cast<Uint64>(seconds * 1000.0);
        }
        if (clip.milliseconds < kStreamedFromMilliseconds) {
            clip.music.reset();
            clip.chunk.reset(Mix_LoadWAV(file->string().c_str()));
        } else if (!clip.music) {
            clip.music.reset(Mix_LoadMUS(file->string().c_str()));
        }
        if (!clip.music && !clip.chunk) {
            engine::Log::error("cannot read the sound " + file->string() + ": " + Mix_GetError());
            return clipIds_[resourcePath] = -1;
        }
    }
    clips_.push_back(std::move(clip));
    return clipIds_[resourcePath] = static_cast<engine::ClipId>(clips_.size() - 1);
}

int SdlAudio::findChannel(Mix_Chunk* chunk, bool loop) {
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel >= 0 || channels() >= kMaxChannels) return channel;
    // Every channel is busy: make room rather than drop the sound.
    channelVoice_.resize(static_cast<std::size_t>(Mix_AllocateChannels(std::min(channels() * 2, kMaxChannels))), 0);
    return Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
}

engine::VoiceId SdlAudio::play(engine::ClipId clip, bool loop, float volume) {
    if (clip < 0 || clip >= static_cast<engine::ClipId>(clips_.size())) return -1;
    if (!open_) return playSilently(clip, loop);
    const Clip& played = clips_[static_cast<std::size_t>(clip)];
    const int level = static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
    if (played.music) {
        Mix_HaltMusic();
        musicVoice_ = 0;
        if (Mix_PlayMusic(played.music.get(), loop ? -1 : 1) != 0) {
            engine::Log::warn("cannot play the music: " + std::string(Mix_GetError()));
            return -1;
        }
        Mix_VolumeMusic(level);
        if (paused_) Mix_PauseMusic();
        return musicVoice_ = nextVoice_++;
    }
    const engine::VoiceId voice = nextVoice_++;
    const int channel = findChannel(played.chunk.get(), loop);
    if (channel < 0) {
        engine::Log::warn("no free audio channel: a sound is dropped");
        return -1;
    }
    Mix_Volume(channel, level);
    if (paused_) Mix_Pause(channel);
    channelVoice_[static_cast<std::size_t>(channel)] = voice;
    return voice;
}

engine::VoiceId SdlAudio::playSilently(engine::ClipId clip, bool loop) {
    // A voice started while held starts its time when the voices go on.
    const Uint64 now = paused_ ? pausedAt_ : SDL_GetTicks64();
    std::erase_if(silent_, [now](const SilentVoice& v) { return !v.loop && v.endTicks <= now; });
    const engine::VoiceId voice = nextVoice_++;
    silent_.push_back({voice, now + clips_[static_cast<std::size_t>(clip)].milliseconds, loop});
    return voice;
}

void SdlAudio::stop(engine::VoiceId voice) {
    if (voice <= 0) return;
    if (!open_) {
        std::erase_if(silent_, [voice](const SilentVoice& v) { return v.voice == voice; });
        return;
    }
    if (voice == musicVoice_) {
        Mix_HaltMusic();
        musicVoice_ = 0;
        return;
    }
    const auto it = std::find(channelVoice_.begin(), channelVoice_.end(), voice);
    if (it == channelVoice_.end()) return;
    Mix_HaltChannel(static_cast<int>(it - channelVoice_.begin()));
    *it = 0;
}

bool SdlAudio::isPlaying(engine::VoiceId voice) const {
    if (voice <= 0) return false;
    if (!open_) {
        const Uint64 now = paused_ ? pausedAt_ : SDL_GetTicks64();
        return std::any_of(silent_.begin(), silent_.end(),
                           [&](const SilentVoice& v) { return v.voice == voice && (v.loop || v.endTicks > now); });
    }
    if (voice == musicVoice_) return Mix_PlayingMusic() != 0;
    const auto it = std::find(channelVoice_.begin(), channelVoice_.end(), voice);
    return it != channelVoice_.end() && Mix_Playing(static_cast<int>(it - channelVoice_.begin())) != 0;
}

void SdlAudio::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (open_) {
        if (paused) {
            Mix_Pause(-1);
            Mix_PauseMusic();
        } else {
            Mix_Resume(-1);
            Mix_ResumeMusic();
        }
        return;
    }
    // Without a device a voice is its end time: held, that end moves on by
    // as long as the hold lasted.
    const Uint64 now = SDL_GetTicks64();
    if (paused) {
        pausedAt_ = now;
        return;
    }
    for (SilentVoice& voice : silent_) voice.endTicks += now - pausedAt_;
}

}  // namespace sdl

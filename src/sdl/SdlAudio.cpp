#include "sdl/SdlAudio.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace sdl {
namespace {

constexpr int kMaxChannels = 512;

// How long a sound file plays; 0 when it cannot be read as a wave file.
Uint64 lengthMilliseconds(const std::string& file) {
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(file.c_str(), &spec, &buffer, &bytes)) return 0;
    SDL_FreeWAV(buffer);
    const Uint64 frameBytes = static_cast<Uint64>(SDL_AUDIO_BITSIZE(spec.format) / 8) * std::max<Uint8>(spec.channels, 1);
    if (spec.freq <= 0 || frameBytes == 0) return 0;
    return bytes / frameBytes * 1000 / static_cast<Uint64>(spec.freq);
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
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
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
    clips_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

engine::ClipId SdlAudio::loadClip(const std::string& resourcePath) {
    if (auto it = clipIds_.find(resourcePath); it != clipIds_.end()) return it->second;
    ChunkPtr chunk;
    const auto file = resources_.audioFile(resourcePath);
    if (!file) return clipIds_[resourcePath] = -1;
    Uint64 milliseconds = 0;
    if (open_) {
        chunk.reset(Mix_LoadWAV(file->string().c_str()));
        if (!chunk) {
            engine::Log::error("cannot read the sound " + file->string() + ": " + Mix_GetError());
            return clipIds_[resourcePath] = -1;
        }
    } else {
        milliseconds = lengthMilliseconds(file->string());
    }
    clips_.push_back(std::move(chunk));
    clipMilliseconds_.push_back(milliseconds);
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
    const engine::VoiceId voice = nextVoice_++;
    const int channel = findChannel(clips_[static_cast<std::size_t>(clip)].get(), loop);
    if (channel < 0) {
        engine::Log::warn("no free audio channel: a sound is dropped");
        return -1;
    }
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
    channelVoice_[static_cast<std::size_t>(channel)] = voice;
    return voice;
}

engine::VoiceId SdlAudio::playSilently(engine::ClipId clip, bool loop) {
    const Uint64 now = SDL_GetTicks64();
    std::erase_if(silent_, [now](const SilentVoice& v) { return !v.loop && v.endTicks <= now; });
    const engine::VoiceId voice = nextVoice_++;
    silent_.push_back({voice, now + clipMilliseconds_[static_cast<std::size_t>(clip)], loop});
    return voice;
}

void SdlAudio::stop(engine::VoiceId voice) {
    if (voice <= 0) return;
    if (!open_) {
        std::erase_if(silent_, [voice](const SilentVoice& v) { return v.voice == voice; });
        return;
    }
    const auto it = std::find(channelVoice_.begin(), channelVoice_.end(), voice);
    if (it == channelVoice_.end()) return;
    Mix_HaltChannel(static_cast<int>(it - channelVoice_.begin()));
    *it = 0;
}

void SdlAudio::setPaused(bool paused) {
    if (!open_) return;
    if (paused) {
        Mix_Pause(-1);
    } else {
        Mix_Resume(-1);
    }
}

bool SdlAudio::isPlaying(engine::VoiceId voice) const {
    if (voice <= 0) return false;
    if (!open_) {
        const Uint64 now = SDL_GetTicks64();
        return std::any_of(silent_.begin(), silent_.end(),
                           [&](const SilentVoice& v) { return v.voice == voice && (v.loop || v.endTicks > now); });
    }
    const auto it = std::find(channelVoice_.begin(), channelVoice_.end(), voice);
    return it != channelVoice_.end() && Mix_Playing(static_cast<int>(it - channelVoice_.begin())) != 0;
}

}  // namespace sdl

/*
 * Uses positions in two vectors as ids: a clip id indexes clips_, a voice id indexes playbacks_.
 * Both vectors only grow, so an id once given out stays valid, and -1 stands for a failed load or
 * play.
 */
#include "engine/NullBackend.h"

#include <algorithm>

namespace engine {

void NullBackend::pollEvents(std::vector<InputEvent>& out) {
    out.insert(out.end(), pending_.begin(), pending_.end());
    pending_.clear();
}

void NullBackend::present(const DrawList& list) {
    last_ = list;
    ++presents_;
}

ClipId NullBackend::loadClip(const std::string& resourcePath) {
    // Asked before the list of loaded clips, so a clip marked missing after it was loaded fails
    // here too, though its earlier id can still be played.
    if (missing_.count(resourcePath)) {
        return -1;
    }
    auto it = std::find(clips_.begin(), clips_.end(), resourcePath);
    if (it != clips_.end()) {
        return static_cast<ClipId>(it - clips_.begin());
    }
    clips_.push_back(resourcePath);
    return static_cast<ClipId>(clips_.size() - 1);
}

VoiceId NullBackend::play(ClipId clip, bool loop, float volume) {
    if (clip < 0 || clip >= static_cast<ClipId>(clips_.size())) {
        return -1;
    }
    const auto voice = static_cast<VoiceId>(playbacks_.size());
    playbacks_.push_back({clips_[static_cast<std::size_t>(clip)], loop, volume, voice, true});
    return voice;
}

void NullBackend::stop(VoiceId voice) {
    if (voice >= 0 && voice < static_cast<VoiceId>(playbacks_.size())) {
        // The record stays in place with its flag cleared, because removing it would shift the ids
        // of later voices.
        playbacks_[static_cast<std::size_t>(voice)].playing = false;
    }
}

bool NullBackend::isPlaying(VoiceId voice) const {
    return voice >= 0 && voice < static_cast<VoiceId>(playbacks_.size()) &&
           playbacks_[static_cast<std::size_t>(voice)].playing;
}

}  // namespace engine

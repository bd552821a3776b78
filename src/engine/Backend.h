#pragma once
// Everything a backend provides to the engine. The engine owns the frame loop
// and calls these; NullBackend implements all of it for tests, SdlBackend for
// the real program. Keep this the one contract: a new backend implements
// exactly this header.
#include <string>
#include <vector>

#include "engine/DrawList.h"
#include "engine/InputEvent.h"
#include "engine/Math.h"

namespace engine {

using ClipId = int;   // -1: no clip
using VoiceId = int;  // -1: nothing playing

class Backend {
public:
    virtual ~Backend() = default;

    // Appends every input event that arrived since the last call.
    virtual void pollEvents(std::vector<InputEvent>& out) = 0;

    // Paints one frame and shows it.
    virtual void present(const DrawList& list) = 0;

    // Seconds of wall clock since an arbitrary start. Only read when the engine
    // runs without a fixed step.
    virtual double wallSeconds() = 0;

    // Safe from any thread: something was posted for the next frame, so a
    // loop that sleeps until input should wake now.
    virtual void wake() {}

    // Audio. A clip is loaded once per resource path ("sound/click"); a missing
    // clip gives -1 and playing -1 does nothing.
    virtual ClipId loadClip(const std::string& resourcePath) = 0;
    virtual VoiceId play(ClipId clip, bool loop, float volume) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual bool isPlaying(VoiceId voice) const = 0;
    // Holds every voice where it is, or lets them all go on from there. A
    // voice started while they are held waits with them.
    virtual void setAudioPaused(bool paused) = 0;

    // Opens a web or store link outside the game.
    virtual void openUrl(const std::string& url) = 0;

    // The device's system language, e.g. "English", "Korean".
    virtual std::string systemLanguage() const { return "English"; }

    // The mouse cursor: shown or hidden, and an image resource ("images/cursor")
    // in place of the system's arrow, its hotspot in image pixels from the top
    // left. A device without a mouse ignores both.
    virtual void setCursorVisible(bool /*visible*/) {}
    virtual bool cursorVisible() const { return true; }
    virtual void setCursorImage(const std::string& /*texture*/, Vec2 /*hotspot*/) {}
};

}  // namespace engine

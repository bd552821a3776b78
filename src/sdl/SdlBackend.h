#pragma once
// The real program's backend: an SDL2 window that letterboxes the canvas,
// SDL_ttf text, SDL_mixer sound, mouse, touch and keys, and links opened by
// the system. One per process; it initialises SDL and shuts it down.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Backend.h"
#include "engine/Resources.h"
#include "sdl/EventMapper.h"
#include "sdl/ImageCache.h"
#include "sdl/PaintSteps.h"
#include "sdl/Painter.h"
#include "sdl/SdlAudio.h"
#include "sdl/SdlWindow.h"
#include "sdl/ShapeCache.h"
#include "sdl/TextCache.h"
#include "sdl/WindowPause.h"

namespace sdl {

struct BackendOptions {
    WindowOptions window;
    bool muted = false;
    // Which painter paints the frames (see Painter): the one for the
    // renderer, unless a test or a benchmark asks for another.
    PainterChoice painter = PainterChoice::ByRenderer;
    // A script drives the pointer: a hand on the real mouse or screen must
    // not change the run.
    bool ignorePointer = false;
    // A player's run pauses, sound and clock included, while the window is
    // out of sight (see WindowPause); a driven run never does.
    bool pauseWhenAway = false;
    // Every frame shown is one log line (for checking that an idle window
    // shows none).
    bool logPresents = false;
};

class SdlBackend final : public engine::Backend {
public:
    // Throws std::runtime_error with a readable reason when SDL or the window
    // cannot start.
    SdlBackend(const engine::Resources& resources, const BackendOptions& options);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    void pollEvents(std::vector<engine::InputEvent>& out) override;
    // Shows the frame only when its pixels changed, or the window lost what
    // it showed (uncovered, resized, refocused).
    void present(const engine::DrawList& list) override;
    // Stands still while the game is paused.
    double wallSeconds() override;
    // Whether the game is paused now; looks at the window events that
    // arrived, leaving every other event for the next frame.
    bool paused();
    void wake() override;
    // The phone held on its side pauses the game as a hidden tab does; turned
    // upright it plays on (the browser's page tells).
    void onSideways(bool sideways);
    // Sleeps until an event arrives, wake() is called or `seconds` pass
    // (infinity: no end but those).
    void waitForInput(double seconds);
    // Whether an event waits for the next frame.
    bool hasInput();
    // While the game is away no frame takes events, yet left in SDL's queue
    // they would end every wait at once: this takes what waits and keeps what
    // it means for the first frame after the return, in order. True when one
    // of them asks the game to quit (the window closed, SIGINT or SIGTERM),
    // which must not wait for the window's return.
    bool takeEventsWhileAway();
    // Whether the last present() showed a frame.
    bool presentedLastFrame() const { return presentedLast_; }
    // Every shown frame is logged ("logPresents", for tests that count them).
    bool logsPresents() const { return logPresents_; }

    engine::ClipId loadClip(const std::string& resourcePath) override;
    engine::VoiceId play(engine::ClipId clip, bool loop, float volume) override;
    void stop(engine::VoiceId voice) override;
    bool isPlaying(engine::VoiceId voice) const override;
    void setAudioPaused(bool paused) override;

    void openUrl(const std::string& url) override;
    std::string systemLanguage() const override;
    void setCursorVisible(bool visible) override;
    bool cursorVisible() const override;
    void setCursorImage(const std::string& texture, engine::Vec2 hotspot) override;

    // The last presented frame, exactly as the window shows it, as PNG.
    std::optional<std::string> saveScreenshot(const std::filesystem::path& file);

    SdlWindow& window() { return *window_; }
    const SdlAudio& audio() const { return *audio_; }

private:
    struct SdlLibraries {
        SdlLibraries();
        ~SdlLibraries();
    };
    void updateGeometry();
    void take(const SDL_Event& event, std::vector<engine::InputEvent>& out);
    void holdAudio();
    static int watchEvents(void* self, SDL_Event* event);
    double clockSeconds() const;

    SdlLibraries libraries_;
    const engine::Resources& resources_;
    Uint64 startCounter_ = SDL_GetPerformanceCounter();
    std::unique_ptr<SdlWindow> window_;
    ShapeCache shapes_;
    TextCache texts_;
    ImageCache images_;
    PaintSteps steps_;
    std::unique_ptr<Painter> painter_;
    EventMapper mapper_;
    // Taken while away, for the first frame after the return.
    std::vector<engine::InputEvent> held_;
    std::unique_ptr<SdlAudio> audio_;
    CursorPtr cursor_;
    WindowPause pause_;
    Uint32 wakeEvent_ = SDL_RegisterEvents(1);
    bool logPresents_ = false;
    long presents_ = 0;
    bool presentedLast_ = false;
    bool showAgain_ = true;
    bool gameHoldsAudio_ = false;
};

}  // namespace sdl

#include "sdl/SdlBackend.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string_view>

#include <SDL_image.h>

#include "engine/Log.h"
#include "sdl/FontLocator.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace sdl {
namespace {

#ifdef __EMSCRIPTEN__
// The page tells whether the phone is held on its side (it then asks for it
// upright over the game), before the game starts too.
bool heldSideways = false;
SdlBackend* sidewaysListener = nullptr;
#endif

// SDL's locale codes for the languages the game may be asked about, by the
// names the game uses.
constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kLanguages{{
    {"en", "English"}, {"ko", "Korean"}, {"ja", "Japanese"}, {"zh", "Chinese"},
    {"fr", "French"}, {"de", "German"}, {"es", "Spanish"}, {"it", "Italian"},
    {"pt", "Portuguese"}, {"ru", "Russian"}, {"nl", "Dutch"}, {"tr", "Turkish"},
}};

// In the browser a page behind another window is as far from the player's
// mind as a hidden tab; a desktop window behind another is often still
// watched, so there only hiding and minimising count.
#ifdef __EMSCRIPTEN__
constexpr bool kPauseWithoutFocus = true;
#else
constexpr bool kPauseWithoutFocus = false;
#endif

// In the browser each read of a file is a call out to the page's script, and
// the main menu's first texts alone take the font's glyphs in hundreds of
// pieces; a desktop's reads come from the system's cache, and its process
// stays the smaller for not holding the whole font.
#ifdef __EMSCRIPTEN__
constexpr FontReading kFontReading = FontReading::Whole;
#else
constexpr FontReading kFontReading = FontReading::AsNeeded;
#endif

}  // namespace

SdlBackend::SdlLibraries::SdlLibraries() {
    // Rotated sprites and scaled images look better filtered.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        throw std::runtime_error("cannot start SDL video: " + std::string(SDL_GetError()));
    }
    if (TTF_Init() != 0) {
        SDL_Quit();
        throw std::runtime_error("cannot start SDL_ttf: " + std::string(TTF_GetError()));
    }
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        engine::Log::warn("SDL_image has no PNG support (" + std::string(IMG_GetError()) + "): images are not drawn");
    }
}

SdlBackend::SdlLibraries::~SdlLibraries() {
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
}

SdlBackend::SdlBackend(const engine::Resources& resources, const BackendOptions& options)
    : resources_(resources),
      window_(std::make_unique<SdlWindow>(options.window)),
      shapes_(window_->renderer()),
      texts_(window_->renderer(), FontLocator::find(resources), kFontReading),
      images_(window_->renderer(), resources),
      steps_(window_->renderer(), shapes_, texts_, images_),
      painter_(Painter::make(options.painter, window_->renderer(), steps_)),
      audio_(std::make_unique<SdlAudio>(resources, options.muted)),
      pause_(kPauseWithoutFocus) {
    mapper_.setPointerIgnored(options.ignorePointer);
    logPresents_ = options.logPresents;
    updateGeometry();
    // Seen as the events arrive, so a paused game notices its return without
    // taking the input meant for its next frame.
    if (options.pauseWhenAway) SDL_AddEventWatch(&SdlBackend::watchEvents, this);
#ifdef __EMSCRIPTEN__
    if (options.pauseWhenAway) {
        sidewaysListener = this;
        if (heldSideways) onSideways(true);
    }
#endif
}

void SdlBackend::onSideways(bool sideways) {
    if (pause_.onSideways(sideways, clockSeconds())) {
        holdAudio();
        engine::Log::info(sideways ? "paused: the phone is held on its side" : "resumed");
        wake();  // a resting game hears of it at once
    }
}

// The caches and the window hold SDL objects; they must go before SDL does,
// which the member order already guarantees (libraries_ is first).
SdlBackend::~SdlBackend() {
#ifdef __EMSCRIPTEN__
    if (sidewaysListener == this) sidewaysListener = nullptr;
#endif
    SDL_DelEventWatch(&SdlBackend::watchEvents, this);
}

int SdlBackend::watchEvents(void* self, SDL_Event* event) {
    if (event->type != SDL_WINDOWEVENT) return 1;
    auto& backend = *static_cast<SdlBackend*>(self);
    if (backend.pause_.onWindowEvent(event->window.event, backend.clockSeconds())) {
        const bool paused = backend.pause_.paused();
        backend.holdAudio();
        engine::Log::info(paused ? "paused: the game is out of sight" : "resumed");
    }
    return 1;
}

bool SdlBackend::paused() {
    SDL_PumpEvents();
    return pause_.paused();
}

void SdlBackend::updateGeometry() {
    mapper_.setGeometry(window_->windowWidth(), window_->windowHeight(), window_->outputWidth(),
                        window_->outputHeight());
    shapes_.setScale(mapper_.letterbox().scale());
    texts_.setScale(mapper_.letterbox().scale());
}

void SdlBackend::pollEvents(std::vector<engine::InputEvent>& out) {
    out.insert(out.end(), held_.begin(), held_.end());
    held_.clear();
    SDL_Event event;
    while (SDL_PollEvent(&event)) take(event, out);
}

bool SdlBackend::takeEventsWhileAway() {
    bool quit = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        quit = quit || event.type == SDL_QUIT;
        take(event, held_);
    }
    return quit;
}

void SdlBackend::take(const SDL_Event& event, std::vector<engine::InputEvent>& out) {
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        window_->updateSize();
        updateGeometry();
    }
    if (event.type == SDL_WINDOWEVENT) {
        switch (event.window.event) {
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                showAgain_ = true;
                break;
            default:
                break;
        }
    }
    if (event.type == SDL_KEYDOWN && !event.key.repeat && event.key.keysym.sym == SDLK_F11) {
        window_->toggleFullscreen();
        updateGeometry();
    }
    mapper_.map(event, out);
}

void SdlBackend::present(const engine::DrawList& list) {
    // Making the frame texture the target waits for the GPU to catch up (a
    // browser's WebGL checks the target): a frame it holds already needs none.
    Painter::Repaint repaint;
    if (!painter_->shows(list, window_->frame(), mapper_.letterbox())) {
        window_->beginFrame();
        repaint = painter_->paint(list, mapper_.letterbox());
    }
    const FrameShift shift = FrameShift::of(list, mapper_.letterbox());
    presentedLast_ = repaint.changed || showAgain_ || shift != window_->shown();
    // A window that lost its picture is shown the whole frame again.
    const bool whole = showAgain_;
    showAgain_ = false;
    if (!presentedLast_) return;
    window_->endFrame(shift, whole ? std::nullopt : repaint.areas);
    if (++presents_ == 1) engine::Log::info("first frame presented");
    if (logPresents_) engine::Log::info("frame presented " + std::to_string(presents_));
}

void SdlBackend::wake() {
    SDL_Event event{};
    event.type = wakeEvent_;
    SDL_PushEvent(&event);
}

bool SdlBackend::hasInput() {
    SDL_PumpEvents();
    return !held_.empty() || SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

void SdlBackend::waitForInput(double seconds) {
    // Leaves the event queued: the next frame's pollEvents takes it. A wait
    // past what SDL counts in milliseconds (infinity: until input) is SDL's
    // wait without an end.
    const double ms = std::ceil(std::max(seconds, 0.0) * 1000.0);
    SDL_WaitEventTimeout(nullptr, ms < static_cast<double>(std::numeric_limits<int>::max()) ? static_cast<int>(ms) : -1);
}

double SdlBackend::clockSeconds() const {
    return static_cast<double>(SDL_GetPerformanceCounter() - startCounter_) / static_cast<double>(SDL_GetPerformanceFrequency());
}

double SdlBackend::wallSeconds() {
    const double now = clockSeconds();
    return now - pause_.pausedSeconds(now);
}

engine::ClipId SdlBackend::loadClip(const std::string& resourcePath) { return audio_->loadClip(resourcePath); }

engine::VoiceId SdlBackend::play(engine::ClipId clip, bool loop, float volume) {
    return audio_->play(clip, loop, volume);
}

void SdlBackend::stop(engine::VoiceId voice) { audio_->stop(voice); }

bool SdlBackend::isPlaying(engine::VoiceId voice) const { return audio_->isPlaying(voice); }

void SdlBackend::setAudioPaused(bool paused) {
    gameHoldsAudio_ = paused;
    holdAudio();
}

// Held while the window is out of sight or while the game holds its sounds
// (something covers it): either going away alone must not let them go on.
void SdlBackend::holdAudio() { audio_->setPaused(pause_.paused() || gameHoldsAudio_); }

void SdlBackend::openUrl(const std::string& url) {
    if (!window_->hasDisplay()) {
        engine::Log::info("link (not opened, no display): " + url);
        return;
    }
    engine::Log::info("opening link: " + url);
    // SDL starts the system's opener directly, with the link as one argument:
    // no shell ever sees it.
    if (SDL_OpenURL(url.c_str()) != 0) engine::Log::warn("cannot open the link: " + std::string(SDL_GetError()));
}

void SdlBackend::setCursorVisible(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

bool SdlBackend::cursorVisible() const { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }

void SdlBackend::setCursorImage(const std::string& texture, engine::Vec2 hotspot) {
    if (texture.empty()) {
        SDL_SetCursor(SDL_GetDefaultCursor());
        cursor_.reset();
        return;
    }
    const auto file = resources_.imageFile(texture);
    if (!file) {
        engine::Log::warn("no cursor image \"" + texture + "\"; keeping the system's arrow");
        return;
    }
    SurfacePtr surface(IMG_Load(file->string().c_str()));
    CursorPtr cursor(surface ? SDL_CreateColorCursor(surface.get(), static_cast<int>(hotspot.x),
                                                     static_cast<int>(hotspot.y))
                             : nullptr);
    if (!cursor) {
        engine::Log::warn("cannot make a cursor of " + file->string() + ": " + SDL_GetError());
        return;
    }
    SDL_SetCursor(cursor.get());
    cursor_ = std::move(cursor);
}

std::string SdlBackend::systemLanguage() const {
    std::string result = "English";
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language) {
            for (const auto& [code, name] : kLanguages) {
                if (code == locales[0].language) result = name;
            }
        }
        SDL_free(locales);
    }
    return result;
}

std::optional<std::string> SdlBackend::saveScreenshot(const std::filesystem::path& file) {
    return window_->saveScreenshot(file);
}

}  // namespace sdl

#ifdef __EMSCRIPTEN__
extern "C" EMSCRIPTEN_KEEPALIVE void onestrokeHeldSideways(int sideways) {
    sdl::heldSideways = sideways != 0;
    if (sdl::sidewaysListener) sdl::sidewaysListener->onSideways(sdl::heldSideways);
}
#endif

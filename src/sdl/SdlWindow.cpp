#include "sdl/SdlWindow.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include <SDL_image.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "sdl/Letterbox.h"

namespace sdl {
namespace {

std::runtime_error sdlFailure(const std::string& what) {
    return std::runtime_error(what + ": " + SDL_GetError());
}

// The canvas at the largest scale that leaves a tenth of the usable screen free.
std::pair<int, int> fittingSize() {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        return {static_cast<int>(Letterbox::kCanvasWidth), static_cast<int>(Letterbox::kCanvasHeight)};
    }
    const float scale = std::min(usable.w * 0.9f / Letterbox::kCanvasWidth, usable.h * 0.9f / Letterbox::kCanvasHeight);
    return {std::max(1, static_cast<int>(Letterbox::kCanvasWidth * scale)),
            std::max(1, static_cast<int>(Letterbox::kCanvasHeight * scale))};
}

// The PNG's bytes, gathered in memory: the file is written in one atomic
// step afterwards, so a full disk leaves no cut picture behind (a plain file
// write would only fail at its close, which the image library does not check).
std::optional<std::string> encodePng(SDL_Surface* surface) {
    std::string bytes;
    SDL_RWops* out = SDL_AllocRW();
    if (!out) return std::nullopt;
    out->hidden.unknown.data1 = &bytes;
    out->size = [](SDL_RWops*) -> Sint64 { return -1; };
    out->seek = [](SDL_RWops* rw, Sint64, int) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(rw->hidden.unknown.data1)->size());
    };
    out->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    out->write = [](SDL_RWops* rw, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(rw->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
        return count;
    };
    out->close = [](SDL_RWops* rw) -> int {
        SDL_FreeRW(rw);
        return 0;
    };
    if (IMG_SavePNG_RW(surface, out, 1) != 0) return std::nullopt;
    return bytes;
}

#ifdef __EMSCRIPTEN__
// A canvas's WebGL picture is normally dropped once the page has shown it, so
// every frame would have to be drawn whole again; kept, a frame need only copy
// what changed. Asked for before SDL makes its context, then read back from
// the context it made.
EM_JS(void, keepCanvasPicture, (), { EGL.contextAttributes.preserveDrawingBuffer = true; });
EM_JS(int, canvasKeepsPicture, (), {
    return typeof GLctx !== 'undefined' && GLctx && GLctx.getContextAttributes().preserveDrawingBuffer ? 1 : 0;
});
#endif

}  // namespace

SdlWindow::SdlWindow(const WindowOptions& options) {
    const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    hasDisplay_ = driver != "dummy" && driver != "offscreen";
    auto [width, height] = fittingSize();
    width = options.width.value_or(width);
    height = options.height.value_or(height);

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_.reset(SDL_CreateWindow("onestroke", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags));
    if (!window_) throw sdlFailure("cannot open the window");
    SDL_SetWindowMinimumSize(window_.get(), 120, 200);

    vsync_ = hasDisplay_ && options.vsync;
    const Uint32 vsyncFlag = vsync_ ? SDL_RENDERER_PRESENTVSYNC : 0;
#ifdef __EMSCRIPTEN__
    keepCanvasPicture();
#endif
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_TARGETTEXTURE | vsyncFlag));
    if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE | vsyncFlag));
    if (!renderer_) throw sdlFailure("cannot create a renderer");
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_.get(), &info);
    // SDL's software renderer draws into the window's own pixels, which stay
    // until drawn over.
    keepsPicture_ = std::string_view(info.name ? info.name : "") == "software";
#ifdef __EMSCRIPTEN__
    keepsPicture_ = keepsPicture_ || canvasKeepsPicture() != 0;
#endif
    engine::Log::info("video: driver " + std::string(driver) + ", renderer " + (info.name ? info.name : "?") +
                      (vsync_ ? ", vsync" : "") + (keepsPicture_ ? ", shows what changed" : ""));
    updateSize();
}

int SdlWindow::windowWidth() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_.get(), &w, &h);
    return w;
}

int SdlWindow::windowHeight() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_.get(), &w, &h);
    return h;
}

bool SdlWindow::updateSize() {
    int w = 0, h = 0;
    SDL_SetRenderTarget(renderer_.get(), nullptr);
    if (SDL_GetRendererOutputSize(renderer_.get(), &w, &h) != 0 || w <= 0 || h <= 0) return false;
    // A large screen at a high pixel density (a browser page on a big
    // monitor) can have more pixels than a texture may hold.
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_.get(), &info);
    const auto [fitW, fitH] = fitTexture(w, h, info.max_texture_width, info.max_texture_height);
    drawableWidth_ = w;
    drawableHeight_ = h;
    if (fitW == outputWidth_ && fitH == outputHeight_ && frame_) return false;
    if (fitW != w || fitH != h) {
        engine::Log::info("the screen's " + std::to_string(w) + " x " + std::to_string(h) +
                          " pixels are more than a texture holds: frames are drawn at " + std::to_string(fitW) +
                          " x " + std::to_string(fitH) + " and stretched");
    }
    outputWidth_ = fitW;
    outputHeight_ = fitH;
    makeFrameTexture();
    return true;
}

std::pair<int, int> SdlWindow::fitTexture(int w, int h, int maxW, int maxH) {
    const int limitW = maxW > 0 ? maxW : w;
    const int limitH = maxH > 0 ? maxH : h;
    if (w <= limitW && h <= limitH) return {w, h};
    const double shrink = std::min(static_cast<double>(limitW) / w, static_cast<double>(limitH) / h);
    return {std::clamp(static_cast<int>(w * shrink), 1, limitW), std::clamp(static_cast<int>(h * shrink), 1, limitH)};
}

void SdlWindow::makeFrameTexture() {
    // In the window's own format showing a frame is one plain copy; in any
    // other it would be a conversion of every pixel.
    const Uint32 windowFormat = SDL_GetWindowPixelFormat(window_.get());
    const Uint32 format = SDL_BYTESPERPIXEL(windowFormat) == 4 && !SDL_ISPIXELFORMAT_INDEXED(windowFormat)
                              ? windowFormat
                              : Uint32{SDL_PIXELFORMAT_ARGB8888};
    frame_.reset(SDL_CreateTexture(renderer_.get(), format, SDL_TEXTUREACCESS_TARGET, outputWidth_, outputHeight_));
    if (!frame_) frame_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                                outputWidth_, outputHeight_));
    if (!frame_) throw sdlFailure("cannot create the frame texture");
    // Every pixel of a frame is opaque: showing it is a copy, not a blend.
    SDL_SetTextureBlendMode(frame_.get(), SDL_BLENDMODE_NONE);
    showsFrame_ = false;
}

void SdlWindow::toggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    updateSize();
}

void SdlWindow::beginFrame() { SDL_SetRenderTarget(renderer_.get(), frame_.get()); }

void SdlWindow::endFrame(const FrameShift& shift, const std::optional<std::vector<SDL_Rect>>& changed) {
    SDL_SetRenderTarget(renderer_.get(), nullptr);
    // At three device pixels a phone's whole frame is millions of pixels, and
    // a stroke changes a few thousand of them.
    const bool oneToOne = outputWidth_ == drawableWidth_ && outputHeight_ == drawableHeight_;
    if (changed && keepsPicture_ && showsFrame_ && oneToOne && !shift.moves()) {
        for (const SDL_Rect& area : *changed) SDL_RenderCopy(renderer_.get(), frame_.get(), &area, &area);
    } else {
        shift.show(renderer_.get(), frame_.get(), outputWidth_, outputHeight_, drawableWidth_, drawableHeight_);
        showsFrame_ = !shift.moves();
    }
    SDL_RenderPresent(renderer_.get());
    shown_ = shift;
}

std::optional<std::string> SdlWindow::saveScreenshot(const std::filesystem::path& file) {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, outputWidth_, outputHeight_, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) return "cannot make a screenshot: " + std::string(SDL_GetError());
    // A shaken frame is read as shown: moved, in a texture of its own.
    TexturePtr moved;
    if (shown_.moves()) {
        moved.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, outputWidth_,
                                      outputHeight_));
        if (!moved) return "cannot make a screenshot: " + std::string(SDL_GetError());
        SDL_SetRenderTarget(renderer_.get(), moved.get());
        shown_.show(renderer_.get(), frame_.get(), outputWidth_, outputHeight_, outputWidth_, outputHeight_);
    } else {
        SDL_SetRenderTarget(renderer_.get(), frame_.get());
    }
    const int read = SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels,
                                          surface->pitch);
    SDL_SetRenderTarget(renderer_.get(), nullptr);
    if (read != 0) return "cannot read the frame back: " + std::string(SDL_GetError());
    const std::optional<std::string> png = encodePng(surface.get());
    if (!png) return "cannot make a PNG of the frame: " + std::string(IMG_GetError());
    if (auto failure = engine::AtomicFile::write(file, *png)) return "cannot write the screenshot: " + *failure;
    return std::nullopt;
}

}  // namespace sdl

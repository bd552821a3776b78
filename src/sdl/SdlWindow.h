#pragma once
// The game's window and renderer. Frames are drawn into a texture of the
// window's drawable size and then copied to the window, so the last frame can
// be read back at any time, with a display or under SDL's dummy driver.
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sdl/FrameShift.h"
#include "sdl/SdlPtr.h"

namespace sdl {

struct WindowOptions {
    // Window size in window coordinates; unset: the largest size that fits the
    // screen comfortably.
    std::optional<int> width;
    std::optional<int> height;
    bool fullscreen = false;
    // Scripts run as fast as they can; players get vsync when there is a display.
    bool vsync = true;
};

class SdlWindow {
public:
    // Throws std::runtime_error with SDL's reason when no window can be made.
    explicit SdlWindow(const WindowOptions& options);

    SDL_Renderer* renderer() const { return renderer_.get(); }
    // False under the dummy and offscreen video drivers.
    bool hasDisplay() const { return hasDisplay_; }
    bool vsync() const { return vsync_; }
    // The frame's size: the drawable size, unless that is more than a
    // texture holds.
    int outputWidth() const { return outputWidth_; }
    int outputHeight() const { return outputHeight_; }
    int windowWidth() const;
    int windowHeight() const;

    // The frame's size for a drawable of w x h when textures hold at most
    // maxW x maxH (0: no limit): the drawable's own, or the largest in its
    // shape that fits, which is then stretched over it.
    static std::pair<int, int> fitTexture(int w, int h, int maxW, int maxH);

    // Re-reads the drawable size after the window changed; true if it did.
    bool updateSize();
    void toggleFullscreen();

    // What frames are painted on.
    SDL_Texture* frame() const { return frame_.get(); }
    // Makes the frame texture the target of the next drawing.
    void beginFrame();
    // Shows the frame texture in the window, moved by `shift`: only the
    // `changed` areas of it where the window still shows the frame before,
    // unmoved (nullopt: all of it).
    void endFrame(const FrameShift& shift, const std::optional<std::vector<SDL_Rect>>& changed);
    // How the last frame was shown.
    const FrameShift& shown() const { return shown_; }
    // Writes the last frame as PNG, as the window shows it; an error message
    // when it cannot.
    std::optional<std::string> saveScreenshot(const std::filesystem::path& file);

private:
    void makeFrameTexture();

    WindowPtr window_;
    RendererPtr renderer_;
    TexturePtr frame_;
    bool hasDisplay_ = false;
    bool vsync_ = false;
    // The window keeps what it shows from one frame to the next, so showing a
    // frame can be a copy of what changed (SDL's software renderer's window
    // pixels, a browser's canvas asked to keep them; not a GPU's back buffers).
    bool keepsPicture_ = false;
    // The window shows the frame texture's last picture, unmoved.
    bool showsFrame_ = false;
    int outputWidth_ = 0;
    int outputHeight_ = 0;
    int drawableWidth_ = 0;
    int drawableHeight_ = 0;
    FrameShift shown_;
};

}  // namespace sdl

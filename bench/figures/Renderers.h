#pragma once
// Where the desktop's figures are taken: SDL's OpenGL renderer in a real X11
// window, as a player with a GPU sees the game (here Xvfb with Mesa's
// llvmpipe), for this process and every program it starts. In a window each
// frame ends with its swap, which waits for the frame to be drawn: an
// offscreen surface never finishes a frame, and times it at nearly nothing.
// The software renderer, a machine without a GPU, keeps a row of its own.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace bench {

class Renderers {
public:
    // Every figure from here on is taken in windows on `display`.
    static void useWindowsOn(const std::string& display);
    // The renderer the figures are taken on now, by SDL's name.
    static std::string current();
};

// While it lives, the figures are taken on SDL's software renderer under the
// dummy drivers instead.
class SoftwareRenderer {
public:
    SoftwareRenderer();
    ~SoftwareRenderer();
    SoftwareRenderer(const SoftwareRenderer&) = delete;
    SoftwareRenderer& operator=(const SoftwareRenderer&) = delete;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace bench

#pragma once
// The engine's screen is the 480 x 800 canvas, whatever the window's real
// size: canvas pixels, origin bottom left, y up. The backend maps the window
// onto it.
namespace engine {

struct Screen {
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 800;
};

}  // namespace engine

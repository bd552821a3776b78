#pragma once
// The engine's screen is the 480 x 800 canvas, whatever the window's real
// size: canvas pixels, origin bottom left, y up. The backend maps the window
// onto it.
namespace engine {

struct Screen {
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 800;
    // The least touch area of a control, canvas pixels: a phone shows the
    // canvas at about 0.75 to 0.8 of a CSS pixel, and a thumb wants 44 or more.
    static constexpr float kThumb = 60.f;
};

}  // namespace engine

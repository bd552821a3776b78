#pragma once
// Keeps a caption to its box. A text that wraps to more lines than its box
// holds is drawn a little smaller if that makes it fit, else cut after what
// fits and ended with an ellipsis. A caption that would fill a hundred lines
// (a bad translation) then costs what a full box costs: only as much of the
// text as could ever show is handed to the renderer, and a box can show no
// more characters than its lines hold its narrowest glyph.
#include <functional>
#include <string>

#include <SDL_ttf.h>

#include "sdl/SdlPtr.h"

namespace sdl {

class TextFit {
public:
    enum class How { Whole, Shrunk, Cut };
    struct Result {
        SurfacePtr surface;  // white text; null when it could not be rendered
        How how = How::Whole;
        int pixelSize = 0;  // the size it was drawn at
        std::string error;  // SDL_ttf's reason, when there is no surface
    };

    // The font at a pixel size (null: it cannot be had); the fitter asks for
    // the sizes it tries.
    using FontAt = std::function<TTF_Font*(int pixelSize)>;

    // The smallest size a caption shrinks to before it is cut instead, as a
    // share of the size asked for: smaller would be hard to read.
    static constexpr float kSmallest = 0.75f;

    // `wrapWidth` and `boxHeight` in the same pixels as `pixelSize`; either
    // 0 leaves the text as it is (wrapped only at '\n' for a width of 0).
    // One line always fits, however low the box.
    static Result fit(const FontAt& fontAt, const std::string& text, int pixelSize, int wrapWidth, int boxHeight);
};

}  // namespace sdl

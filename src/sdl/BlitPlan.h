#pragma once
// How to draw a tinted copy of a white coverage texture, unrotated and at its
// own size, with as few blended pixels as possible: the fully covered parts
// become fills of the tint, fully empty parts are skipped, and only the pieces
// with partial coverage are blended from the texture. Blending is done pixel
// by pixel, so the pieces together draw exactly what one copy of the whole
// texture draws.
#include <cstdint>
#include <vector>

#include <SDL.h>

namespace sdl {

class BlitPlan {
public:
    struct Piece {
        SDL_Rect rect;  // in texture pixels
        bool opaque;    // every pixel fully covered: a fill draws it
        friend bool operator==(const Piece& a, const Piece& b) {
            return a.opaque == b.opaque && a.rect.x == b.rect.x && a.rect.y == b.rect.y && a.rect.w == b.rect.w &&
                   a.rect.h == b.rect.h;
        }
    };

    BlitPlan() = default;
    // `alpha` holds width x height coverage values, rows top to bottom, `pitch`
    // bytes apart, each value `step` bytes after the one before.
    static BlitPlan build(const std::uint8_t* alpha, int width, int height, int pitch, int step = 1);

    // Disjoint pieces; pixels outside every piece are fully transparent.
    const std::vector<Piece>& pieces() const { return pieces_; }

private:
    std::vector<Piece> pieces_;
};

}  // namespace sdl

#pragma once
// A white coverage mask turned exactly as SDL's software renderer turns a
// texture (bilinear, about a centre, clockwise in degrees; quarter turns
// pixel for pixel), worked out only for the part that will be seen. SDL
// turns the whole picture on every copy, whatever the clip: for a long line
// that is a square as wide as the line is long, every frame, when a partial
// repaint needs a few hundred pixels of it.
#include <cstdint>
#include <optional>

#include <SDL.h>

namespace sdl {

class TurnedMask {
public:
    // For a width x height mask turned by `degrees` about `centre` (from the
    // mask's top left); nullopt for an empty mask.
    static std::optional<TurnedMask> of(int width, int height, double degrees, SDL_FPoint centre);

    // Where the turned mask lies, from the unturned mask's top left.
    const SDL_Rect& bounds() const { return bounds_; }

    // The ARGB8888 pixels of `part` (from the unturned mask's top left, inside
    // bounds()) of the turned `alpha` (width x height coverage values, rows
    // top to bottom), into `out`, rows `pitch` pixels apart.
    void render(const std::uint8_t* alpha, const SDL_Rect& part, std::uint32_t* out, int pitch) const;

private:
    TurnedMask() = default;
    void renderQuarters(const std::uint8_t* alpha, const SDL_Rect& part, std::uint32_t* out, int pitch) const;

    int width_ = 0;
    int height_ = 0;
    SDL_FPoint centre_{};
    SDL_Rect bounds_{};
    // Sine and cosine in 16.16 fixed point, as SDL steps through the source.
    int sin16_ = 0;
    int cos16_ = 0;
    // Quarter turns (0 to 3) are SDL's pixel for pixel, unfiltered; -1: any
    // other angle.
    int quarters_ = -1;
};

}  // namespace sdl

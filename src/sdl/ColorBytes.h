#pragma once
// The engine's colours as the bytes SDL draws with: every part of the backend
// that turns a colour into pixels rounds it the same way.
#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "engine/Math.h"

namespace sdl {

inline Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

inline SDL_Color bytes(const engine::Color& c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

}  // namespace sdl

#include "sdl/TurnedMask.h"

#include <algorithm>
#include <cmath>

namespace sdl {
namespace {

constexpr double kPi = 3.14159265358979323846264338327950288;
constexpr double kOne16 = 65536.0;
constexpr int kHalf16 = 1 << 15;

}  // namespace

std::optional<TurnedMask> TurnedMask::of(int width, int height, double degrees, SDL_FPoint centre) {
    if (width <= 0 || height <= 0) return std::nullopt;
    TurnedMask turned;
    turned.width_ = width;
    turned.height_ = height;
    turned.centre_ = centre;
    const double radians = degrees * (kPi / 180.0);
    const double sine = std::sin(radians), cosine = std::cos(radians);
    // The bounds are those of the corner pixels' centres, turned.
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool first = true;
    for (const double x : {0.5, width - 0.5}) {
        for (const double y : {0.5, height - 0.5}) {
            const double sx = x - centre.x, sy = y - centre.y;
            const double tx = cosine * sx - sine * sy + centre.x;
            const double ty = sine * sx + cosine * sy + centre.y;
            minX = first ? tx : std::min(minX, tx);
            maxX = first ? tx : std::max(maxX, tx);
            minY = first ? ty : std::min(minY, ty);
            maxY = first ? ty : std::max(maxY, ty);
            first = false;
        }
    }
    const int left = static_cast<int>(std::floor(minX)), top = static_cast<int>(std::floor(minY));
    turned.bounds_ = {left, top, static_cast<int>(std::ceil(maxX)) - left, static_cast<int>(std::ceil(maxY)) - top};
    // A quarter turn keeps the corner the trigonometry found but not its
    // size, which rounding can make a pixel too large.
    const double quarters = degrees / 90.0;
    if (static_cast<double>(static_cast<int>(quarters)) == quarters) {
        turned.quarters_ = (static_cast<int>(quarters) % 4 + 4) % 4;
        turned.bounds_.w = turned.quarters_ % 2 ? height : width;
        turned.bounds_.h = turned.quarters_ % 2 ? width : height;
    }
    // Each output pixel is traced back into the source: the turn reversed.
    turned.sin16_ = static_cast<int>(-sine * kOne16);
    turned.cos16_ = static_cast<int>(cosine * kOne16);
    return turned;
}

void TurnedMask::render(const std::uint8_t* alpha, const SDL_Rect& part, std::uint32_t* out, int pitch) const {
    if (quarters_ >= 0) {
        renderQuarters(alpha, part, out, pitch);
        return;
    }
    const int centreX16 = static_cast<int>(centre_.x * kOne16), centreY16 = static_cast<int>(centre_.y * kOne16);
    // The step through the source is summed from the bounds' left edge, as
    // SDL sums it, so every pixel lands on the very same source point.
    const double fromX = static_cast<double>(bounds_.x) + 0.5 - centre_.x;
    const long long skip = part.x - bounds_.x;
    for (int row = 0; row < part.h; ++row) {
        const double fromY = static_cast<double>(part.y + row) + 0.5 - centre_.y;
        const double sumX = cos16_ * fromX - sin16_ * fromY;
        const double sumY = sin16_ * fromX + cos16_ * fromY;
        auto sourceX = static_cast<long long>(static_cast<int>(sumX + centreX16 - kHalf16)) + skip * cos16_;
        auto sourceY = static_cast<long long>(static_cast<int>(sumY + centreY16 - kHalf16)) + skip * sin16_;
        std::uint32_t* pixel = out + static_cast<std::ptrdiff_t>(row) * pitch;
        for (int column = 0; column < part.w; ++column, sourceX += cos16_, sourceY += sin16_) {
            const int sx = static_cast<int>(sourceX), sy = static_cast<int>(sourceY);
            const int x = sx >> 16, y = sy >> 16;
            // The last row and column have no neighbour to blend with: SDL
            // leaves what falls there empty.
            if (x < 0 || y < 0 || x >= width_ - 1 || y >= height_ - 1) {
                pixel[column] = 0;
                continue;
            }
            const std::uint8_t* at = alpha + static_cast<std::ptrdiff_t>(y) * width_ + x;
            const int a00 = at[0], a01 = at[1], a10 = at[width_], a11 = at[width_ + 1];
            const int ex = sx & 0xffff, ey = sy & 0xffff;
            const int top = ((((a01 - a00) * ex) >> 16) + a00) & 0xff;
            const int bottom = ((((a11 - a10) * ex) >> 16) + a10) & 0xff;
            const auto a = static_cast<std::uint8_t>((((bottom - top) * ey) >> 16) + top);
            pixel[column] = (std::uint32_t{a} << 24) | 0x00FFFFFFu;
        }
    }
}

// Clockwise, y down: each output pixel is one source pixel.
void TurnedMask::renderQuarters(const std::uint8_t* alpha, const SDL_Rect& part, std::uint32_t* out, int pitch) const {
    for (int row = 0; row < part.h; ++row) {
        const int v = part.y + row - bounds_.y;
        std::uint32_t* pixel = out + static_cast<std::ptrdiff_t>(row) * pitch;
        for (int column = 0; column < part.w; ++column) {
            const int u = part.x + column - bounds_.x;
            int x = u, y = v;
            if (quarters_ == 1) {
                x = v;
                y = height_ - 1 - u;
            } else if (quarters_ == 2) {
                x = width_ - 1 - u;
                y = height_ - 1 - v;
            } else if (quarters_ == 3) {
                x = width_ - 1 - v;
                y = u;
            }
            const std::uint8_t a = alpha[static_cast<std::ptrdiff_t>(y) * width_ + x];
            pixel[column] = (std::uint32_t{a} << 24) | 0x00FFFFFFu;
        }
    }
}

}  // namespace sdl

#include "sdl/ShapeMask.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace sdl {
namespace {

// Distances are in pixels, negative inside. Coordinates: origin at the mask's
// centre, y down.
struct P {
    float x;
    float y;
};

float length(float x, float y) { return std::sqrt(x * x + y * y); }

float boxDistance(P p, float halfW, float halfH, float radius) {
    const float qx = std::abs(p.x) - (halfW - radius);
    const float qy = std::abs(p.y) - (halfH - radius);
    return length(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - radius;
}

// Close to the true distance near the outline, which is all anti-aliasing needs.
float ellipseDistance(P p, float a, float b) {
    if (std::abs(a - b) < 1e-3f) return length(p.x, p.y) - a;
    const float k0 = length(p.x / a, p.y / b);
    const float k1 = length(p.x / (a * a), p.y / (b * b));
    if (k1 < 1e-6f) return -std::min(a, b);
    return k0 * (k0 - 1.f) / k1;
}

float segmentDistance(P p, P a, P b) {
    const float px = p.x - a.x, py = p.y - a.y;
    const float bx = b.x - a.x, by = b.y - a.y;
    const float t = std::clamp((px * bx + py * by) / (bx * bx + by * by), 0.f, 1.f);
    return length(px - bx * t, py - by * t);
}

template <std::size_t N>
float polygonDistance(P p, const std::array<P, N>& v) {
    float d = segmentDistance(p, v[N - 1], v[0]);
    bool inside = false;
    for (std::size_t i = 0, j = N - 1; i < N; j = i++) {
        d = std::min(d, segmentDistance(p, v[j], v[i]));
        if ((v[i].y > p.y) != (v[j].y > p.y) &&
            p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x) {
            inside = !inside;
        }
    }
    return inside ? -d : d;
}

// A five-pointed star, point up, stretched so that its own bounds fill the box.
std::array<P, 10> starOutline(float halfW, float halfH) {
    constexpr float kInner = 0.382f;  // inner radius of a regular star
    std::array<P, 10> unit{};
    float minX = 1.f, maxX = -1.f, minY = 1.f, maxY = -1.f;
    for (int i = 0; i < 10; ++i) {
        const float angle = std::numbers::pi_v<float> * (i / 5.f - 0.5f);
        const float r = (i % 2 == 0) ? 1.f : kInner;
        unit[i] = {r * std::cos(angle), r * std::sin(angle)};
        minX = std::min(minX, unit[i].x);
        maxX = std::max(maxX, unit[i].x);
        minY = std::min(minY, unit[i].y);
        maxY = std::max(maxY, unit[i].y);
    }
    std::array<P, 10> out{};
    for (int i = 0; i < 10; ++i) {
        out[i] = {((unit[i].x - minX) / (maxX - minX) * 2.f - 1.f) * halfW,
                  ((unit[i].y - minY) / (maxY - minY) * 2.f - 1.f) * halfH};
    }
    return out;
}

float padlockDistance(P p, float halfW, float halfH) {
    const float w = halfW * 2.f, h = halfH * 2.f;
    // Body: the lower 58% of the box, rounded a little.
    const float bodyTop = halfH - 0.58f * h;
    const float bodyHalfH = 0.29f * h;
    const P bodyP{p.x, p.y - (bodyTop + bodyHalfH)};
    float body = boxDistance(bodyP, halfW, bodyHalfH, 0.12f * std::min(w, h));
    // Keyhole cut out of the body.
    const float keyhole = length(bodyP.x, bodyP.y + 0.03f * h) - 0.09f * std::min(w, h);
    body = std::max(body, -keyhole);
    // Shackle: an arch of stroke `t` from the top of the box down into the body.
    const float t = 0.14f * w;
    const float arcRadius = 0.5f * (0.68f * w - t);
    const float arcCentreY = -halfH + t * 0.5f + arcRadius;
    float shackle;
    if (p.y < arcCentreY) {
        shackle = std::abs(length(p.x, p.y - arcCentreY) - arcRadius);
    } else {
        const float legEnd = bodyTop + t;
        shackle = std::min(segmentDistance(p, {-arcRadius, arcCentreY}, {-arcRadius, legEnd}),
                           segmentDistance(p, {arcRadius, arcCentreY}, {arcRadius, legEnd}));
    }
    shackle -= t * 0.5f;
    return std::min(body, shackle);
}

float checkDistance(P p, float halfW, float halfH) {
    const float w = halfW * 2.f, h = halfH * 2.f;
    const P a{-halfW + 0.12f * w, -halfH + 0.55f * h};
    const P b{-halfW + 0.40f * w, -halfH + 0.82f * h};
    const P c{-halfW + 0.88f * w, -halfH + 0.20f * h};
    const float stroke = 0.15f * std::min(w, h);
    return std::min(segmentDistance(p, a, b), segmentDistance(p, b, c)) - stroke * 0.5f;
}

// Each shape's distance is inlined into its own pass over the pixels: a call
// through a function object per pixel costs more than the distance itself
// (in the browser build each such call leaves WebAssembly for an exception
// trampoline), and a large shape at a high pixel density has millions.
template <class Distance>
void cover(std::vector<std::uint8_t>& alpha, int width, int height, Distance distance) {
    const float halfW = width * 0.5f, halfH = height * 0.5f;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float d = distance(P{x + 0.5f - halfW, y + 0.5f - halfH});
            const float coverage = std::clamp(0.5f - d, 0.f, 1.f);
            alpha[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>(std::lround(coverage * 255.f));
        }
    }
}

// A box with rounded corners covers each row in one run, and its distance
// only grows from the middle of a row outwards: only the two ends of a row
// need working out, inwards to the first fully covered pixel. The pixels are
// those of the full pass; a large panel at a high pixel density is mostly
// inside.
template <class Distance>
class BoxRows {
public:
    BoxRows(int width, int height, Distance distance)
        : width_(width), halfW_(width * 0.5f), halfH_(height * 0.5f), distance_(distance) {}

    std::uint8_t at(int x, int y) const {
        const float d = distance_(P{x + 0.5f - halfW_, y + 0.5f - halfH_});
        return static_cast<std::uint8_t>(std::lround(std::clamp(0.5f - d, 0.f, 1.f) * 255.f));
    }

    // Works out row y's two ends into `row` (when given): how many pixels
    // of each end are not covered. The left end is the whole row when no
    // pixel of it is.
    std::pair<int, int> ends(int y, std::uint8_t* row) const {
        int left = 0;
        for (; left < width_; ++left) {
            const std::uint8_t a = at(left, y);
            if (row) row[left] = a;
            if (a == 255) break;
        }
        if (left == width_) return {width_, 0};
        int right = width_ - 1;
        for (; right > left; --right) {
            const std::uint8_t a = at(right, y);
            if (row) row[right] = a;
            if (a == 255) break;
        }
        if (row && right > left) std::fill(row + left + 1, row + right, std::uint8_t{255});
        return {left, width_ - 1 - right};
    }

private:
    int width_;
    float halfW_;
    float halfH_;
    Distance distance_;
};

template <class Distance>
void coverBox(std::vector<std::uint8_t>& alpha, int width, int height, Distance distance) {
    const BoxRows rows(width, height, distance);
    for (int y = 0; y < height; ++y) rows.ends(y, alpha.data() + static_cast<std::size_t>(y) * width);
}

// The rows' ends tell how far the corners reach: the rows that are not
// covered at an end lie at the top and the bottom (a line's are all of
// them), and their ends are the corners' width. Inside a corner, beyond its
// row's end, the row is covered. Fills `corners` and gives their width and
// the top and bottom rows.
template <class Distance>
std::optional<std::array<int, 3>> boxCorners(int width, int height, Distance distance, std::vector<std::uint8_t>& corners) {
    const BoxRows rows(width, height, distance);
    std::vector<std::pair<int, int>> ends(static_cast<std::size_t>(height));
    int cornerW = 0, firstCovered = -1, lastCovered = -1;
    for (int y = 0; y < height; ++y) {
        ends[y] = rows.ends(y, nullptr);
        cornerW = std::max({cornerW, ends[y].first, ends[y].second});
        if (ends[y].first == 0 && ends[y].second == 0) {
            if (firstCovered < 0) firstCovered = y;
            lastCovered = y;
        }
    }
    const int top = firstCovered < 0 ? height : firstCovered;
    const int bottom = firstCovered < 0 ? 0 : height - 1 - lastCovered;
    if (cornerW == 0 || 2 * cornerW > width) return std::nullopt;
    for (int y = top; y < height - bottom; ++y) {
        if (ends[y].first != 0 || ends[y].second != 0) return std::nullopt;  // not a box after all
    }
    const int rowsKept = top + bottom;
    corners.assign(static_cast<std::size_t>(2 * cornerW) * static_cast<std::size_t>(rowsKept), 255);
    for (int cy = 0; cy < rowsKept; ++cy) {
        const int y = cy < top ? cy : height - rowsKept + cy;
        const auto [left, right] = ends[y];
        for (int cx = 0; cx < 2 * cornerW; ++cx) {
            const int x = cx < cornerW ? cx : width - 2 * cornerW + cx;
            if (x < left || x >= width - right) corners[static_cast<std::size_t>(cy) * 2 * cornerW + cx] = rows.at(x, y);
        }
    }
    return std::array{cornerW, top, bottom};
}

// The corner radius of the box shapes.
std::optional<float> boxRadius(engine::ShapeKind kind, float param, float half) {
    switch (kind) {
        case engine::ShapeKind::Rect: return 0.f;
        case engine::ShapeKind::RoundedRect: return std::clamp(param, 0.f, 1.f) * half;
        case engine::ShapeKind::Bar: return half;
        default: return std::nullopt;
    }
}

void coverShape(std::vector<std::uint8_t>& alpha, int width, int height, engine::ShapeKind kind, float param) {
    using engine::ShapeKind;
    const float halfW = width * 0.5f, halfH = height * 0.5f;
    const float half = std::min(halfW, halfH);
    param = std::clamp(param, 0.f, 1.f);
    switch (kind) {
        case ShapeKind::Rect:
        case ShapeKind::RoundedRect:
        case ShapeKind::Bar: {
            const float radius = *boxRadius(kind, param, half);
            return coverBox(alpha, width, height, [=](P p) { return boxDistance(p, halfW, halfH, radius); });
        }
        case ShapeKind::Circle:
            return cover(alpha, width, height, [=](P p) { return ellipseDistance(p, halfW, halfH); });
        case ShapeKind::Ring: {
            const float line = std::max(param * half, 0.5f);
            return cover(alpha, width, height,
                         [=](P p) { return std::abs(ellipseDistance(p, halfW, halfH) + line * 0.5f) - line * 0.5f; });
        }
        case ShapeKind::Star: {
            const auto outline = starOutline(halfW, halfH);
            return cover(alpha, width, height, [&](P p) { return polygonDistance(p, outline); });
        }
        case ShapeKind::Padlock:
            return cover(alpha, width, height, [=](P p) { return padlockDistance(p, halfW, halfH); });
        case ShapeKind::Check:
            return cover(alpha, width, height, [=](P p) { return checkDistance(p, halfW, halfH); });
    }
}

}  // namespace

ShapeMask::ShapeMask(int width, int height)
    : width_(width), height_(height), alpha_(static_cast<std::size_t>(width) * height, 0) {}

ShapeMask ShapeMask::render(engine::ShapeKind kind, float param, int width, int height) {
    ShapeMask mask(std::max(width, 0), std::max(height, 0));
    coverShape(mask.alpha_, mask.width_, mask.height_, kind, param);
    return mask;
}

std::optional<ShapeMask::Corners> ShapeMask::corners(engine::ShapeKind kind, float param, int width, int height) {
    if (width <= 0 || height <= 0 || kind == engine::ShapeKind::Rect) return std::nullopt;
    const float halfW = width * 0.5f, halfH = height * 0.5f;
    const auto radius = boxRadius(kind, param, std::min(halfW, halfH));
    if (!radius) return std::nullopt;
    std::vector<std::uint8_t> pixels;
    const auto size = boxCorners(
        width, height, [=, r = *radius](P p) { return boxDistance(p, halfW, halfH, r); }, pixels);
    if (!size) return std::nullopt;
    const auto [cornerW, top, bottom] = *size;
    ShapeMask mask(2 * cornerW, top + bottom);
    mask.alpha_ = std::move(pixels);
    return Corners{cornerW, top, bottom, std::move(mask)};
}

}  // namespace sdl

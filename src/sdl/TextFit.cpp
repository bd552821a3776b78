#include "sdl/TextFit.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

namespace sdl {
namespace {

constexpr SDL_Color kWhite{255, 255, 255, 255};
constexpr const char* kEllipsis = "\u2026";

SurfacePtr render(TTF_Font* font, const std::string& text, int wrapWidth) {
    return SurfacePtr(TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), kWhite, static_cast<Uint32>(std::max(wrapWidth, 0))));
}

// The byte offset of each code point of `text`, and its end.
std::vector<std::size_t> codePointStarts(const std::string& text) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0u) != 0x80u) starts.push_back(i);
    }
    starts.push_back(text.size());
    return starts;
}

// The code points of `text` (a malformed sequence counts as what its first
// byte says; the renderer shows it as it will).
std::set<Uint32> codePoints(const std::string& text, const std::vector<std::size_t>& starts) {
    std::set<Uint32> points;
    for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
        const auto* p = reinterpret_cast<const unsigned char*>(text.data()) + starts[i];
        const std::size_t length = starts[i + 1] - starts[i];
        Uint32 point = p[0];
        if (length >= 2 && (p[0] & 0xE0u) == 0xC0u) point = (p[0] & 0x1Fu) << 6 | (p[1] & 0x3Fu);
        if (length >= 3 && (p[0] & 0xF0u) == 0xE0u) point = (p[0] & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
        if (length >= 4 && (p[0] & 0xF8u) == 0xF0u) {
            point = (p[0] & 0x07u) << 18 | (p[1] & 0x3Fu) << 12 | (p[2] & 0x3Fu) << 6 | (p[3] & 0x3Fu);
        }
        if (point != '\n' && point != '\r') points.insert(point);
    }
    return points;
}

// The most code points a box can show at this size: its lines, each as wide
// as the box in the text's narrowest glyph, and one more that breaks it.
std::size_t mostShown(TTF_Font* font, const std::set<Uint32>& points, int wrapWidth, int boxHeight) {
    int narrowest = wrapWidth;
    for (const Uint32 point : points) {
        int advance = 0;
        if (TTF_GlyphMetrics32(font, point, nullptr, nullptr, nullptr, nullptr, &advance) == 0 && advance > 0) {
            narrowest = std::min(narrowest, advance);
        }
    }
    const int lines = std::max(1, boxHeight / std::max(TTF_FontLineSkip(font), 1));
    return static_cast<std::size_t>(lines) * static_cast<std::size_t>(wrapWidth / std::max(narrowest, 1) + 2);
}

bool fits(const SurfacePtr& surface, TTF_Font* font, int boxHeight) {
    return surface && surface->h <= std::max(boxHeight, TTF_FontHeight(font));
}

// The first `count` code points, without the spaces a cut leaves at its end.
std::string cutAt(const std::string& text, const std::vector<std::size_t>& starts, std::size_t count) {
    std::string head = text.substr(0, starts[count]);
    while (!head.empty() && (head.back() == ' ' || head.back() == '\n' || head.back() == '\t')) head.pop_back();
    return head + kEllipsis;
}

}  // namespace

TextFit::Result TextFit::fit(const FontAt& fontAt, const std::string& text, int pixelSize, int wrapWidth, int boxHeight) {
    Result result;
    result.pixelSize = pixelSize;
    TTF_Font* font = fontAt(pixelSize);
    if (!font) return result;
    if (wrapWidth <= 0 || boxHeight <= 0) {
        result.surface = render(font, text, wrapWidth);
        if (!result.surface) result.error = TTF_GetError();
        return result;
    }
    const std::vector<std::size_t> starts = codePointStarts(text);
    const std::size_t count = starts.size() - 1;
    const std::set<Uint32> points = codePoints(text, starts);

    const std::size_t shown = mostShown(font, points, wrapWidth, boxHeight);
    if (count <= shown) {
        result.surface = render(font, text, wrapWidth);
        if (!result.surface) {
            result.error = TTF_GetError();
            return result;
        }
        if (fits(result.surface, font, boxHeight)) return result;
    }

    // A little smaller, in a few steps, down to what is still easy to read.
    const int smallest = std::max(1, static_cast<int>(static_cast<float>(pixelSize) * kSmallest + 0.5f));
    const int step = std::max(1, pixelSize / 16);
    for (int size = pixelSize - step; size >= smallest; size -= step) {
        TTF_Font* smaller = fontAt(size);
        if (!smaller) break;
        if (count > mostShown(smaller, points, wrapWidth, boxHeight)) continue;
        SurfacePtr surface = render(smaller, text, wrapWidth);
        if (fits(surface, smaller, boxHeight)) {
            return Result{std::move(surface), How::Shrunk, size, {}};
        }
    }

    // Cut: the longest start that fits with its ellipsis, found by halving.
    font = fontAt(pixelSize);
    if (!font) return result;
    result.how = How::Cut;
    result.surface = render(font, kEllipsis, wrapWidth);
    std::size_t low = 0, high = std::min(count, shown);
    while (low < high) {
        const std::size_t middle = (low + high + 1) / 2;
        SurfacePtr surface = render(font, cutAt(text, starts, middle), wrapWidth);
        if (fits(surface, font, boxHeight)) {
            low = middle;
            result.surface = std::move(surface);
        } else {
            high = middle - 1;
        }
    }
    // Where a word ends near the cut, the cut goes there.
    const std::string head = text.substr(0, starts[low]);
    if (const std::size_t space = head.find_last_of(' '); space != std::string::npos && space * 3 >= head.size() * 2) {
        SurfacePtr surface = render(font, cutAt(text, starts, static_cast<std::size_t>(
                                                              std::lower_bound(starts.begin(), starts.end(), space) -
                                                              starts.begin())),
                                    wrapWidth);
        if (fits(surface, font, boxHeight)) result.surface = std::move(surface);
    }
    if (!result.surface) result.error = TTF_GetError();
    return result;
}

}  // namespace sdl

#include "sdl/BlitPlan.h"

#include <algorithm>

namespace sdl {
namespace {

// Below this many pixels a piece is blended whole: another fill or copy
// costs more than it saves.
constexpr long kMinSplitArea = 96;
// Each split leaves up to four pieces; a few levels take nearly all the
// covered area of a round shape.
constexpr int kMaxDepth = 4;

long area(const SDL_Rect& r) { return static_cast<long>(r.w) * r.h; }

class Planner {
public:
    Planner(const std::uint8_t* alpha, int pitch, int step, std::vector<BlitPlan::Piece>& out)
        : alpha_(alpha), pitch_(pitch), step_(step), out_(out) {}

    void plan(SDL_Rect r, int depth) {
        r = shrink(r);
        if (r.w <= 0 || r.h <= 0) return;
        if (depth < kMaxDepth && area(r) >= kMinSplitArea) {
            const SDL_Rect core = largestOpaque(r);
            // Worth a fill of its own once it is a good share of the piece.
            if (area(core) * 4 >= area(r)) {
                out_.push_back({core, true});
                plan({r.x, r.y, r.w, core.y - r.y}, depth + 1);                                    // above
                plan({r.x, core.y + core.h, r.w, r.y + r.h - core.y - core.h}, depth + 1);          // below
                plan({r.x, core.y, core.x - r.x, core.h}, depth + 1);                               // left
                plan({core.x + core.w, core.y, r.x + r.w - core.x - core.w, core.h}, depth + 1);    // right
                return;
            }
            if (splitAtGaps(r, depth)) return;
        }
        out_.push_back({r, false});
    }

private:
    std::uint8_t at(int x, int y) const {
        return alpha_[static_cast<std::size_t>(y) * pitch_ + static_cast<std::size_t>(x) * step_];
    }
    bool rowEmpty(int y, int x0, int x1) const {
        for (int x = x0; x < x1; ++x) {
            if (at(x, y) != 0) return false;
        }
        return true;
    }
    bool columnEmpty(int x, int y0, int y1) const {
        for (int y = y0; y < y1; ++y) {
            if (at(x, y) != 0) return false;
        }
        return true;
    }

    // The smallest box inside `r` that holds every pixel with some coverage.
    SDL_Rect shrink(SDL_Rect r) const {
        if (r.w <= 0 || r.h <= 0) return {r.x, r.y, 0, 0};
        int top = r.y, bottom = r.y + r.h, left = r.x, right = r.x + r.w;
        while (top < bottom && rowEmpty(top, left, right)) ++top;
        while (bottom > top && rowEmpty(bottom - 1, left, right)) --bottom;
        if (top == bottom) return {r.x, r.y, 0, 0};
        while (left < right && columnEmpty(left, top, bottom)) ++left;
        while (right > left && columnEmpty(right - 1, top, bottom)) --right;
        return {left, top, right - left, bottom - top};
    }

    // The largest box of fully covered pixels inside `r` (the classic
    // histogram sweep, one pass over the piece). The stack is a plain array:
    // this runs for every pixel of a large shape, where each growable push
    // would cost more than the sweep's own work.
    SDL_Rect largestOpaque(const SDL_Rect& r) const {
        const auto columns = static_cast<std::size_t>(r.w) + 1;
        std::vector<int> heights(columns, 0);
        std::vector<int> stack(columns, 0);
        SDL_Rect best{r.x, r.y, 0, 0};
        for (int y = r.y; y < r.y + r.h; ++y) {
            for (int i = 0; i < r.w; ++i) {
                heights[static_cast<std::size_t>(i)] = at(r.x + i, y) == 255 ? heights[static_cast<std::size_t>(i)] + 1 : 0;
            }
            std::size_t depth = 0;
            for (int i = 0; i <= r.w; ++i) {
                while (depth > 0 && heights[static_cast<std::size_t>(stack[depth - 1])] >= heights[static_cast<std::size_t>(i)]) {
                    const int h = heights[static_cast<std::size_t>(stack[--depth])];
                    const int left = depth == 0 ? 0 : stack[depth - 1] + 1;
                    if (static_cast<long>(h) * (i - left) > area(best)) best = {r.x + left, y - h + 1, i - left, h};
                }
                stack[depth++] = i;
            }
        }
        return best;
    }

    // Splits at empty columns, then at empty rows (the gaps between the
    // letters and lines of a text); false when there are none.
    bool splitAtGaps(const SDL_Rect& r, int depth) {
        std::vector<SDL_Rect> parts;
        int start = r.x;
        for (int x = r.x; x < r.x + r.w; ++x) {
            if (!columnEmpty(x, r.y, r.y + r.h)) continue;
            if (x > start) parts.push_back({start, r.y, x - start, r.h});
            start = x + 1;
        }
        if (!parts.empty()) {
            parts.push_back({start, r.y, r.x + r.w - start, r.h});
        } else {
            start = r.y;
            for (int y = r.y; y < r.y + r.h; ++y) {
                if (!rowEmpty(y, r.x, r.x + r.w)) continue;
                if (y > start) parts.push_back({r.x, start, r.w, y - start});
                start = y + 1;
            }
            if (parts.empty()) return false;
            parts.push_back({r.x, start, r.w, r.y + r.h - start});
        }
        for (const SDL_Rect& part : parts) plan(part, depth + 1);
        return true;
    }

    const std::uint8_t* alpha_;
    int pitch_;
    int step_;
    std::vector<BlitPlan::Piece>& out_;
};

}  // namespace

BlitPlan BlitPlan::build(const std::uint8_t* alpha, int width, int height, int pitch, int step) {
    BlitPlan plan;
    if (alpha && width > 0 && height > 0) Planner(alpha, pitch, step, plan.pieces_).plan({0, 0, width, height}, 0);
    return plan;
}

}  // namespace sdl

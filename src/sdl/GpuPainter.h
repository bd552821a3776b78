#pragma once
// The painter for a GPU renderer (OpenGL on the desktop, WebGL in the
// browser), where a copy costs about the same whatever it covers and each
// call is what costs (in the browser every GL call goes through JavaScript).
// Each shape and text is one copy; a plain box is one fill, turned it is the
// one white texel stretched; a large unturned box is its corners copied and
// the rest filled, so a plate that grows makes no mask of its own size.
//
// It does not paint again what the target already holds: a frame like the
// last one is left as it is, a frame that changed a few items paints only
// the parts of the screen those items covered or cover now, items that only
// moved together by whole pixels have their pixels moved instead (ShiftedRun),
// and a frame whose first items did not change starts from a copy of the
// target taken after them. Every frame has ReferencePainter's pixels.
#include <cstddef>
#include <optional>
#include <vector>

#include <SDL.h>

#include "sdl/PaintSteps.h"
#include "sdl/PaintedFrame.h"
#include "sdl/Painter.h"
#include "sdl/SdlPtr.h"

namespace sdl {

class GpuPainter final : public Painter {
public:
    explicit GpuPainter(PaintSteps& steps) : steps_(steps), renderer_(steps.renderer()) {}

    Repaint paint(const engine::DrawList& list, const Letterbox& letterbox) override;
    bool shows(const engine::DrawList& list, SDL_Texture* target, const Letterbox& letterbox) const override;

private:
    // An item as it is drawn: where its unturned box lands in output pixels
    // and, for a text or an image, the texture one copy draws (null for a
    // shape, which paintShape draws).
    struct Placed {
        SDL_Rect dst;
        SDL_Texture* texture = nullptr;
        // An image drawn at another size than its own, or turned: SDL's
        // scaled copy may sample differently when clipped, so it is only
        // ever painted whole.
        bool resampled = false;
    };
    // The one place that knows what each kind of item is; nullopt for an
    // item that puts no pixel anywhere.
    std::optional<Placed> place(const engine::DrawItem& item, const Letterbox& letterbox);
    // Where an item can put pixels, in output pixels inside the canvas;
    // nullopt when it puts none.
    std::optional<SDL_Rect> boundsOf(const engine::DrawItem& item, const Letterbox& letterbox);
    std::vector<std::optional<SDL_Rect>> boundsOf(const engine::DrawList& list, const Letterbox& letterbox);

    // Pixels of the target that are moved by (dx, dy) into `to`.
    struct Move {
        SDL_Rect to;
        int dx;
        int dy;
    };
    // How the painted frame becomes `list`'s: pixels moved, then areas
    // painted again.
    struct Changes {
        std::optional<Move> move;
        std::vector<SDL_Rect> areas;
    };
    // Where `list` may differ from the painted frame; nullopt when painting
    // it whole is cheaper.
    std::optional<Changes> changedAreas(const engine::DrawList& list, std::vector<std::optional<SDL_Rect>>& bounds,
                                        const Letterbox& letterbox);
    // When the items between the first `head` and the last `tail` are a
    // run that only moved, over one colour: the move, with the areas it
    // leaves to paint (the edge it uncovers, what lies over the run).
    std::optional<Changes> moveOf(const engine::DrawList& list, const std::vector<std::optional<SDL_Rect>>& bounds,
                                  std::size_t head, std::size_t tail, const Letterbox& letterbox);
    // False when it could not: the pixels of `move.to` are then as they were.
    bool movePixels(SDL_Texture* target, const Move& move);
    void repaintAreas(const engine::DrawList& list, const std::vector<std::optional<SDL_Rect>>& bounds,
                      const Changes& changes, const Letterbox& letterbox);
    // Copies the target aside as it is after the first `items` items.
    void keepSnapshot(SDL_Texture* target, std::size_t items, const SDL_Rect& canvas);

    void paintItem(const engine::DrawItem& item, const Letterbox& letterbox);
    void paintShape(const engine::DrawItem& item, const SDL_Rect& dst, const Letterbox& letterbox);
    // Whether any pixel of the item can land on the canvas: a turned item
    // stays inside the circle its corners sweep about the pivot.
    bool reachesCanvas(const SDL_Rect& dst, const engine::DrawItem& item, const Letterbox& letterbox) const;
    // The one colour every pixel of `region` has before item `index` is
    // painted, when the earlier items leave it one colour: no item reaches
    // it (the clear colour), or the last one that does is an opaque plain
    // box over all of it. Looks at `budget` items at most.
    std::optional<SDL_Color> colourUnder(const engine::DrawList& list, std::size_t index, const SDL_Rect& region,
                                         const std::vector<std::optional<SDL_Rect>>& bounds, int& budget) const;
    // The colour item `index` leaves on all of `region`, when it is an
    // opaque plain box over all of it.
    static std::optional<SDL_Color> colourOver(const engine::DrawItem& item, const SDL_Rect& region,
                                               const Letterbox& letterbox);
    void fill(const SDL_Rect& dst, const engine::Color& color);
    // A rectangle's mask is white all over, whatever its size: a GPU samples
    // a stretched texture of one colour as that colour, so a turned
    // rectangle is this one texture stretched, not a mask of its own.
    SDL_Texture* white();
    // A large box, unturned: its corners copied and the rest filled, the
    // pixels of its whole mask's copy. Its mask is not made: plates that
    // grow would make megabytes of them every frame. False for shapes
    // without corners.
    bool paintCorners(const engine::DrawItem& item, const SDL_Rect& dst);
    static constexpr long kCornersFrom = 256 * 256;  // pixels

    PaintSteps& steps_;
    SDL_Renderer* renderer_;
    SDL_Rect canvas_{};  // of the frame being painted, in output pixels
    PaintedFrame painted_;
    std::vector<std::optional<SDL_Rect>> paintedBounds_;  // of each item of painted_'s list
    // How far back colourUnder() looks before it gives up.
    static constexpr int kLookBack = 32;
    TexturePtr white_;
    TexturePtr snapshot_;
    std::size_t snapshotItems_ = 0;  // 0: the snapshot holds nothing of use
    // Moved pixels pass through here: a texture cannot be copied onto itself.
    TexturePtr moving_;
};

}  // namespace sdl

#pragma once
// Paints the engine's draw list onto an SDL renderer's current target: bars
// around the canvas, the clear colour inside, then every item in order.
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include <SDL.h>

#include "engine/DrawList.h"
#include "sdl/ImageCache.h"
#include "sdl/Letterbox.h"
#include "sdl/ShapeCache.h"
#include "sdl/TextCache.h"
#include "sdl/TurnedCache.h"

namespace sdl {

class DrawListPainter {
public:
    // `fast` draws each item with the cheapest operation that gives the same
    // pixels (fills for covered areas, nothing for empty ones), and does not
    // paint again what the target already holds: a frame like the last one is
    // left as it is, a frame that changed a few items paints only the parts
    // of the screen those items covered or cover now, items that only moved
    // together by whole pixels have their pixels moved instead of painted
    // again, and a frame whose first items did not change starts from a copy
    // of the target taken after them.
    // Without it every frame is painted whole and every shape and text is one
    // blended copy: the reference the fast ways are checked against.
    DrawListPainter(SDL_Renderer* renderer, ShapeCache& shapes, TextCache& texts, ImageCache& images, bool fast = true)
        : renderer_(renderer), shapes_(shapes), texts_(texts), images_(images), fast_(fast),
          software_(isSoftware(renderer)), turnedShapes_(renderer) {}

    // Whether a fast painter on `renderer` draws shapes and texts in the
    // pieces of their BlitPlans, so the caches should make them. SDL's
    // software renderer blends every pixel it is given, so covered parts
    // are filled and empty ones skipped, and narrow fills are copied from
    // tiles; a GPU renderer blends a whole copy at the cost of one, and pays
    // for each call instead (in the browser every GL call goes through
    // JavaScript), so there each copy and each fill is one call.
    static bool drawsInPieces(SDL_Renderer* renderer, bool fast) { return fast && isSoftware(renderer); }

    // What a paint changed of the target.
    struct Repaint {
        bool changed = false;  // false: the target already showed the list
        // Where, when only parts of the canvas were painted again; nullopt:
        // anywhere in the target.
        std::optional<std::vector<SDL_Rect>> areas;
    };
    // The list's offset is not painted: the window moves the shown picture.
    Repaint paint(const engine::DrawList& list, const Letterbox& letterbox);
    // Whether `target` holds `list` as this painter last painted it there,
    // so painting it would change nothing.
    bool shows(const engine::DrawList& list, SDL_Texture* target, const Letterbox& letterbox) const;

private:
    static bool isSoftware(SDL_Renderer* renderer);
    // Whether the last frame was painted on `target` with this canvas.
    bool paintedOn(SDL_Texture* target, const SDL_Rect& canvas) const;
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
    // An image drawn at another size than its own: SDL's scaled copy may
    // sample differently when clipped, so it is only ever painted whole.
    bool scaled(const engine::DrawItem& item, const Letterbox& letterbox);
    // A text's texture and where it goes.
    std::optional<std::pair<TextTexture, SDL_Rect>> placeText(const engine::DrawItem& item, const Letterbox& letterbox);
    void paintBackground(const engine::DrawList& list, const SDL_Rect& canvas);
    // Copies the target aside as it is after the first `items` items.
    void keepSnapshot(SDL_Texture* target, std::size_t items, const SDL_Rect& canvas);
    // The list's item `index`: the list is what lies under it.
    void paintItem(const engine::DrawList& list, std::size_t index, const Letterbox& letterbox);
    // The one colour every pixel of `region` has before item `index` is
    // painted, when the earlier items leave it one colour: no item reaches it
    // (the clear colour), or the last one that does leaves one colour there
    // (colourOver). Looks at `budget` items at most.
    std::optional<SDL_Color> colourUnder(const engine::DrawList& list, std::size_t index, const SDL_Rect& region,
                                         const Letterbox& letterbox, int& budget);
    // The one colour item `index` leaves on all of `region`: a plain
    // rectangle covering it, opaque, or translucent over one colour where
    // the blend's rounding is known (SDL's software renderer; a GPU rounds
    // its own way).
    std::optional<SDL_Color> colourOver(const engine::DrawList& list, std::size_t index, const SDL_Rect& region,
                                        const Letterbox& letterbox, int& budget);
    void paintText(const engine::DrawItem& item, const Letterbox& letterbox);
    bool reachesCanvas(const SDL_Rect& dst, const engine::DrawItem& item, const Letterbox& letterbox) const;
    void fill(const SDL_Rect& dst, const engine::Color& color);
    void fill(const SDL_Rect& dst, SDL_Color color);
    SDL_Texture* solidTile(Uint8 r, Uint8 g, Uint8 b);
    // A rectangle's mask is white all over, whatever its size: on a GPU,
    // which samples a stretched texture of one colour as that colour, a
    // turned rectangle is this one texture stretched, not a mask of its own.
    SDL_Texture* white();
    // A large box, unturned, on a GPU: its corners copied and the rest
    // filled, the pixels of its whole mask's copy. Its mask is not made:
    // plates that grow would make megabytes of them every frame. False for
    // shapes without corners.
    bool paintCorners(const engine::DrawItem& item, const SDL_Rect& dst);
    static constexpr long kCornersFrom = 256 * 256;  // pixels
    // `plan` may be null: the texture is copied whole. `alpha`, the coverage
    // of a white mask, may be null too: a turned copy is then SDL's own.
    void copy(SDL_Texture* texture, const BlitPlan* plan, const SDL_Rect& dst, const engine::DrawItem& item,
              const Letterbox& letterbox, const std::vector<std::uint8_t>* alpha = nullptr);
    // A turned white mask, worked out only where the clip lets it show (or
    // kept whole, for shapes that stay put) and blended by SDL as its own
    // turned copy is; false where SDL's turn is not one TurnedMask
    // reproduces.
    bool copyTurned(const std::vector<std::uint8_t>& alpha, const SDL_Rect& dst, SDL_Point centre,
                    const engine::DrawItem& item);

    SDL_Renderer* renderer_;
    ShapeCache& shapes_;
    TextCache& texts_;
    ImageCache& images_;
    bool fast_;
    bool software_;
    SDL_Rect canvas_{};  // of the frame being painted, in output pixels

    // What the target holds, when it holds a frame this painter made.
    struct Painted {
        SDL_Texture* target = nullptr;
        int width = 0;
        int height = 0;
        SDL_Rect canvas{};
        engine::DrawList list;
        std::vector<std::optional<SDL_Rect>> bounds;  // of each item of `list`
    };
    std::optional<Painted> painted_;
    // How far back colourUnder() looks before it gives up.
    static constexpr int kLookBack = 32;
    // Opaque fills narrower than the output copy from these, by colour.
    // 16 KB each, 1 MB at most: a screen's own colours are fewer, and a fade
    // asks for new ones every frame, so a larger store would only fill up.
    static constexpr int kTileSize = 64;
    static constexpr std::size_t kMaxTiles = 64;
    struct Tile {
        TexturePtr texture;
        std::uint64_t lastUse = 0;
    };
    std::map<Uint32, Tile> tiles_;
    std::uint64_t tileUses_ = 0;
    Uint32 tileFormat_ = 0;
    TexturePtr white_;
    TexturePtr snapshot_;
    // Moved pixels pass through here: a texture cannot be copied onto itself.
    TexturePtr moving_;
    std::size_t snapshotItems_ = 0;  // 0: the snapshot holds nothing of use
    TurnedCache turnedShapes_;
    TexturePtr turned_;  // the seen part of a turned mask, reused
    int turnedW_ = 0;
    int turnedH_ = 0;
    std::vector<std::uint32_t> turnedPixels_;
};

}  // namespace sdl

#pragma once
// Rendered UI text: one white texture per string, pixel size, wrap width and
// alignment, tinted at draw time. The font file is opened once and set to
// each text's pixel size as it is rendered: a font opened per size would keep
// its own FreeType face and its own copy of the shaping tables, about half a
// megabyte each, for the few textures rendered at that size.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>

#include <SDL.h>

#include "engine/DrawList.h"
#include "sdl/CacheBudget.h"
#include "sdl/SdlPtr.h"

namespace sdl {

struct TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
};

// How the font file is read. FreeType reads each glyph in pieces of its own
// as texts need it: from a file that is a read call for each; read whole
// first, a copy of memory, for as long as the font is kept.
enum class FontReading { AsNeeded, Whole };

class TextCache {
public:
    // Without a font file every text is skipped; the reason is logged once.
    TextCache(SDL_Renderer* renderer, std::optional<std::filesystem::path> fontFile,
              FontReading reading = FontReading::AsNeeded);

    // `wrapWidth` 0 breaks lines only at '\n'. A text of more lines than
    // `boxHeight` holds is kept to it (sdl/TextFit), said once in the log;
    // 0 lets it run on. Nullopt for an empty text or when the text cannot be
    // rendered.
    std::optional<TextTexture> get(const std::string& text, int pixelSize, int wrapWidth, engine::TextAlign align,
                                   int boxHeight = 0);
    std::size_t size() const { return entries_.size(); }
    std::size_t bytes() const { return budget_.held(); }
    // How many output pixels a canvas pixel is: the budget grows with it,
    // and from kUnhintedFromScale on glyphs are drawn unhinted.
    void setScale(float scale) {
        budget_.setScale(scale);
        hinted_ = scale < kUnhintedFromScale;
    }

    // Hinting moves a glyph's edges onto whole pixels, which keeps a small
    // text sharp where pixels are large. Where a canvas pixel is two or more
    // of the screen's, as on a phone, its pixels are too small for that to
    // show, and the font's hinting program, run again at each size a text
    // asks for, was the larger part of the cost of the main menu's texts.
    static constexpr float kUnhintedFromScale = 2.f;

    // Long captions wrapped over many lines hold hundreds of kilobytes each;
    // a screen's texts take well under this.
    static constexpr std::size_t kBudgetBytes = std::size_t{3} << 20;

private:
    using Key = std::tuple<std::string, int, int, int, engine::TextAlign, bool>;  // size, width, height, ..., hinted
    struct Entry {
        TexturePtr texture;
        int width = 0;
        int height = 0;
        std::uint64_t lastUse = 0;
        std::size_t bytes = 0;
    };

    TTF_Font* font(int pixelSize);
    static TextTexture view(const Entry& entry);

    SDL_Renderer* renderer_;
    std::optional<std::filesystem::path> fontFile_;
    FontReading reading_;
    bool fontFailed_ = false;
    std::string fontBytes_;  // the whole file, read Whole; outlives font_, which reads it
    FontPtr font_;
    int fontSize_ = 0;  // the pixel size font_ is set to
    bool hinted_ = true;
    std::map<Key, Entry> entries_;
    // Texts that were said not to fit their box: once each, not once a size.
    std::set<std::string> toldUnfit_;
    CacheBudget budget_{kBudgetBytes};
};

}  // namespace sdl

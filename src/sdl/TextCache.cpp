/*
 * Turns a string into a texture through a map lookup, and goes to the font only on a miss. A miss
 * lets the budget go over the old entries, has TextFit render the text at one or more sizes
 * through a callback, uploads the surface and stores the texture under its key. All sizes share
 * one font object, so its size, hinting and alignment are set anew before each rendering. A font
 * failure is final: later misses return nothing, while texts already stored are still found.
 */
#include "sdl/TextCache.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/FileReader.h"
#include "engine/Log.h"
#include "sdl/TextFit.h"

namespace sdl {
namespace {

// A text as a log line quotes it: a caption of thousands of characters
// would bury the rest of the log.
std::string shortened(const std::string& text) {
    constexpr std::size_t kQuoted = 40;
    if (text.size() <= kQuoted) return text;
    // text[end] is the first byte left out. If a two-byte character fills bytes 39 and 40, byte 40
    // is a continuation byte, so end drops to 39 and the whole character goes.
    std::size_t end = kQuoted;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0u) == 0x80u) --end;  // whole characters
    return text.substr(0, end) + "...";
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, std::optional<std::filesystem::path> fontFile, FontReading reading)
    : renderer_(renderer), fontFile_(std::move(fontFile)), reading_(reading) {
    if (!fontFile_) {
        fontFailed_ = true;
        engine::Log::error("no UI font: texts are not drawn");
    }
}

// Opens the font on the first call and afterwards only resizes it. The pointer is the same for
// every size, so a later call changes the size under an earlier caller.
TTF_Font* TextCache::font(int pixelSize) {
    if (fontFailed_) return nullptr;
    if (!font_) {
        if (reading_ == FontReading::Whole) {
            engine::FileReader::Result read = engine::FileReader::read(*fontFile_);
            // The size is passed to SDL as an int below, so a larger file is turned into a read
            // error before the cast.
            if (read.text && read.text->size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
                read = {std::nullopt, false, "larger than any font"};
            }
            if (!read.text) {
                fontFailed_ = true;
                engine::Log::error("cannot read the UI font " + fontFile_->string() + ": " + read.error +
                                   "; texts are not drawn");
                return nullptr;
            }
            // SDL reads this memory in place, so the bytes move into the member before the font
            // opens. The 1 closes the stream with the font, not the memory.
            fontBytes_ = std::move(*read.text);
            font_.reset(TTF_OpenFontRW(SDL_RWFromConstMem(fontBytes_.data(), static_cast<int>(fontBytes_.size())), 1,
                                       pixelSize));
        } else {
            font_.reset(TTF_OpenFont(fontFile_->string().c_str(), pixelSize));
        }
        if (!font_) {
            fontFailed_ = true;
            fontBytes_.clear();
            engine::Log::error("cannot open the UI font " + fontFile_->string() + ": " + TTF_GetError() +
                               "; texts are not drawn");
            return nullptr;
        }
        engine::Log::info("UI font: " + fontFile_->string());
        fontSize_ = pixelSize;
    }
    if (pixelSize != fontSize_) {
        if (TTF_SetFontSize(font_.get(), pixelSize) != 0) {
            fontFailed_ = true;
            engine::Log::error("cannot set the UI font to " + std::to_string(pixelSize) + " pixels: " +
                               TTF_GetError() + "; texts are not drawn");
            return nullptr;
        }
        fontSize_ = pixelSize;
    }
    // Compared on each call, because setScale() can change hinted_ while the font is open.
    const int hinting = hinted_ ? TTF_HINTING_NORMAL : TTF_HINTING_NONE;
    if (TTF_GetFontHinting(font_.get()) != hinting) TTF_SetFontHinting(font_.get(), hinting);
    return font_.get();
}

// The texture is only lent: the pointer holds as long as the entry stays in entries_.
TextTexture TextCache::view(const Entry& entry) {
    return TextTexture{entry.texture.get(), entry.width, entry.height};
}

std::optional<TextTexture> TextCache::get(const std::string& text, int pixelSize, int wrapWidth,
                                          engine::TextAlign align, int boxHeight) {
    if (text.empty() || pixelSize <= 0) return std::nullopt;
    const std::uint64_t use = budget_.use();
    // Negative limits become 0 and share one entry. With hinted_ in the key, a text is rendered
    // again once the scale crosses the threshold.
    Key key{text, pixelSize, std::max(wrapWidth, 0), std::max(boxHeight, 0), align, hinted_};
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUse = use;
        return view(it->second);
    }
    // Done before the new entry goes in, so the texture returned below cannot be dropped by this
    // call.
    budget_.forgetUnused(entries_);
    budget_.trim(entries_);
    const int wrapAlign = align == engine::TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                          : align == engine::TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                              : TTF_WRAPPED_ALIGN_CENTER;
    const auto fontAt = [&](int size) {
        TTF_Font* ttf = font(size);
        if (ttf) TTF_SetFontWrappedAlign(ttf, wrapAlign);
        return ttf;
    };
    TextFit::Result fitted = TextFit::fit(fontAt, text, pixelSize, std::max(wrapWidth, 0), std::max(boxHeight, 0));
    // font() has already logged the reason. This also discards a surface left from before a later
    // size failed.
    if (fontFailed_) return std::nullopt;
    SurfacePtr surface = std::move(fitted.surface);
    if (!surface) {
        engine::Log::warn("cannot render the text \"" + shortened(text) + "\": " + fitted.error);
        return std::nullopt;
    }
    if (fitted.how != TextFit::How::Whole && toldUnfit_.insert(text).second) {
        engine::Log::warn("the text \"" + shortened(text) + "\" (" + std::to_string(text.size()) +
                          " bytes) does not fit its box of " + std::to_string(wrapWidth) + " x " +
                          std::to_string(boxHeight) + " pixels at " + std::to_string(pixelSize) + " px; " +
                          (fitted.how == TextFit::How::Shrunk ? "shown at " + std::to_string(fitted.pixelSize) + " px"
                                                              : std::string("shown cut with an ellipsis")));
    }
    TexturePtr texture(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    if (!texture) {
        engine::Log::error("cannot create a text texture: " + std::string(SDL_GetError()));
        return std::nullopt;
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    // Reached only with a texture in hand, so a failed text leaves no empty entry and is tried
    // again next time.
    Entry& entry = entries_[std::move(key)];
    // Counted at four bytes a pixel: 200 x 50 makes 40000.
    const std::size_t bytes = static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h) * 4;
    entry = Entry{std::move(texture), surface->w, surface->h, use, bytes};
    budget_.add(bytes);
    return view(entry);
}

}  // namespace sdl

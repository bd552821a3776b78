#include "sdl/TextCache.h"

#include <algorithm>

#include "engine/Log.h"

namespace sdl {

TextCache::TextCache(SDL_Renderer* renderer, std::optional<std::filesystem::path> fontFile)
    : renderer_(renderer), fontFile_(std::move(fontFile)) {
    if (!fontFile_) {
        fontFailed_ = true;
        engine::Log::error("no UI font: texts are not drawn");
    }
}

TTF_Font* TextCache::font(int pixelSize) {
    if (fontFailed_) return nullptr;
    if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second.get();
    FontPtr opened(TTF_OpenFont(fontFile_->string().c_str(), pixelSize));
    if (!opened) {
        fontFailed_ = true;
        engine::Log::error("cannot open the UI font " + fontFile_->string() + ": " + TTF_GetError() +
                           "; texts are not drawn");
        return nullptr;
    }
    if (fonts_.empty()) engine::Log::info("UI font: " + fontFile_->string());
    return fonts_.emplace(pixelSize, std::move(opened)).first->second.get();
}

std::optional<TextTexture> TextCache::get(const std::string& text, int pixelSize, int wrapWidth,
                                          engine::TextAlign align) {
    if (text.empty() || pixelSize <= 0) return std::nullopt;
    Key key{text, pixelSize, std::max(wrapWidth, 0), align};
    if (auto it = entries_.find(key); it != entries_.end()) {
        return TextTexture{it->second.texture.get(), it->second.width, it->second.height};
    }
    TTF_Font* ttf = font(pixelSize);
    if (!ttf) return std::nullopt;

    TTF_SetFontWrappedAlign(ttf, align == engine::TextAlign::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                 : align == engine::TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                     : TTF_WRAPPED_ALIGN_CENTER);
    SurfacePtr surface(TTF_RenderUTF8_Blended_Wrapped(ttf, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                      static_cast<Uint32>(std::max(wrapWidth, 0))));
    if (!surface) {
        engine::Log::warn("cannot render the text \"" + text + "\": " + TTF_GetError());
        return std::nullopt;
    }
    TexturePtr texture(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    if (!texture) {
        engine::Log::error("cannot create a text texture: " + std::string(SDL_GetError()));
        return std::nullopt;
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    if (entries_.size() >= kMaxEntries) entries_.clear();
    Entry& entry = entries_[std::move(key)];
    entry = Entry{std::move(texture), surface->w, surface->h};
    return TextTexture{entry.texture.get(), entry.width, entry.height};
}

}  // namespace sdl

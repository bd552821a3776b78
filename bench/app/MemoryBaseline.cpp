// The smallest SDL program of the game's kind, for the peak-memory
// comparison: it opens the window the game opens, loads the UI font, shows
// one frame and exits. Its peak resident size is the yardstick.
#include <cstdio>
#include <cstdlib>

#include <SDL.h>
#include <SDL_ttf.h>

#include "sdl/FontLocator.h"

int main() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "memory_baseline: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("onestroke", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 480, 800,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE) : nullptr;
    const auto fontFile = sdl::FontLocator::find(engine::Resources(ONESTROKE_ASSETS));
    TTF_Font* font = fontFile ? TTF_OpenFont(fontFile->string().c_str(), 24) : nullptr;
    if (!renderer || !font) {
        std::fprintf(stderr, "memory_baseline: no window or no font: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    TTF_CloseFont(font);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    TTF_Quit();
    SDL_Quit();
    return 0;
}

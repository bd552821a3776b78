// The smallest SDL2 web program the game is measured against: it opens the
// same 480 x 800 canvas through the same libraries and flags, and presents a
// cleared frame every animation frame.
#include <SDL.h>
#include <emscripten.h>

#include <cstdio>

namespace {

SDL_Renderer* renderer = nullptr;
bool presented = false;

void frame() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
  }
  SDL_SetRenderDrawColor(renderer, 32, 36, 48, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  if (!presented) {
    presented = true;
    std::fprintf(stderr, "[info] first frame presented\n");
  }
}

}  // namespace

int main(int, char**) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "[error] SDL_Init: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 480, 800,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "[error] no renderer: %s\n", SDL_GetError());
    return 1;
  }
  SDL_RenderSetLogicalSize(renderer, 480, 800);
  emscripten_set_main_loop(frame, 0, 1);
  return 0;
}

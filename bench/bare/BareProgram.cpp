// The yardstick of every speed and memory figure: the smallest SDL program of
// the game's kind. It opens the window the game opens, loads the UI font and,
// with --sound, opens the audio device as the game does (its rate and its
// buffer, so its mixer wakes as often as the game's) and loops the game's
// music, streamed from its file as the game streams it (a clip held decoded
// would make the yardstick megabytes heavier than it need be); then it
// presents cleared frames and nothing else.
//
//   bare_sdl [--sound FILE]          one frame, then quit (start-up, peak memory)
//   bare_sdl [--sound FILE] --serve  reads "N" lines on stdin, presents N frames,
//                                    answers with their seconds on stdout
//   bare_sdl [--sound FILE] --run    presents frames until the window closes, as a
//                                    player's loop with vsync does
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include "sdl/FontLocator.h"
#include "sdl/SdlAudio.h"

namespace {

struct Options {
    const char* music = nullptr;
    bool serve = false;
    bool run = false;
};

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--sound" && i + 1 < argc) {
            options.music = argv[++i];
        } else if (arg == "--serve") {
            options.serve = true;
        } else if (arg == "--run") {
            options.run = true;
        } else {
            std::fprintf(stderr, "bare_sdl: unknown argument %s\n", arg.c_str());
            return false;
        }
    }
    return true;
}

// One frame as the game's loop has one: the events, a cleared canvas, shown.
bool frame(SDL_Renderer* renderer, int index) {
    bool quit = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) quit = quit || event.type == SDL_QUIT;
    SDL_SetRenderDrawColor(renderer, 0, static_cast<Uint8>(index & 1), 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    return !quit;
}

int serve(SDL_Renderer* renderer) {
    char line[64];
    int index = 0;
    while (std::fgets(line, sizeof line, stdin)) {
        const int frames = std::atoi(line);
        const Uint64 start = SDL_GetPerformanceCounter();
        for (int i = 0; i < frames; ++i) frame(renderer, index++);
        const double seconds = static_cast<double>(SDL_GetPerformanceCounter() - start) /
                               static_cast<double>(SDL_GetPerformanceFrequency());
        std::printf("%.9f\n", seconds);
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) return 2;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "bare_sdl: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    Mix_Music* music = nullptr;
    if (options.music) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(sdl::SdlAudio::kFrequency, MIX_DEFAULT_FORMAT, 2,
                                                                  sdl::SdlAudio::kBufferFrames) != 0 ||
            !(music = Mix_LoadMUS(options.music)) || Mix_PlayMusic(music, -1) < 0) {
            std::fprintf(stderr, "bare_sdl: no sound: %s\n", Mix_GetError());
            return 1;
        }
    }
    SDL_Window* window = SDL_CreateWindow("bare_sdl", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 480, 800,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    // The flags the game asks for: vsync wherever there is a display.
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE | (options.run ? SDL_RENDERER_PRESENTVSYNC : 0))
               : nullptr;
    const auto fontFile = sdl::FontLocator::find(engine::Resources(ONESTROKE_ASSETS));
    TTF_Font* font = fontFile ? TTF_OpenFont(fontFile->string().c_str(), 24) : nullptr;
    if (!renderer || !font) {
        std::fprintf(stderr, "bare_sdl: no window or no font: %s\n", SDL_GetError());
        return 1;
    }
    int result = 0;
    if (options.serve) {
        result = serve(renderer);
    } else if (options.run) {
        for (int i = 0; frame(renderer, i); ++i) {
        }
    } else {
        frame(renderer, 0);
    }
    TTF_CloseFont(font);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    if (music) {
        Mix_HaltMusic();
        Mix_FreeMusic(music);
        Mix_CloseAudio();
    }
    TTF_Quit();
    SDL_Quit();
    return result;
}

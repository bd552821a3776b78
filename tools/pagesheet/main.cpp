// pagesheet: cuts the same rectangle out of several screenshots and lays the pieces out in
// rows, for pictures of many boards at once.
//
//   pagesheet OUT.png X Y WIDTH HEIGHT COLUMNS IN.png...

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string_view>
#include <vector>

namespace {

// True only for a whole number above 0 with nothing after it. "12x" returns false but still leaves
// 12 in value, so value counts only after true.
bool number(std::string_view text, int& value) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size() && value > 0;
}

int usage(const char* problem) {
    std::fprintf(stderr, "pagesheet: %s\nusage: pagesheet OUT.png X Y WIDTH HEIGHT COLUMNS IN.png...\n", problem);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Seven entries come before the pictures, the program name included, so 8 means at least one
    // picture.
    if (argc < 8) {
        return usage("too few arguments");
    }
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int columns = 0;
    // X and Y may be 0; the rest must be positive.
    if (!(std::string_view(argv[2]) == "0" || number(argv[2], x)) ||
        !(std::string_view(argv[3]) == "0" || number(argv[3], y)) || !number(argv[4], width) ||
        !number(argv[5], height) || !number(argv[6], columns)) {
        return usage("X, Y, WIDTH, HEIGHT and COLUMNS must be whole numbers");
    }
    const int count = argc - 7;
    // Rounds up so a part-filled last row gets its space: 7 pictures in 3 columns give (7 + 2) / 3
    // = 3 rows.
    const int rows = (count + columns - 1) / columns;
    // With fewer pictures than columns the sheet is only as wide as the pictures need.
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, width * std::min(columns, count), height * rows, 32,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (sheet == nullptr) {
        std::fprintf(stderr, "pagesheet: %s\n", SDL_GetError());
        return 1;
    }
    int failed = 0;
    for (int k = 0; k < count; ++k) {
        SDL_Surface* shot = IMG_Load(argv[7 + k]);
        if (shot == nullptr) {
            std::fprintf(stderr, "pagesheet: cannot read %s: %s\n", argv[7 + k], IMG_GetError());
            // One unreadable picture doesn't stop the others; its cell stays transparent and the
            // exit code becomes 1.
            failed = 1;
            continue;
        }
        SDL_Rect from{x, y, width, height};
        // The cell follows from k alone, so a skipped picture doesn't shift later ones. With 3
        // columns, k = 4 lands in column 1, row 1, counted from 0.
        SDL_Rect to{width * (k % columns), height * (k / columns), width, height};
        // Copies pixels with their alpha as they are instead of blending them into the empty
        // sheet.
        SDL_SetSurfaceBlendMode(shot, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(shot, &from, sheet, &to);
        SDL_FreeSurface(shot);
    }
    if (IMG_SavePNG(sheet, argv[1]) != 0) {
        std::fprintf(stderr, "pagesheet: cannot write %s: %s\n", argv[1], IMG_GetError());
        failed = 1;
    }
    SDL_FreeSurface(sheet);
    return failed;
}

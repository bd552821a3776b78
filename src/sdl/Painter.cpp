#include "sdl/Painter.h"

#include <cstring>

#include "sdl/GpuPainter.h"
#include "sdl/ReferencePainter.h"

namespace sdl {
namespace {

bool isSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && info.name && std::strcmp(info.name, "software") == 0;
}

}  // namespace

// SDL's software renderer blends every pixel it is given, one by one: a
// copy costs what it covers, and the plain painter's whole frame of play
// stays far inside a 60 Hz frame there. On a GPU it is the calls that cost.
std::unique_ptr<Painter> Painter::make(PainterChoice choice, SDL_Renderer* renderer, PaintSteps& steps) {
    if (choice == PainterChoice::ByRenderer) choice = isSoftware(renderer) ? PainterChoice::Reference : PainterChoice::Gpu;
    if (choice == PainterChoice::Reference) return std::make_unique<ReferencePainter>(steps);
    return std::make_unique<GpuPainter>(steps);
}

}  // namespace sdl

#include <cstdio>
#include <string>
#include <variant>
#include <vector>
// After a standard header, which tells whether the C library is glibc.
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/App.h"
#ifdef __EMSCRIPTEN__
#include "app/BrowserLoop.h"
#endif
#include "app/GameSetup.h"
#include "app/Options.h"
#include "common/GameData.h"

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Textures (shape masks, rendered paragraphs, the frame) come and go by
    // the hundred kilobytes as screens change. glibc would take them from the
    // heap once the first few were freed, and every one freed there leaves a
    // hole that smaller blocks pin: the heap grows by megabytes over a game.
    // Blocks this large go straight back to the system when freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    // The other threads (the services' worker, SDL's sound) allocate little;
    // an arena of their own would keep a megabyte of the heap aside for it.
    mallopt(M_ARENA_MAX, 1);
#endif
    // C's stdio for the few lines written here: the C++ standard streams,
    // once linked in, are set up with all their locales before main(), which
    // in the browser is hundreds of functions compiled at their first call.
    const std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = app::Options::parse(args, onestroke::GameData::totalLevel);
    if (auto* error = std::get_if<std::string>(&parsed)) {
        std::fprintf(stderr, "onestroke: %s\n", error->c_str());
        return app::App::kBadInput;
    }
    auto& options = std::get<app::Options>(parsed);
    if (options.help) {
        std::fputs(app::Options::helpText().c_str(), stdout);
        return app::App::kOk;
    }
    if (options.version) {
        std::puts("onestroke " ONESTROKE_VERSION);
        return app::App::kOk;
    }
#ifdef __EMSCRIPTEN__
    return app::BrowserLoop::run(std::move(options), app::GameSetup::forGame);
#else
    return app::App(std::move(options), app::GameSetup::forGame).run();
#endif
}

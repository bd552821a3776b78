// The cost of painting a dense frame whole, by each painter: on SDL's
// software renderer (a machine without a GPU, and every test run) and, when
// BENCH_DISPLAY names an X display, on its OpenGL renderer in a window
// there, where the swap ends each frame; and of a caption that will not fit
// its box, on the software renderer.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/Log.h"
#include "engine/Screen.h"
#include "sdl/SdlBackend.h"

namespace {

// 260 level buttons, all on one screen: a rounded plate, a star and the
// level number, as dense as the canvas allows (13 columns, 20 rows).
engine::DrawList levelButtons() {
    engine::DrawList list;
    list.clear = {0.1f, 0.12f, 0.2f, 1.f};
    constexpr int kColumns = 13, kRows = 20;
    constexpr float cellW = static_cast<float>(engine::Screen::kWidth) / kColumns;
    constexpr float cellH = static_cast<float>(engine::Screen::kHeight) / kRows;
    for (int i = 0; i < kColumns * kRows; ++i) {
        const float x = (i % kColumns) * cellW + 2.f;
        const float y = engine::Screen::kHeight - (i / kColumns + 1) * cellH + 2.f;
        engine::DrawItem plate;
        plate.kind = engine::DrawItem::Kind::Shape;
        plate.shape = engine::ShapeKind::RoundedRect;
        plate.param = 0.3f;
        plate.rect = {x, y, cellW - 4.f, cellH - 4.f};
        plate.color = {0.27f, 0.55f, 0.93f, 1.f};
        list.items.push_back(plate);
        engine::DrawItem star = plate;
        star.shape = engine::ShapeKind::Star;
        star.rect = {x + 2.f, y + 2.f, 10.f, 10.f};
        star.color = {0.98f, 0.71f, 0.2f, 1.f};
        list.items.push_back(star);
        engine::DrawItem number;
        number.kind = engine::DrawItem::Kind::Text;
        number.text = std::to_string(i + 1);
        number.fontSize = 14;
        number.rect = plate.rect;
        number.color = {1.f, 1.f, 1.f, 1.f};
        list.items.push_back(number);
    }
    return list;
}

void useSoftwareRenderer() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
}

// state.range(0): 1 OpenGL in a window, 0 the software renderer;
// state.range(1): 1 the GPU painter, 0 the reference painter.
void BM_Draw260Buttons(benchmark::State& state) {
    const bool window = state.range(0) != 0;
    const char* display = std::getenv("BENCH_DISPLAY");
    if (window && !display) {
        state.SkipWithError("no BENCH_DISPLAY to open a window on");
        return;
    }
    if (window) {
        setenv("DISPLAY", display, 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_RENDER_DRIVER", "opengl", 1);
    } else {
        useSoftwareRenderer();
    }
    engine::Log::setStderr(false);
    engine::Resources resources(std::filesystem::temp_directory_path());
    sdl::BackendOptions options;
    options.window.width = engine::Screen::kWidth;
    options.window.height = engine::Screen::kHeight;
    options.window.vsync = false;
    options.muted = true;
    options.painter = state.range(1) != 0 ? sdl::PainterChoice::Gpu : sdl::PainterChoice::Reference;
    sdl::SdlBackend backend(resources, options);
    engine::DrawList list = levelButtons();
    backend.present(list);  // fills the shape and text caches, as the first frame of a scene does
    int frame = 0;
    for (auto _ : state) {
        // A new clear colour each frame: painted whole, nothing kept from the last.
        list.clear.g = static_cast<float>(++frame % 2) * 0.01f;
        backend.present(list);
    }
    state.counters["items"] = static_cast<double>(list.items.size());
}
BENCHMARK(BM_Draw260Buttons)
    ->ArgNames({"window", "gpu_painter"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

// The game's retry button beating after a failed stroke, its caption
// state.range(0) bytes long (a bad translation): each frame the plate and
// its caption are a little larger or smaller, so the text is asked for at
// another size and width. A frame costs what the button's box shows,
// whatever the caption's length.
void BM_BeatingCaption(benchmark::State& state) {
    useSoftwareRenderer();
    engine::Log::setStderr(false);
    engine::Resources resources(std::filesystem::temp_directory_path());
    sdl::BackendOptions options;
    options.window.width = engine::Screen::kWidth;
    options.window.height = engine::Screen::kHeight;
    options.window.vsync = false;
    options.muted = true;
    sdl::SdlBackend backend(resources, options);
    std::string caption;
    while (caption.size() < static_cast<std::size_t>(state.range(0))) caption += "Retry this level ";
    caption.resize(static_cast<std::size_t>(state.range(0)));
    engine::DrawList list;
    list.clear = {0.1f, 0.12f, 0.2f, 1.f};
    engine::DrawItem plate;
    plate.kind = engine::DrawItem::Kind::Shape;
    plate.shape = engine::ShapeKind::RoundedRect;
    plate.param = 0.3f;
    plate.color = {0.86f, 0.3f, 0.3f, 1.f};
    engine::DrawItem text;
    text.kind = engine::DrawItem::Kind::Text;
    text.text = caption;
    text.color = {1.f, 1.f, 1.f, 1.f};
    list.items = {plate, text};
    int frame = 0;
    for (auto _ : state) {
        // 1.2 beats a second at 60 frames: 50 frames a beat.
        const float swell = 1.f + 0.03f * (1.f - std::cos(2.f * 3.14159265f * static_cast<float>(++frame % 50) / 50.f));
        const engine::Rect box{125.f - 100.f * swell, 120.f - 35.f * swell, 200.f * swell, 70.f * swell};
        list.items[0].rect = box;
        list.items[1].rect = box;
        list.items[1].fontSize = static_cast<int>(std::lround(24.f * swell));
        backend.present(list);
    }
}
BENCHMARK(BM_BeatingCaption)->Arg(5)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

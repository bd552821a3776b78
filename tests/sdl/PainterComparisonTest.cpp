// Every painter must paint exactly the reference painter's pixels, frame
// after frame, over any background and with any tint; and the window, shown
// only what changed where it keeps its picture, must show each frame. On
// SDL's software renderer (the desktop without a GPU), on its OpenGL
// renderer in a real X11 window (Xvfb, Mesa's llvmpipe: the desktop with a
// GPU), and on its OpenGL ES 2 renderer, the one the browser's WebGL gets;
// each GPU renderer blends and rounds its own way.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/Log.h"
#include "sdl/GpuPainter.h"
#include "sdl/ReferencePainter.h"
#include "sdl/SdlBackend.h"

namespace sdl {
namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::DrawItem;
using engine::DrawList;
using engine::ShapeKind;

DrawItem shape(ShapeKind kind, float param, engine::Rect rect, Color color, float rotation = 0.f) {
    DrawItem item;
    item.kind = DrawItem::Kind::Shape;
    item.shape = kind;
    item.param = param;
    item.rect = rect;
    item.pivot = rect.center();
    item.rotation = rotation;
    item.color = color;
    return item;
}

DrawItem text(std::string s, engine::Rect rect, int size, Color color, engine::TextAlign align) {
    DrawItem item;
    item.kind = DrawItem::Kind::Text;
    item.text = std::move(s);
    item.rect = rect;
    item.fontSize = size;
    item.color = color;
    item.align = align;
    return item;
}

// Stripes of many colours, so every blend below meets a different
// background in every few pixels.
void stripes(DrawList& list) {
    for (int i = 0; i < 480 / 6; ++i) {
        const float t = static_cast<float>(i) / 80.f;
        list.items.push_back(shape(ShapeKind::Rect, 0.f, {i * 6.f, 0.f, 6.f, 800.f},
                                   {t, 1.f - t, (i % 3) / 2.f, 1.f}));
    }
    list.items.push_back(shape(ShapeKind::Rect, 0.f, {0.f, 300.f, 480.f, 200.f}, {0.9f, 0.2f, 0.6f, 0.37f}));
}

// The items the game draws: plates, buttons, nodes and rings, stars,
// padlocks and checks, captions and paragraphs; opaque, translucent, white,
// partly off the canvas, and one turned.
DrawList scene() {
    DrawList list;
    list.clear = {0.09f, 0.11f, 0.2f, 1.f};
    stripes(list);
    // Every alpha a fill can have, each over a few stripes.
    for (int a = 1; a <= 255; ++a) {
        list.items.push_back(shape(ShapeKind::Rect, 0.f, {static_cast<float>((a % 32) * 15), 700.f - (a / 32) * 12.f, 15.f, 12.f},
                                   {0.95f, 0.6f, 0.1f, a / 255.f}));
    }
    const Color tints[] = {{0.27f, 0.55f, 0.93f, 1.f}, {1.f, 1.f, 1.f, 1.f}, {0.98f, 0.71f, 0.2f, 0.6f},
                           {1.f, 1.f, 1.f, 0.45f}, {0.f, 0.f, 0.f, 0.8f}};
    const ShapeKind kinds[] = {ShapeKind::RoundedRect, ShapeKind::Circle, ShapeKind::Ring, ShapeKind::Bar,
                               ShapeKind::Star, ShapeKind::Padlock, ShapeKind::Check};
    for (int k = 0; k < 7; ++k) {
        for (int t = 0; t < 5; ++t) {
            const float w = 30.f + 11.f * k + 7.f * t, h = 24.f + 9.f * t;
            list.items.push_back(shape(kinds[k], 0.25f + 0.1f * t, {8.f + 66.f * k, 40.f + 90.f * t, w, h}, tints[t]));
        }
    }
    list.items.push_back(shape(ShapeKind::RoundedRect, 0.45f, {110.f, 480.f, 260.f, 84.f}, tints[0]));
    list.items.push_back(shape(ShapeKind::Circle, 0.f, {-20.f, 420.f, 60.f, 60.f}, tints[2]));        // off the left edge
    list.items.push_back(shape(ShapeKind::Rect, 0.f, {440.f, 770.f, 80.f, 60.f}, tints[3]));          // off the top right
    list.items.push_back(shape(ShapeKind::Bar, 0.f, {150.f, 600.f, 200.f, 14.f}, tints[0], 33.f));    // turned
    // Items whose boxes lie off the canvas: a turned one reaches in, the
    // others are off it entirely, as the level select's other pages are.
    list.items.push_back(shape(ShapeKind::Bar, 0.f, {-130.f, 300.f, 200.f, 14.f}, tints[2], 60.f));
    list.items.push_back(shape(ShapeKind::Bar, 0.f, {-260.f, 300.f, 200.f, 14.f}, tints[2], 60.f));
    list.items.push_back(shape(ShapeKind::Star, 0.f, {8780.f, 464.f, 20.f, 20.f}, tints[0]));
    list.items.push_back(text("far away", {900.f, 100.f, 200.f, 40.f}, 20, tints[1], engine::TextAlign::Center));
    list.items.push_back(text("spills in", {470.f, 100.f, 20.f, 40.f}, 20, tints[1], engine::TextAlign::Left));
    list.items.push_back(text("Start", {110.f, 480.f, 260.f, 84.f}, 35, tints[1], engine::TextAlign::Center));
    list.items.push_back(text("onestroke", {20.f, 560.f, 440.f, 90.f}, 56, tints[2], engine::TextAlign::Center));
    list.items.push_back(text("Level 17  *  120 s\nA second line that wraps inside its box, left aligned",
                              {10.f, 200.f, 300.f, 120.f}, 18, tints[3], engine::TextAlign::Left));
    list.items.push_back(text("260", {400.f, 10.f, 70.f, 30.f}, 14, tints[4], engine::TextAlign::Right));
    return list;
}

// An X server of the test's own (Xvfb), which picks a free display and names
// it once it is ready; started the first time a test needs it, ended with
// the test program.
class XServer {
public:
    static const XServer* shared() {
        static const std::unique_ptr<XServer> server = start();
        return server.get();
    }
    ~XServer() {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    const std::string& display() const { return display_; }

private:
    static std::unique_ptr<XServer> start() {
        int ready[2];
        if (::pipe(ready) != 0) return nullptr;
        const std::string fd = std::to_string(ready[1]);
        // -noreset: a server left by its last client resets, and for that
        // moment takes no one; each backend of a test is its last client.
        std::vector<std::string> args{"Xvfb", "-displayfd", fd, "-screen", "0", "1024x1024x24", "-nolisten", "tcp", "-noreset"};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, ready[0]);
        pid_t pid = -1;
        const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(ready[1]);
        std::string number;
        char c = 0;
        while (spawned == 0 && ::read(ready[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(ready[0]);
        if (spawned != 0) return nullptr;
        auto server = std::unique_ptr<XServer>(new XServer(pid));
        if (number.empty()) return nullptr;  // it ended without a display
        server->display_ = ":" + number;
        return server;
    }
    explicit XServer(pid_t pid) : pid_(pid) {}

    pid_t pid_;
    std::string display_;
};

// Where a renderer is found: its name, and the video driver that gives it.
struct Renderer {
    const char* name;
    const char* video;  // nullptr: the suite's own (dummy)
};

class PainterComparisonTest : public ::testing::TestWithParam<Renderer> {
protected:
    void SetUp() override {
        engine::Log::setStderr(false);
        dir = fs::temp_directory_path() / ("painter_comparison_test_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        const Renderer renderer = GetParam();
        if (!renderer.video) return;
        std::optional<std::string> display;
        if (std::string_view(renderer.video) == "x11") {
            const XServer* server = XServer::shared();
            if (!server) GTEST_SKIP() << "no X server to open a window on (Xvfb; scripts/install-deps installs it)";
            display = server->display();
        }
        // The environment, not hints: SDL_Quit forgets its hints. Batched,
        // as SDL batches when it picks the driver.
        for (const char* name : {"SDL_VIDEODRIVER", "SDL_RENDER_DRIVER", "SDL_RENDER_BATCHING", "DISPLAY"}) {
            const char* value = std::getenv(name);
            saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        // The offscreen driver makes its GL contexts through EGL, with no display.
        setenv("SDL_VIDEODRIVER", renderer.video, 1);
        setenv("SDL_RENDER_DRIVER", renderer.name, 1);
        setenv("SDL_RENDER_BATCHING", "1", 1);
        if (display) setenv("DISPLAY", display->c_str(), 1);
    }
    void TearDown() override {
        for (const auto& [name, value] : saved) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
        fs::remove_all(dir);
    }

    // The pixels of each frame of `frames`, painted one after another by one
    // backend with `painter`.
    std::vector<std::vector<std::uint32_t>> draw(const std::vector<DrawList>& frames, PainterChoice painter, int width,
                                                 int height) {
        engine::Resources resources(dir);
        BackendOptions options;
        options.window.width = width;
        options.window.height = height;
        options.window.vsync = false;
        options.muted = true;
        options.painter = painter;
        SdlBackend backend(resources, options);
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(backend.window().renderer(), &info);
        if (std::string_view(GetParam().name) != (info.name ? info.name : "")) {
            ADD_FAILURE() << "painted by " << (info.name ? info.name : "?") << ", not " << GetParam().name;
            return {};
        }
        std::vector<std::vector<std::uint32_t>> shots;
        for (const DrawList& list : frames) {
            backend.present(list);
            const fs::path file = dir / "shot.png";
            EXPECT_EQ(backend.saveScreenshot(file), std::nullopt);
            SurfacePtr shot(IMG_Load(file.string().c_str()));
            EXPECT_TRUE(shot);
            if (!shot) return shots;
            shot.reset(SDL_ConvertSurfaceFormat(shot.get(), SDL_PIXELFORMAT_ARGB8888, 0));
            std::vector<std::uint32_t> pixels;
            for (int y = 0; y < shot->h; ++y) {
                const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(shot->pixels) + y * shot->pitch);
                pixels.insert(pixels.end(), row, row + shot->w);
            }
            std::vector<std::uint32_t> shown(pixels.size());
            SDL_Renderer* renderer = backend.window().renderer();
            SDL_SetRenderTarget(renderer, nullptr);
            EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shown.data(), shot->w * 4), 0)
                << SDL_GetError();
            EXPECT_TRUE(shown == pixels) << "frame " << shots.size() << ": the window does not show what was painted";
            shots.push_back(std::move(pixels));
        }
        return shots;
    }

    void expectSame(const std::vector<DrawList>& frames, int width, int height) {
        const auto reference = draw(frames, PainterChoice::Reference, width, height);
        const auto gpu = draw(frames, PainterChoice::Gpu, width, height);
        ASSERT_EQ(reference.size(), frames.size());
        ASSERT_EQ(gpu.size(), frames.size());
        for (std::size_t f = 0; f < frames.size(); ++f) {
            ASSERT_EQ(reference[f].size(), static_cast<std::size_t>(width * height));
            ASSERT_EQ(gpu[f].size(), reference[f].size());
            int differing = 0, first = -1;
            for (std::size_t i = 0; i < reference[f].size(); ++i) {
                if (reference[f][i] != gpu[f][i]) {
                    if (first < 0) first = static_cast<int>(i);
                    ++differing;
                }
            }
            const auto at = static_cast<std::size_t>(std::max(first, 0));
            EXPECT_EQ(differing, 0) << "frame " << f << ", first at " << first % width << "," << first / width
                                    << ": reference " << std::hex << reference[f][at] << ", GPU painter " << gpu[f][at];
        }
    }

    fs::path dir;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

// The painter is chosen by the renderer: the reference on SDL's software
// renderer, the GPU painter on every other.
TEST_P(PainterComparisonTest, EachRendererGetsItsOwnPainter) {
    engine::Resources resources(dir);
    BackendOptions options;
    options.window.vsync = false;
    options.muted = true;
    SdlBackend backend(resources, options);
    SDL_Renderer* renderer = backend.window().renderer();
    ShapeCache shapes(renderer);
    TextCache texts(renderer, std::nullopt);
    ImageCache images(renderer, resources);
    PaintSteps steps(renderer, shapes, texts, images);
    const auto painter = Painter::make(PainterChoice::ByRenderer, renderer, steps);
    if (std::string_view(GetParam().name) == "software") {
        EXPECT_NE(dynamic_cast<ReferencePainter*>(painter.get()), nullptr);
    } else {
        EXPECT_NE(dynamic_cast<GpuPainter*>(painter.get()), nullptr);
    }
}

TEST_P(PainterComparisonTest, DrawsTheReferencePixelsAtCanvasSize) { expectSame({scene(), scene()}, 480, 800); }

TEST_P(PainterComparisonTest, DrawsTheReferencePixelsScaledWithBars) { expectSame({scene(), scene()}, 700, 900); }

// Frames that keep some of the last frame's items and change others, as
// play does: a stroke that follows the finger, a fade over everything, a
// new colour behind it all, items that come and go.
TEST_P(PainterComparisonTest, FramesThatReuseTheLastOnesDrawTheReferencePixels) {
    const DrawList base = scene();
    std::vector<DrawList> frames{base, base};
    DrawList middle = base;
    middle.items[300].color = {0.1f, 0.9f, 0.3f, 0.7f};
    frames.push_back(middle);
    frames.push_back(middle);
    middle.items[300].rect.x += 3.f;
    frames.push_back(middle);
    DrawList earlier = middle;  // the item just before the one that moved
    earlier.items[299].color = {1.f, 0.f, 0.f, 0.5f};
    frames.push_back(earlier);
    frames.push_back(middle);
    DrawList last = middle;
    last.items.back().text = "261";
    frames.push_back(last);
    frames.push_back(middle);
    DrawList faded = middle;
    faded.items.push_back(shape(ShapeKind::Rect, 0.f, {0.f, 0.f, 480.f, 800.f}, {0.f, 0.f, 0.f, 0.4f}));
    frames.push_back(faded);
    faded.items.back().color.a = 0.6f;
    frames.push_back(faded);
    DrawList first = faded;
    first.items.front().color = {1.f, 1.f, 1.f, 1.f};
    frames.push_back(first);
    DrawList cleared = first;
    cleared.clear = {0.5f, 0.f, 0.f, 1.f};
    frames.push_back(cleared);
    DrawList shorter = cleared;
    shorter.items.resize(200);
    frames.push_back(shorter);
    frames.push_back(cleared);
    frames.push_back(base);
    expectSame(frames, 480, 800);
}

// Translucent plates as the menus lay them: on an opaque backdrop, on one
// another, on the clear colour, half on something else, under and over
// moving tiles; painted whole, scaled, and again where the tiles moved.
TEST_P(PainterComparisonTest, TranslucentPlatesDrawTheReferencePixels) {
    DrawList list;
    list.clear = {0.09f, 0.11f, 0.2f, 1.f};
    list.items.push_back(shape(ShapeKind::Rect, 0.f, {0.f, 0.f, 480.f, 500.f}, {0.1f, 0.12f, 0.22f, 1.f}));
    list.items.push_back(shape(ShapeKind::Rect, 0.f, {0.f, 100.f, 480.f, 330.f}, {1.f, 1.f, 1.f, 0.04f}));
    list.items.push_back(shape(ShapeKind::Rect, 0.f, {20.f, 120.f, 200.f, 100.f}, {0.9f, 0.4f, 0.2f, 0.5f}));
    list.items.push_back(shape(ShapeKind::Rect, 0.f, {40.f, 450.f, 200.f, 100.f}, {0.2f, 0.9f, 0.4f, 0.3f}));
    list.items.push_back(shape(ShapeKind::Rect, 0.f, {300.f, 600.f, 150.f, 80.f}, {0.7f, 0.7f, 0.1f, 0.61f}));
    list.items.push_back(text("behind", {250.f, 700.f, 200.f, 40.f}, 26, {1.f, 1.f, 1.f, 1.f}, engine::TextAlign::Center));
    list.items.push_back(shape(ShapeKind::Rect, 0.f, {240.f, 690.f, 220.f, 60.f}, {0.f, 0.f, 0.f, 0.35f}));
    for (int i = 0; i < 6; ++i) {
        list.items.push_back(shape(ShapeKind::RoundedRect, 0.3f, {10.f + 80.f * i, 250.f, 70.f, 90.f}, {0.27f, 0.55f, 0.93f, 1.f}));
    }
    list.items.push_back(shape(ShapeKind::Rect, 0.f, {0.f, 240.f, 480.f, 110.f}, {0.f, 0.f, 0.f, 0.2f}));
    list.items.push_back(shape(ShapeKind::Rect, 0.f, {-40.f, 760.f, 100.f, 100.f}, {1.f, 0.f, 0.5f, 0.7f}));  // off two edges
    std::vector<DrawList> frames{list, list};
    for (int step = 1; step <= 4; ++step) {
        DrawList moved = frames.back();
        for (std::size_t i = 7; i < 13; ++i) moved.items[i].rect.x -= 13.f;
        frames.push_back(moved);
    }
    expectSame(frames, 480, 800);
    expectSame(frames, 700, 900);
}

// Plates that grow and shrink as a panel opens, each frame a size of its
// own: opaque and translucent, over stripes and over each other, one
// reaching off the canvas, with a button and a long line on them.
TEST_P(PainterComparisonTest, GrowingPlatesDrawTheReferencePixels) {
    std::vector<DrawList> frames;
    for (int step = 0; step <= 8; ++step) {
        const float grow = static_cast<float>(step * step) * 3.5f;
        DrawList list;
        list.clear = {0.09f, 0.11f, 0.2f, 1.f};
        stripes(list);
        list.items.push_back(shape(ShapeKind::RoundedRect, 0.11f, {120.f - grow, 250.f - grow, 240.f + 2 * grow, 300.f + 2 * grow},
                                   {0.95f, 0.95f, 0.98f, 1.f}));
        list.items.push_back(shape(ShapeKind::RoundedRect, 0.08f, {150.f - grow, 280.f - grow / 2, 180.f + 2.5f * grow, 240.f + grow},
                                   {0.27f, 0.55f, 0.93f, 0.55f}));
        list.items.push_back(shape(ShapeKind::RoundedRect, 0.45f, {170.f, 300.f - grow, 146.f + grow, 58.f + grow / 3},
                                   {0.98f, 0.71f, 0.2f, 1.f}));
        list.items.push_back(shape(ShapeKind::Bar, 0.f, {20.f, 200.f + grow, 300.f + 2 * grow, 7.f + step}, {1.f, 1.f, 1.f, 0.8f}));
        list.items.push_back(shape(ShapeKind::RoundedRect, 0.3f, {300.f + grow, 600.f, 260.f, 300.f}, {0.2f, 0.8f, 0.4f, 1.f}));
        frames.push_back(list);
        frames.push_back(list);
    }
    expectSame(frames, 480, 800);
    expectSame(frames, 700, 900);
}

// Pages of level tiles over a translucent band, as the level select lays
// them, the strip `offset` pixels to the right and `lift` up, pages `first`
// to `last` switched on; `uneven` puts a second colour under part of the strip.
DrawList pages(float offset, float lift, int first, int last, bool uneven) {
    DrawList list;
    list.clear = {0.09f, 0.11f, 0.2f, 1.f};
    list.items.push_back(shape(ShapeKind::Rect, 0.f, {0.f, 0.f, 480.f, 800.f}, {0.1f, 0.12f, 0.22f, 1.f}));
    if (uneven) list.items.push_back(shape(ShapeKind::Rect, 0.f, {0.f, 0.f, 170.f, 420.f}, {0.3f, 0.1f, 0.2f, 1.f}));
    list.items.push_back(shape(ShapeKind::Rect, 0.f, {0.f, 180.f, 480.f, 420.f}, {1.f, 1.f, 1.f, 0.04f}));
    for (int page = first; page <= last; ++page) {
        for (int tile = 0; tile < 6; ++tile) {
            const int number = page * 6 + tile + 1;
            const engine::Rect box{offset + 480.f * page + 32.5f + 145.f * (tile % 3), lift + 230.f + 170.f * (tile / 3),
                                   122.f, 140.5f};
            list.items.push_back(shape(ShapeKind::RoundedRect, 0.3f, box, {0.27f, 0.55f, 0.93f, 1.f}));
            if (number > 8) {
                list.items.push_back(shape(ShapeKind::Padlock, 0.f, {box.x + 41.f, box.y + 50.f, 40.f, 46.f}, {1.f, 1.f, 1.f, 0.8f}));
            } else {
                list.items.push_back(text(std::to_string(number), box, 40, {1.f, 1.f, 1.f, 1.f}, engine::TextAlign::Center));
            }
            for (int star = 0; star < 3; ++star) {
                // The middle star a quarter pixel off the rest: some offsets
                // round it a pixel apart from its tile.
                const float x = box.x + 14.f + 33.f * star + (star == 1 ? 0.25f : 0.f);
                list.items.push_back(shape(ShapeKind::Star, 0.f, {x, box.y + 8.f, 28.f, 27.f},
                                           star < number % 4 ? Color{0.98f, 0.8f, 0.2f, 1.f} : Color{0.f, 0.f, 0.f, 0.3f}));
            }
        }
    }
    // Over the strip, and beside it.
    list.items.push_back(shape(ShapeKind::Circle, 0.f, {380.f, 390.f, 70.f, 70.f}, {0.9f, 0.3f, 0.2f, 0.6f}));
    list.items.push_back(text("Level 7", {100.f, 640.f, 280.f, 50.f}, 30, {1.f, 1.f, 1.f, 1.f}, engine::TextAlign::Center));
    return list;
}

TEST_P(PainterComparisonTest, DraggedPagesDrawTheReferencePixels) {
    for (const bool uneven : {false, true}) {
        std::vector<DrawList> frames{pages(0.f, 0.f, 0, 1, uneven), pages(0.f, 0.f, 0, 1, uneven)};
        // Whole pixels both ways, fractions, a move up and down, a page
        // switched on far away, then the first switched off once out of view.
        for (const float offset : {-4.f, -8.f, -8.5f, -9.25f, -13.f, -12.f, -3.f, -40.f})
            frames.push_back(pages(offset, 0.f, 0, 1, uneven));
        frames.push_back(pages(-40.f, 6.f, 0, 1, uneven));
        frames.push_back(pages(-44.f, 2.f, 0, 1, uneven));
        frames.push_back(pages(-48.f, 0.f, 0, 2, uneven));
        for (const float offset : {-300.f, -496.f, -500.f}) frames.push_back(pages(offset, 0.f, 0, 2, uneven));
        frames.push_back(pages(-504.f, 0.f, 1, 2, uneven));
        frames.push_back(pages(-508.f, 0.f, 1, 2, uneven));
        expectSame(frames, 480, 800);
        expectSame(frames, 700, 900);
    }
}

// Lines and pictures turned every way the board turns them: about one end
// and about the middle, thin and thick, long and short, quarter turns and
// angles a hair away from them, partly off the canvas; then turned and moved
// a little each frame over and under other items, so only parts of them are
// painted again.
TEST_P(PainterComparisonTest, TurnedShapesDrawTheReferencePixels) {
    DrawList list;
    list.clear = {0.09f, 0.11f, 0.2f, 1.f};
    stripes(list);
    const float angles[] = {0.01f, -0.3f, 1.f, 17.5f, 33.f, 44.99f, 45.f, 89.9f, 90.f, -90.f, 90.01f, 123.4f,
                            179.99f, 180.f, -135.f, 270.f, 301.7f, 359.5f};
    const ShapeKind kinds[] = {ShapeKind::Bar, ShapeKind::Rect, ShapeKind::RoundedRect, ShapeKind::Ring, ShapeKind::Star};
    for (std::size_t i = 0; i < std::size(angles); ++i) {
        const float x = 20.f + static_cast<float>(i % 6) * 80.f, y = 80.f + static_cast<float>(i / 6) * 250.f;
        const ShapeKind kind = kinds[i % std::size(kinds)];
        const float length = 40.f + 37.f * static_cast<float>(i % 5), thickness = 1.f + 4.f * static_cast<float>(i % 4);
        DrawItem line = shape(kind, 0.3f, {x, y, length, thickness}, {0.98f, 0.71f, 0.2f, i % 3 == 0 ? 0.6f : 1.f}, angles[i]);
        if (i % 2 == 0) line.pivot = {x, y + thickness / 2};  // about one end, as the stroke turns
        list.items.push_back(line);
    }
    list.items.push_back(shape(ShapeKind::Bar, 0.f, {380.f, 700.f, 300.f, 16.f}, {1.f, 1.f, 1.f, 1.f}, 200.f));  // off the right
    list.items.push_back(shape(ShapeKind::Circle, 0.f, {200.f, 380.f, 60.f, 60.f}, {0.27f, 0.55f, 0.93f, 1.f}));  // a node over them
    std::vector<DrawList> frames{list, list};
    for (int step = 1; step <= 6; ++step) {
        DrawList turned = frames.back();
        for (std::size_t i = 81; i < 81 + std::size(angles); i += 2) {
            DrawItem& line = turned.items[i];
            line.rotation += 7.3f * static_cast<float>(step);
            line.rect.w += 5.f;
            line.rect.x += 1.f;
            line.pivot.x += 1.f;
        }
        frames.push_back(turned);
    }
    expectSame(frames, 480, 800);
    expectSame(frames, 700, 900);
}

// Play changes a few items a frame, anywhere in the list: a line that
// follows the finger under the nodes, a node that lights up, a clock's
// text, items that come and go. Each frame the GPU painter paints only where
// they were and are; each must still be the reference's whole frame.
DrawList changed(DrawList list, std::mt19937& random) {
    auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    auto unit = [&] { return std::uniform_real_distribution<float>(0.f, 1.f)(random); };
    const int changes = pick(0, 4);
    for (int c = 0; c < changes && !list.items.empty(); ++c) {
        const auto at = static_cast<std::size_t>(pick(0, static_cast<int>(list.items.size()) - 1));
        DrawItem& item = list.items[at];
        switch (pick(0, 6)) {
            case 0:
                item.rect.x += static_cast<float>(pick(-9, 9));
                item.rect.y += static_cast<float>(pick(-9, 9));
                item.pivot = item.rect.center();
                break;
            case 1: item.color = {unit(), unit(), unit(), pick(0, 3) == 0 ? unit() : 1.f}; break;
            case 2:
                item.rotation += static_cast<float>(pick(-40, 40));
                item.pivot = {item.rect.x, item.rect.y + item.rect.h / 2};  // turned about one end, as a line is
                break;
            case 3: item.rect.w = std::max(2.f, item.rect.w + static_cast<float>(pick(-12, 12))); break;
            case 4:
                if (item.kind == DrawItem::Kind::Text) item.text = std::to_string(pick(0, 999)) + " s";
                else item.color.a = 0.f;
                break;
            case 5: list.items.erase(list.items.begin() + static_cast<std::ptrdiff_t>(at)); break;
            case 6: {
                const float x = static_cast<float>(pick(-30, 470)), y = static_cast<float>(pick(-30, 790));
                DrawItem added = pick(0, 2) == 0
                                     ? text(std::to_string(pick(1, 260)), {x, y, 60.f, 30.f}, pick(12, 30), {1.f, 1.f, 1.f, 1.f},
                                            engine::TextAlign::Center)
                                     : shape(static_cast<ShapeKind>(pick(0, 7)), 0.3f, {x, y, static_cast<float>(pick(4, 120)), static_cast<float>(pick(4, 40))},
                                             {unit(), unit(), unit(), pick(0, 1) ? 1.f : unit()}, pick(0, 2) == 0 ? static_cast<float>(pick(-180, 180)) : 0.f);
                list.items.insert(list.items.begin() + static_cast<std::ptrdiff_t>(at), added);
                break;
            }
        }
    }
    return list;
}

std::vector<DrawList> play(unsigned seed, int count) {
    std::mt19937 random(seed);
    std::vector<DrawList> frames{scene()};
    while (static_cast<int>(frames.size()) < count) frames.push_back(changed(frames.back(), random));
    return frames;
}

TEST_P(PainterComparisonTest, PartialRepaintsOfRandomChangesDrawTheReferencePixels) {
    expectSame(play(18, 60), 480, 800);
    expectSame(play(7, 30), 700, 900);
}

std::string nameOf(const ::testing::TestParamInfo<Renderer>& info) { return info.param.name; }

// The system's GL drivers leave allocations behind when SDL unloads them,
// which the leak checker would lay at our door: under it, software only.
#if defined(__SANITIZE_ADDRESS__)
#define ONESTROKE_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ONESTROKE_LEAK_CHECKED 1
#endif
#endif
#ifdef ONESTROKE_LEAK_CHECKED
INSTANTIATE_TEST_SUITE_P(Renderers, PainterComparisonTest, ::testing::Values(Renderer{"software", nullptr}), nameOf);
#else
INSTANTIATE_TEST_SUITE_P(Renderers, PainterComparisonTest,
                         ::testing::Values(Renderer{"software", nullptr}, Renderer{"opengl", "x11"},
                                           Renderer{"opengles2", "offscreen"}),
                         nameOf);
#endif

}  // namespace
}  // namespace sdl

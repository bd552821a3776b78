// The real backend under SDL's dummy drivers: what it paints is read back
// through a screenshot, exactly as scripts see it.
#include "sdl/SdlBackend.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "engine/Log.h"

namespace sdl {
namespace {

namespace fs = std::filesystem;
using engine::DrawItem;
using engine::DrawList;
using engine::ShapeKind;

struct Rgb {
    int r, g, b;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

std::ostream& operator<<(std::ostream& os, const Rgb& c) { return os << "rgb(" << c.r << "," << c.g << "," << c.b << ")"; }

// A mono 16-bit WAV of a tone, a tenth of a second unless told.
void writeWav(const fs::path& file, std::uint32_t samples = 4410) {
    const std::uint32_t rate = 44100;
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.06))));
}

class SdlBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("sdl_backend_test_" + std::to_string(::getpid()));
        fs::create_directories(dir / "assets" / "sound");
        fs::create_directories(dir / "assets" / "images");
        writeWav(dir / "assets" / "sound" / "beep.wav");
        resources = std::make_unique<engine::Resources>(dir / "assets");
    }
    void TearDown() override {
        backend.reset();
        fs::remove_all(dir);
    }

    void open(int width, int height, bool muted = true, bool pauseWhenAway = false) {
        BackendOptions options;
        options.pauseWhenAway = pauseWhenAway;
        options.window.width = width;
        options.window.height = height;
        options.muted = muted;
        backend = std::make_unique<SdlBackend>(*resources, options);
    }

    // Presents `list`, saves the screenshot and loads it back.
    void shoot(const DrawList& list) {
        backend->present(list);
        const fs::path file = dir / "shot.png";
        ASSERT_EQ(backend->saveScreenshot(file), std::nullopt);
        shot.reset(IMG_Load(file.string().c_str()));
        ASSERT_TRUE(shot);
        shot.reset(SDL_ConvertSurfaceFormat(shot.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    }

    // Pixel (x, y) of the screenshot, top-left origin.
    Rgb pixel(int x, int y) const {
        const auto* row = static_cast<const std::uint8_t*>(shot->pixels) + y * shot->pitch;
        const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
        return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
    }

    static DrawItem shape(ShapeKind kind, engine::Rect rect, engine::Color color) {
        DrawItem item;
        item.kind = DrawItem::Kind::Shape;
        item.shape = kind;
        item.rect = rect;
        item.pivot = rect.center();
        item.color = color;
        return item;
    }

    fs::path dir;
    std::unique_ptr<engine::Resources> resources;
    std::unique_ptr<SdlBackend> backend;
    SurfacePtr shot;
};

TEST_F(SdlBackendTest, ScreenshotShowsShapesTintedAtTheirCanvasPlace) {
    open(480, 800);
    DrawList list;
    list.clear = {0.f, 0.f, 1.f, 1.f};
    // Canvas y is up: this box sits at the bottom left of the screen.
    list.items.push_back(shape(ShapeKind::Rect, {0.f, 0.f, 100.f, 100.f}, {1.f, 0.f, 0.f, 1.f}));
    list.items.push_back(shape(ShapeKind::Circle, {200.f, 500.f, 80.f, 80.f}, {0.f, 1.f, 0.f, 1.f}));
    list.items.push_back(shape(ShapeKind::Rect, {300.f, 100.f, 100.f, 100.f}, {1.f, 1.f, 1.f, 0.5f}));
    shoot(list);
    ASSERT_EQ(shot->w, 480);
    ASSERT_EQ(shot->h, 800);
    EXPECT_EQ(pixel(50, 750), (Rgb{255, 0, 0}));
    EXPECT_EQ(pixel(240, 260), (Rgb{0, 255, 0}));   // circle centre: y 540 up is 260 down
    EXPECT_EQ(pixel(202, 222), (Rgb{0, 0, 255}));   // circle's box corner stays clear
    EXPECT_EQ(pixel(350, 650), (Rgb{128, 128, 255}));  // half-transparent white over blue
}

TEST_F(SdlBackendTest, LetterboxBarsAreBlackAndNothingSpillsIntoThem) {
    open(680, 800);  // 100-pixel bars left and right
    DrawList list;
    list.clear = {1.f, 1.f, 1.f, 1.f};
    list.items.push_back(shape(ShapeKind::Rect, {-50.f, 0.f, 100.f, 800.f}, {1.f, 0.f, 0.f, 1.f}));
    shoot(list);
    ASSERT_EQ(shot->w, 680);
    EXPECT_EQ(pixel(50, 400), (Rgb{0, 0, 0}));
    EXPECT_EQ(pixel(120, 400), (Rgb{255, 0, 0}));
    EXPECT_EQ(pixel(400, 400), (Rgb{255, 255, 255}));
}

TEST_F(SdlBackendTest, RotationTurnsAboutThePivotCounterClockwise) {
    open(480, 800);
    DrawList list;
    list.clear = {0.f, 0.f, 0.f, 1.f};
    // A bar from the pivot to the right; a quarter turn counter-clockwise
    // points it up (canvas y up, screen y down).
    DrawItem bar = shape(ShapeKind::Rect, {240.f, 390.f, 100.f, 20.f}, {1.f, 1.f, 1.f, 1.f});
    bar.pivot = {240.f, 400.f};
    bar.rotation = 90.f;
    list.items.push_back(bar);
    shoot(list);
    EXPECT_EQ(pixel(240, 330), (Rgb{255, 255, 255}));  // above the pivot
    EXPECT_EQ(pixel(290, 400), (Rgb{0, 0, 0}));        // where the unrotated bar was
}

// A shaken frame is the still frame moved by whole pixels inside the canvas,
// the strip it leaves in the clear colour, the bars where they were; it is
// shown (and read back) as such, and the frame after the shake is the still
// one again.
TEST_F(SdlBackendTest, ShakenFramesShowTheStillFrameMovedInsideTheBars) {
    struct Case {
        int width, height;
        engine::Vec2 offset;  // canvas pixels, y up
        int dx, dy;           // what the window shows: output pixels, y down
    };
    for (const Case c : {Case{680, 800, {3.f, -1.2f}, 3, 1}, Case{480, 1000, {-5.f, 2.f}, -5, -2},
                         Case{960, 1600, {2.6f, 0.f}, 5, 0}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        backend.reset();  // one SDL at a time
        open(c.width, c.height);
        DrawList list;
        list.clear = {0.f, 0.f, 1.f, 1.f};
        for (int i = 0; i < 12; ++i) {
            const float f = static_cast<float>(i);
            list.items.push_back(shape(i % 2 ? ShapeKind::Circle : ShapeKind::Rect, {f * 40.f, f * 66.f, 50.f, 90.f},
                                       {f / 12.f, 1.f - f / 12.f, 0.5f, 1.f}));
        }
        list.items.push_back(shape(ShapeKind::Rect, {0.f, 0.f, 480.f, 800.f}, {1.f, 1.f, 1.f, 0.2f}));
        shoot(list);
        const SurfacePtr still(SDL_DuplicateSurface(shot.get()));
        const auto stillPixel = [&](int x, int y) {
            const auto* row = static_cast<const std::uint8_t*>(still->pixels) + y * still->pitch;
            const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
            return Rgb{static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
        };
        DrawList shaken = list;
        shaken.offset = c.offset;
        shoot(shaken);
        EXPECT_TRUE(backend->presentedLastFrame());
        const Letterbox box(c.width, c.height);
        const PixelRect canvas = box.viewport();
        int wrong = 0;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const bool inCanvas = x >= canvas.x && x < canvas.x + canvas.w && y >= canvas.y && y < canvas.y + canvas.h;
                const int fromX = x - c.dx, fromY = y - c.dy;
                const bool fromCanvas = fromX >= canvas.x && fromX < canvas.x + canvas.w && fromY >= canvas.y &&
                                        fromY < canvas.y + canvas.h;
                const Rgb expected = !inCanvas ? stillPixel(x, y) : fromCanvas ? stillPixel(fromX, fromY) : Rgb{0, 0, 255};
                if (pixel(x, y) != expected && wrong++ == 0) {
                    ADD_FAILURE() << "at " << x << "," << y << ": " << pixel(x, y) << ", not " << expected;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
        shoot(shaken);
        EXPECT_FALSE(backend->presentedLastFrame()) << "nothing moved since";
        shoot(list);
        EXPECT_TRUE(backend->presentedLastFrame());
        EXPECT_EQ(std::memcmp(shot->pixels, still->pixels, static_cast<std::size_t>(still->pitch) * still->h), 0);
    }
}

TEST_F(SdlBackendTest, TextIsDrawnInsideItsBoxInItsColour) {
    open(480, 800);
    DrawList list;
    list.clear = {0.f, 0.f, 0.f, 1.f};
    DrawItem text;
    text.kind = DrawItem::Kind::Text;
    text.text = "HELLO";
    text.fontSize = 40;
    text.rect = {0.f, 600.f, 240.f, 100.f};
    text.align = engine::TextAlign::Left;
    text.valign = engine::TextVAlign::Top;
    text.color = {1.f, 0.f, 0.f, 1.f};
    list.items.push_back(text);
    shoot(list);
    int red = 0, elsewhere = 0;
    for (int y = 0; y < 800; ++y) {
        for (int x = 0; x < 480; ++x) {
            const Rgb c = pixel(x, y);
            if (c == Rgb{0, 0, 0}) continue;
            const bool inBox = x < 240 && y >= 100 && y < 200;
            if (inBox && c.g == 0 && c.b == 0) ++red; else ++elsewhere;
        }
    }
    EXPECT_GT(red, 100);
    EXPECT_EQ(elsewhere, 0);
}

TEST_F(SdlBackendTest, ImagesAreLoadedFromPngAndTinted) {
    SurfacePtr white(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_FillRect(white.get(), nullptr, 0xFFFFFFFFu);
    ASSERT_EQ(IMG_SavePNG(white.get(), (dir / "assets" / "images" / "white.png").string().c_str()), 0);
    std::ofstream(dir / "assets" / "images" / "broken.png") << "not a png";
    open(480, 800);
    DrawList list;
    list.clear = {0.f, 0.f, 0.f, 1.f};
    for (const char* name : {"images/white", "images/broken", "images/missing"}) {
        DrawItem image;
        image.kind = DrawItem::Kind::Texture;
        image.texture = name;
        image.rect = {0.f, 0.f, 480.f, 400.f};
        image.color = {0.f, 1.f, 1.f, 1.f};
        list.items.push_back(image);
    }
    engine::Log::Capture log;
    shoot(list);
    EXPECT_EQ(pixel(240, 600), (Rgb{0, 255, 255}));
    EXPECT_TRUE(log.contains("broken.png"));
    EXPECT_TRUE(log.contains("images/missing"));
}

TEST_F(SdlBackendTest, ClipsLoadOncePerPathAndMissingOnesAreSilent) {
    open(480, 800, false);  // the dummy driver's device: the mixer, silently
    ASSERT_TRUE(backend->audio().deviceOpen());
    const engine::ClipId beep = backend->loadClip("sound/beep");
    EXPECT_GE(beep, 0);
    EXPECT_EQ(backend->loadClip("sound/beep"), beep);
    EXPECT_GE(backend->audio().channels(), 48);

    engine::Log::Capture log;
    EXPECT_EQ(backend->loadClip("sound/none"), -1);
    EXPECT_TRUE(log.contains("sound/none"));
    EXPECT_EQ(backend->play(-1, false, 1.f), -1);

    const engine::VoiceId a = backend->play(beep, true, 1.f);
    const engine::VoiceId b = backend->play(beep, false, 1.f);
    ASSERT_GT(a, 0);
    EXPECT_NE(a, b);
    EXPECT_TRUE(backend->isPlaying(a));
    backend->stop(a);
    EXPECT_FALSE(backend->isPlaying(a));
    // Stopping a voice that is gone does not touch the one now on its channel.
    const engine::VoiceId c = backend->play(beep, true, 1.f);
    backend->stop(a);
    EXPECT_TRUE(backend->isPlaying(c));
}

// The mixer's thread wakes once a buffer while the device is open, music or
// not: a short buffer is what an idle game spends most on, a long one makes a
// tap's click trail the tap. What the device hands the mixer is read from the
// mixer's own callback, since the driver may grant another size than asked.
TEST_F(SdlBackendTest, TheMixerWakesAboutTwentyTimesASecondAndAClickWaitsUnderFiftyMs) {
    open(480, 800, false);
    ASSERT_TRUE(backend->audio().deviceOpen());
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
    static SDL_atomic_t bytes;
    SDL_AtomicSet(&bytes, 0);
    Mix_SetPostMix([](void*, Uint8*, int len) { SDL_AtomicSet(&bytes, len); }, nullptr);
    // The dummy driver mixes in real time: the first buffer comes within its
    // own length; a generous bound only catches a device that never mixes.
    for (int waited = 0; SDL_AtomicGet(&bytes) == 0 && waited < 5000; waited += 5) SDL_Delay(5);
    Mix_SetPostMix(nullptr, nullptr);
    const int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    ASSERT_GT(SDL_AtomicGet(&bytes), 0) << "the mixer never ran";
    const double milliseconds = 1000.0 * SDL_AtomicGet(&bytes) / frameBytes / frequency;
    EXPECT_GE(milliseconds, 40.0) << "wakes " << 1000.0 / milliseconds << " times a second";
    EXPECT_LE(milliseconds, 50.0);
}

TEST_F(SdlBackendTest, HeldVoicesWaitAndGoOnWhenLetGo) {
    open(480, 800, false, true);
    ASSERT_TRUE(backend->audio().deviceOpen());
    const engine::ClipId beep = backend->loadClip("sound/beep");
    const engine::VoiceId music = backend->play(beep, true, 1.f);
    backend->setAudioPaused(true);
    EXPECT_EQ(Mix_Paused(-1), 1);
    const engine::VoiceId late = backend->play(beep, true, 1.f);  // started while held: it waits too
    EXPECT_EQ(Mix_Paused(-1), 2);
    EXPECT_TRUE(backend->isPlaying(music));
    // The window going away and coming back while the game still holds its
    // sounds (an ad still up) does not let them go on.
    SDL_Event hidden{};
    hidden.type = SDL_WINDOWEVENT;
    hidden.window.event = SDL_WINDOWEVENT_HIDDEN;
    ASSERT_EQ(SDL_PushEvent(&hidden), 1);
    SDL_Event shown = hidden;
    shown.window.event = SDL_WINDOWEVENT_SHOWN;
    ASSERT_EQ(SDL_PushEvent(&shown), 1);
    EXPECT_FALSE(backend->paused());
    EXPECT_EQ(Mix_Paused(-1), 2);
    backend->setAudioPaused(false);
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_TRUE(backend->isPlaying(music));
    EXPECT_TRUE(backend->isPlaying(late));
}

TEST_F(SdlBackendTest, LongClipsPlayFromTheirFilesOneAtATimeUnderTheEffects) {
    writeWav(dir / "assets" / "sound" / "long.wav", 44100 * 30);
    writeWav(dir / "assets" / "sound" / "other.wav", 44100 * 20);
    open(480, 800, false, true);
    ASSERT_TRUE(backend->audio().deviceOpen());
    const engine::ClipId longClip = backend->loadClip("sound/long");
    const engine::ClipId otherClip = backend->loadClip("sound/other");
    const engine::ClipId beep = backend->loadClip("sound/beep");
    ASSERT_GE(longClip, 0);
    ASSERT_GE(otherClip, 0);

    const engine::VoiceId music = backend->play(longClip, true, 0.5f);
    const engine::VoiceId effect = backend->play(beep, false, 1.f);
    EXPECT_TRUE(backend->isPlaying(music));
    EXPECT_TRUE(backend->isPlaying(effect));
    backend->stop(effect);
    EXPECT_TRUE(backend->isPlaying(music));
    SDL_Event away{};  // out of sight, the music holds too
    away.type = SDL_WINDOWEVENT;
    away.window.event = SDL_WINDOWEVENT_HIDDEN;
    ASSERT_EQ(SDL_PushEvent(&away), 1);
    EXPECT_EQ(Mix_PausedMusic(), 1);
    away.window.event = SDL_WINDOWEVENT_SHOWN;
    ASSERT_EQ(SDL_PushEvent(&away), 1);
    EXPECT_EQ(Mix_PausedMusic(), 0);

    const engine::VoiceId next = backend->play(otherClip, false, 1.f);
    EXPECT_NE(next, music);
    EXPECT_TRUE(backend->isPlaying(next));
    EXPECT_FALSE(backend->isPlaying(music));  // it took over the one stream
    backend->stop(music);  // a voice that is gone stops nothing
    EXPECT_TRUE(backend->isPlaying(next));
    backend->stop(next);
    EXPECT_FALSE(backend->isPlaying(next));
}

// The browser's sounds are Ogg Vorbis, whose length only the decoder knows:
// the long one must still play from its file, the short ones be decoded.
TEST_F(SdlBackendTest, CompressedClipsAreStreamedWhenLongAndDecodedWhenShort) {
    if (std::system("command -v oggenc >/dev/null 2>&1") != 0) GTEST_SKIP() << "no oggenc (vorbis-tools)";
    const fs::path sound = dir / "assets" / "sound";
    for (const auto& [name, samples] : {std::pair{"long", 44100u * 30}, std::pair{"short", 4410u}}) {
        writeWav(dir / (std::string(name) + ".wav"), samples);
        const std::string encode = "oggenc --quiet '" + (dir / (std::string(name) + ".wav")).string() + "' -o '" +
                                   (sound / (std::string(name) + ".ogg")).string() + "'";
        ASSERT_EQ(std::system(encode.c_str()), 0) << encode;
    }
    writeWav(sound / "other.wav", 44100 * 20);
    open(480, 800, false);
    ASSERT_TRUE(backend->audio().deviceOpen());
    const engine::ClipId longClip = backend->loadClip("sound/long");
    const engine::ClipId shortClip = backend->loadClip("sound/short");
    ASSERT_GE(longClip, 0);
    ASSERT_GE(shortClip, 0);

    const engine::VoiceId music = backend->play(longClip, true, 1.f);
    EXPECT_EQ(Mix_PlayingMusic(), 1);  // the one stream plays it
    const engine::VoiceId effect = backend->play(shortClip, false, 1.f);
    EXPECT_TRUE(backend->isPlaying(effect));
    EXPECT_TRUE(backend->isPlaying(music));  // an effect takes nothing over
    const engine::VoiceId next = backend->play(backend->loadClip("sound/other"), false, 1.f);
    EXPECT_TRUE(backend->isPlaying(next));
    EXPECT_FALSE(backend->isPlaying(music));  // the next long clip took the stream over
}

// The tab going into the background: every sound holds where it is, and the
// clock the engine reads stands still until the tab is back.
TEST_F(SdlBackendTest, AwayTheSoundsHoldAndTheClockStandsStill) {
    open(480, 800, false, true);
    ASSERT_TRUE(backend->audio().deviceOpen());
    const engine::ClipId beep = backend->loadClip("sound/beep");
    const engine::VoiceId music = backend->play(beep, true, 1.f);
    backend->play(beep, true, 1.f);
    ASSERT_FALSE(backend->paused());
    EXPECT_EQ(Mix_Paused(-1), 0);

    SDL_Event hidden{};
    hidden.type = SDL_WINDOWEVENT;
    hidden.window.event = SDL_WINDOWEVENT_HIDDEN;
    ASSERT_EQ(SDL_PushEvent(&hidden), 1);
    EXPECT_TRUE(backend->paused());
    EXPECT_EQ(Mix_Paused(-1), 2);
    const double before = backend->wallSeconds();
    SDL_Delay(60);
    EXPECT_NEAR(backend->wallSeconds(), before, 0.005);

    SDL_Event shown = hidden;
    shown.window.event = SDL_WINDOWEVENT_SHOWN;
    ASSERT_EQ(SDL_PushEvent(&shown), 1);
    EXPECT_FALSE(backend->paused());
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_TRUE(backend->isPlaying(music));
    SDL_Delay(20);
    EXPECT_GT(backend->wallSeconds(), before + 0.015);
}

TEST_F(SdlBackendTest, MutedRunsOpenNoDeviceYetVoicesPlayTheirClipsLength) {
    writeWav(dir / "assets" / "sound" / "long.wav", 44100 * 30);
    writeWav(dir / "assets" / "sound" / "empty.wav", 0);
    open(480, 800, true);
    EXPECT_FALSE(backend->audio().deviceOpen());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);

    const engine::ClipId longClip = backend->loadClip("sound/long");
    const engine::ClipId emptyClip = backend->loadClip("sound/empty");
    ASSERT_GE(longClip, 0);
    ASSERT_GE(emptyClip, 0);
    EXPECT_EQ(backend->loadClip("sound/none"), -1);

    const engine::VoiceId music = backend->play(longClip, true, 1.f);
    const engine::VoiceId once = backend->play(longClip, false, 1.f);
    const engine::VoiceId over = backend->play(emptyClip, false, 1.f);
    EXPECT_TRUE(backend->isPlaying(music));
    EXPECT_TRUE(backend->isPlaying(once));
    EXPECT_FALSE(backend->isPlaying(over));  // a clip of no length is over at once
    backend->stop(once);
    EXPECT_FALSE(backend->isPlaying(once));
    EXPECT_TRUE(backend->isPlaying(music));
    EXPECT_NE(backend->play(emptyClip, true, 1.f), music);  // ids are never reused
}

TEST_F(SdlBackendTest, LinksAreLoggedAndNeverOpenedWithoutADisplay) {
    open(480, 800);
    engine::Log::Capture log;
    backend->openUrl("https://example.org/page");
    EXPECT_TRUE(log.contains("https://example.org/page"));
}

}  // namespace
}  // namespace sdl

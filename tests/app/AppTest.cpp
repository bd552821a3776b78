// The program's run in steps, as the browser's frame loop drives it: one
// frame a step (autoplay's too), none while the window is away, how long the
// host may leave it alone, and an end the host sees.
#include "app/App.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Time.h"

namespace app {
namespace {

namespace fs = std::filesystem;

struct Seen {
    std::vector<float> deltas;  // one a frame
    bool quit = false;
};

class FrameNoter final : public engine::Component {
public:
    void update() override {
        seen->deltas.push_back(time().unscaledDeltaTime());
        // Something that moves by itself wants every frame (0); an idle
        // game wants none until input comes or what it waits for is due.
        if (std::isfinite(within)) engine().wakeWithin(within);
        if (seen->quit) engine().requestQuit();
    }
    Seen* seen = nullptr;
    double within = 0.0;
};

constexpr double kIdle = std::numeric_limits<double>::infinity();

void sendWindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = fs::temp_directory_path() / ("onestroke-app-" + std::to_string(::getpid()));
        fs::remove_all(data);
        options.assetsDir = ONESTROKE_ASSETS;
        options.dataDir = data;
        options.mute = true;
    }
    void TearDown() override { fs::remove_all(data); }

    // `within`: when the scene wants its next frame, as it tells the engine.
    App::GameFactory oneScene(double within = 0.0) {
        return [this, within](const platform::Settings&, const fs::path&) {
            GameSetup setup;
            setup.install = [this, within](engine::Engine& e) {
                e.scenes().registerScene("Only", [this, within](engine::Engine& scene) {
                    auto& noter = scene.createObject("noter").addComponent<FrameNoter>();
                    noter.seen = &seen;
                    noter.within = within;
                });
            };
            setup.firstScene = "Only";
            return setup;
        };
    }

    fs::path data;
    Options options;
    Seen seen;
};

TEST_F(AppTest, EachStepIsOneFrameAndAWindowOutOfSightRunsNoneAndLosesNoTime) {
    App app(options, oneScene());
    ASSERT_EQ(app.start(), std::nullopt);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(app.step());
        EXPECT_EQ(app.restSeconds(), 0.0) << "something moves: every frame counts";
    }
    EXPECT_EQ(seen.deltas.size(), 3u);

    engine::Log::Capture log;
    sendWindowEvent(SDL_WINDOWEVENT_HIDDEN);
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(app.step()) << "a paused game goes on";
        SDL_Delay(40);
    }
    EXPECT_EQ(seen.deltas.size(), 3u) << "no frame while out of sight";
    EXPECT_TRUE(std::isinf(app.restSeconds())) << "only the window's return ends the pause";
    sendWindowEvent(SDL_WINDOWEVENT_SHOWN);
    ASSERT_TRUE(app.step());
    ASSERT_EQ(seen.deltas.size(), 4u);
    EXPECT_LT(seen.deltas.back(), 0.1f) << "the time away does not count";
    EXPECT_TRUE(log.contains("paused"));
    EXPECT_TRUE(log.contains("resumed"));

    seen.quit = true;
    EXPECT_FALSE(app.step()) << "the game asked to quit";
    EXPECT_EQ(app.finish(), App::kOk);
    EXPECT_TRUE(log.contains("[info] bye"));
}

// A desktop window behind another is still watched; only the browser's page
// pauses without the focus.
TEST_F(AppTest, ADesktopWindowWithoutFocusPlaysOn) {
    App app(options, oneScene());
    ASSERT_EQ(app.start(), std::nullopt);
    ASSERT_TRUE(app.step());
    sendWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    ASSERT_TRUE(app.step());
    EXPECT_EQ(seen.deltas.size(), 2u);
    EXPECT_EQ(app.finish(), App::kOk);
}

// A step of an idle game runs no frame until input comes, however long that
// takes, and says so, so the page's loop can stop meanwhile.
TEST_F(AppTest, AnIdleGamesStepsRunNoFrameUntilInput) {
    App app(options, oneScene(kIdle));
    ASSERT_EQ(app.start(), std::nullopt);
    ASSERT_TRUE(app.step());
    ASSERT_EQ(seen.deltas.size(), 1u);
    EXPECT_TRUE(std::isinf(app.restSeconds())) << "nothing is due: only input ends the rest";
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(app.step());
        SDL_Delay(70);
    }
    EXPECT_EQ(seen.deltas.size(), 1u) << "frames ran while nothing could change";

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 10;
    motion.motion.y = 10;
    ASSERT_EQ(SDL_PushEvent(&motion), 1) << SDL_GetError();
    EXPECT_EQ(app.restSeconds(), 0.0) << "input ends the rest";
    ASSERT_TRUE(app.step());
    ASSERT_EQ(seen.deltas.size(), 2u) << "input waits for a frame";
    EXPECT_GT(seen.deltas.back(), 0.3f) << "the rest counts whole, past the longest stall";

    // Away during a rest, the time away still does not count.
    sendWindowEvent(SDL_WINDOWEVENT_HIDDEN);
    ASSERT_TRUE(app.step());
    SDL_Delay(400);
    sendWindowEvent(SDL_WINDOWEVENT_SHOWN);
    ASSERT_TRUE(app.step());
    ASSERT_EQ(seen.deltas.size(), 3u);
    EXPECT_LT(seen.deltas.back(), 0.1f) << "the time away counted";
    EXPECT_EQ(app.finish(), App::kOk);
}

// A rest until the game's next timed event may be longer than the longest
// stall: it is waited out without a frame, and the frame after it advances
// the game by all of it, so game time keeps the wall clock's pace.
TEST_F(AppTest, ATimedRestIsWaitedOutAndCountedWhole) {
    constexpr double kDue = 0.6;
    App app(options, oneScene(kDue));
    ASSERT_EQ(app.start(), std::nullopt);
    ASSERT_TRUE(app.step());
    const double rest = app.restSeconds();
    EXPECT_GT(rest, engine::Time::kMaxDelta);
    EXPECT_LE(rest, kDue);
    SDL_Delay(static_cast<Uint32>(rest * 1000) / 2);
    ASSERT_TRUE(app.step());
    EXPECT_EQ(seen.deltas.size(), 1u) << "a frame before the rest was over";
    EXPECT_GT(app.restSeconds(), 0.0);
    EXPECT_LE(app.restSeconds(), rest / 2 + 0.01) << "the rest counts down";

    SDL_Delay(static_cast<Uint32>(rest * 1000) / 2 + 20);
    EXPECT_EQ(app.restSeconds(), 0.0) << "the rest is over";
    ASSERT_TRUE(app.step());
    ASSERT_EQ(seen.deltas.size(), 2u);
    EXPECT_GE(seen.deltas.back(), rest);
    EXPECT_LT(seen.deltas.back(), kDue + 0.15) << "game time ran ahead of the wall clock";
    EXPECT_EQ(app.finish(), App::kOk);
}

// The real game as a player's window runs it: the main menu left alone
// rests until input, with no wake at all; level 1's clock wakes it once a
// second, and the frame after each rest advances the game by all of it.
class RealGame : public AppTest {
protected:
    App::GameFactory game() {
        return [this](const platform::Settings& settings, const fs::path& dataDir) {
            GameSetup setup = GameSetup::forGame(settings, dataDir);
            device = setup.device;
            setup.install = [this, install = setup.install](engine::Engine& e) {
                engine = &e;
                install(e);
            };
            return setup;
        };
    }
    // Steps about as the player's loop does (a few ms apart, a little at a
    // time through rests) until `settled` holds after a frame; false if it
    // does not within a minute (a hang: a loaded machine running the
    // sanitizers' build takes a few seconds).
    bool runUntil(App& app, const std::function<bool()>& settled) {
        const Uint64 until = SDL_GetTicks64() + 60000;
        while (SDL_GetTicks64() < until) {
            const long frame = engine ? engine->time().frameCount() : 0;
            lastStepAt = SDL_GetPerformanceCounter();
            if (!app.step()) return false;
            if (engine && engine->time().frameCount() != frame && settled()) return true;
            SDL_Delay(5);
        }
        return false;
    }
    // Whether only input can wake the game now: it rests with nothing timed,
    // and no answer of the phone's services is on its way. Such an answer
    // wakes the game whenever it lands, and a loaded machine may bring it
    // after the game has gone to rest.
    bool restsUntilInput(App& app) {
        if (!std::isinf(app.restSeconds())) return false;
        device->waitIdle();
        return engine::MainThread::pending() == 0 && std::isinf(app.restSeconds());
    }
    // Seconds on the wall clock since the last step of runUntil began.
    static double secondsSince(Uint64 counter) {
        return static_cast<double>(SDL_GetPerformanceCounter() - counter) / static_cast<double>(SDL_GetPerformanceFrequency());
    }
    Uint64 lastStepAt = 0;
    engine::Engine* engine = nullptr;
    std::shared_ptr<platform::LocalDevice> device;
};

TEST_F(RealGame, TheMainMenuRestsUntilInput) {
    App app(options, game());
    ASSERT_EQ(app.start(), std::nullopt);
    ASSERT_TRUE(runUntil(app, [&] { return engine->scenes().currentScene() == "MainMenu" && restsUntilInput(app); }))
        << "the main menu never rested until input";
    const long frames = engine->time().frameCount();
    for (int i = 0; i < 4; ++i) {
        SDL_Delay(100);
        ASSERT_TRUE(app.step());
    }
    EXPECT_EQ(engine->time().frameCount(), frames) << "the resting main menu woke";
    EXPECT_EQ(app.finish(), App::kOk);
}

TEST_F(RealGame, ALevelRestsUntilItsClocksNextSecondAndCountsTheRestWhole) {
    options.playLevel = 1;
    App app(options, game());
    ASSERT_EQ(app.start(), std::nullopt);
    ASSERT_TRUE(runUntil(app, [&] {
        return engine->scenes().currentScene() == "Game" && app.restSeconds() > engine::Time::kMaxDelta;
    })) << "the level never rested past the longest stall";
    const double rest = app.restSeconds();
    EXPECT_LE(rest, 1.0) << "the clock shows every second";
    const long frames = engine->time().frameCount();
    const double before = engine->time().unscaledTime();
    SDL_Delay(static_cast<Uint32>(std::ceil(rest * 1000)) + 2);
    ASSERT_TRUE(app.step());
    // From before the frame that began the rest: however long a loaded
    // machine oversleeps, the game may fall behind that, never run ahead.
    const double wall = secondsSince(lastStepAt);
    ASSERT_EQ(engine->time().frameCount(), frames + 1) << "one frame ends the rest";
    EXPECT_GE(engine->time().unscaledTime() - before, rest);
    EXPECT_LE(engine->time().unscaledTime() - before, wall) << "game time ran ahead of the wall clock";
    EXPECT_EQ(app.finish(), App::kOk);
}

// Autoplay on the real game: each step is one frame of its run, so a host
// that owns the loop (the page) draws and takes input between them, and the
// run ends with its exit code as a whole desktop run does.
TEST_F(AppTest, AutoplayRunsOneFrameAStepAndEndsWithItsExitCode) {
    options.autoplayLevels = 2;
    App app(options, GameSetup::forGame);
    engine::Log::Capture log;
    ASSERT_EQ(app.start(), std::nullopt);
    long long steps = 0;
    long long rested = 0;
    while (app.step()) {
        ++steps;
        if (app.restSeconds() != 0.0) ++rested;
    }
    EXPECT_EQ(rested, 0) << "a driven run never rests";
    EXPECT_EQ(app.finish(), App::kOk);

    const auto lines = log.lines();
    const auto summary = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("autoplay: 2 of 2 levels won in ") != std::string::npos;
    });
    ASSERT_NE(summary, lines.end()) << ::testing::PrintToString(lines);
    EXPECT_NE(summary->find(" won in " + std::to_string(steps) + " frames"), std::string::npos)
        << *summary << " after " << steps << " steps";
    EXPECT_GT(steps, 100) << "two levels through the menus take many frames";
    EXPECT_TRUE(log.contains("autoplay: level 2 won"));
}

}  // namespace
}  // namespace app

// The program's run in steps, as the browser's frame loop drives it: one
// frame a step (autoplay's too), none while the window is away, how long the
// host may leave it alone, and an end the host sees.
#include "app/App.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Log.h"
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
        // Something that moves by itself wants every frame; an idle game
        // wants none until input comes or its rest is over.
        if (moving) engine().wakeWithin(0.0);
        if (seen->quit) engine().requestQuit();
    }
    Seen* seen = nullptr;
    bool moving = true;
};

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

    App::GameFactory oneScene(bool moving = true) {
        return [this, moving](const platform::Settings&, const fs::path&) {
            GameSetup setup;
            setup.install = [this, moving](engine::Engine& e) {
                e.scenes().registerScene("Only", [this, moving](engine::Engine& scene) {
                    auto& noter = scene.createObject("noter").addComponent<FrameNoter>();
                    noter.seen = &seen;
                    noter.moving = moving;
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

// A step of an idle game runs no frame until input comes or the longest
// rest is over, and says how long that is, so the page's loop can stop
// meanwhile.
TEST_F(AppTest, AnIdleGamesStepsRunNoFrameUntilInputOrTheRestIsOver) {
    App app(options, oneScene(false));
    ASSERT_EQ(app.start(), std::nullopt);
    ASSERT_TRUE(app.step());
    ASSERT_EQ(seen.deltas.size(), 1u);
    const double rest = app.restSeconds();
    EXPECT_GT(rest, FramePacer::kFrameBudget);
    EXPECT_LE(rest, engine::Time::kMaxDelta);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(app.step());
    EXPECT_EQ(seen.deltas.size(), 1u) << "frames ran while nothing could change";
    EXPECT_GT(app.restSeconds(), 0.0);
    EXPECT_LE(app.restSeconds(), rest) << "the rest counts down";

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 10;
    motion.motion.y = 10;
    ASSERT_EQ(SDL_PushEvent(&motion), 1) << SDL_GetError();
    EXPECT_EQ(app.restSeconds(), 0.0) << "input ends the rest";
    ASSERT_TRUE(app.step());
    EXPECT_EQ(seen.deltas.size(), 2u) << "input waits for a frame";

    SDL_Delay(static_cast<Uint32>(engine::Time::kMaxDelta * 1000) + 20);
    EXPECT_EQ(app.restSeconds(), 0.0) << "the rest is over";
    ASSERT_TRUE(app.step());
    EXPECT_EQ(seen.deltas.size(), 3u) << "the clock goes on after the longest rest";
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

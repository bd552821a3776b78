// When the engine next needs a frame if no input comes: at once while
// anything moves or waits for the next frame, at a routine's timed wait,
// within what a component asked for, and never when only input can change
// what shows. The player's loop sleeps on it; a wrong answer freezes the game
// or keeps it spinning.
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Preferences.h"
#include "engine/Routine.h"
#include "engine/Tweens.h"

namespace engine::test {
namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();

struct Sleeper : Component {
    Routine nap(double seconds) { co_await waitSeconds(seconds); }
    Routine realNap(double seconds) { co_await waitSecondsRealtime(seconds); }
    Routine everyFrame() {
        for (;;) co_await nextFrame();
    }
    Routine everyFrameEnd() {
        for (;;) co_await waitEndOfFrame();
    }
    Routine whenReady() {
        co_await waitUntil([this] { return ready; });
        resumedIn = time().frameCount();
    }
    void update() override {
        if (wantWithin) engine().wakeWithin(*wantWithin);
    }
    std::optional<double> wantWithin;
    bool ready = false;
    long resumedIn = 0;
};

class WakeTest : public EngineFixture {
public:
    using EngineFixture::engine;
    using EngineFixture::frames;
    using EngineFixture::inject;
    Sleeper& sleeper() {
        if (!sleeper_) sleeper_ = &engine.createObject("sleeper").addComponent<Sleeper>();
        return *sleeper_;
    }
    Sleeper* sleeper_ = nullptr;
};

TEST_F(WakeTest, AnIdleSceneNeedsNoFrameUntilInput) {
    sleeper();
    frames(2);
    EXPECT_EQ(engine.nextWakeSeconds(), kNever);
    // End-of-frame waits run with whatever frame comes next; they ask for none.
    sleeper().startRoutine("ends", sleeper().everyFrameEnd());
    frames(2);
    EXPECT_EQ(engine.nextWakeSeconds(), kNever);
}

TEST_F(WakeTest, TimedWaitsWakeWhenTheyAreDueScaledByTheTimeScale) {
    const Time& clock = engine.time();
    sleeper().startRoutine("nap", sleeper().nap(1.0));
    const double napEnds = clock.time() + 1.0;
    frames(1);
    EXPECT_NEAR(engine.nextWakeSeconds(), napEnds - clock.time(), 1e-9);
    frames(30);
    EXPECT_NEAR(engine.nextWakeSeconds(), napEnds - clock.time(), 1e-9);
    engine.time().setTimeScale(0.5f);  // half speed: twice the real time
    EXPECT_NEAR(engine.nextWakeSeconds(), 2 * (napEnds - clock.time()), 1e-9);
    engine.time().setTimeScale(0.f);  // paused: never by itself
    EXPECT_EQ(engine.nextWakeSeconds(), kNever);
    engine.time().setTimeScale(1.f);
    sleeper().startRoutine("real", sleeper().realNap(0.25));
    const double realEnds = clock.realtimeSinceStartup() + 0.25;
    frames(1);
    EXPECT_NEAR(engine.nextWakeSeconds(), realEnds - clock.realtimeSinceStartup(), 1e-9);  // the earlier of both
    frames(15);
    EXPECT_NEAR(engine.nextWakeSeconds(), napEnds - clock.time(), 1e-9);
    frames(30);
    EXPECT_EQ(engine.nextWakeSeconds(), kNever);  // both done
}

struct AtOnce {
    const char* what;
    void (*make)(WakeTest&);
};

class WakeAtOnce : public WakeTest, public ::testing::WithParamInterface<AtOnce> {};

TEST_P(WakeAtOnce, WantsTheNextFrameAtOnce) {
    sleeper();
    frames(1);
    GetParam().make(*this);
    EXPECT_EQ(engine.nextWakeSeconds(), 0.0) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Wake, WakeAtOnce,
    ::testing::Values(
        AtOnce{"a routine's next frame",
               [](WakeTest& t) {
                   t.sleeper().startRoutine("frames", t.sleeper().everyFrame());
                   t.frames(1);
               }},
        AtOnce{"a running tween",
               [](WakeTest& t) {
                   t.sleeper().tweens().value(t.sleeper().sceneObject(), 0.f, 1.f, TweenSettings(2.f, Clock::Scaled), [](float) {});
                   t.frames(1);
               }},
        AtOnce{"a queued callback", [](WakeTest&) { MainThread::post([] {}); }},
        AtOnce{"a scene on its way",
               [](WakeTest& t) {
                   t.engine.scenes().registerScene("elsewhere", [](Engine&) {});
                   t.engine.scenes().loadScene("elsewhere");
               }},
        AtOnce{"queued input", [](WakeTest& t) { t.inject(InputEvent::Type::MouseMove, {5.f, 5.f}); }},
        AtOnce{"a finger on the screen",
               [](WakeTest& t) {
                   t.inject(InputEvent::Type::TouchDown, {10.f, 10.f});
                   t.frames(2);
               }},
        AtOnce{"a condition that holds",
               [](WakeTest& t) {
                   t.sleeper().startRoutine("ready", t.sleeper().whenReady());
                   t.frames(1);
                   t.sleeper().ready = true;  // as a late update or a tween's end may set it
               }},
        AtOnce{"a component that asks",
               [](WakeTest& t) {
                   t.sleeper().wantWithin = 0.0;
                   t.frames(1);
               }}),
    [](const ::testing::TestParamInfo<AtOnce>& info) {
        std::string name;
        for (const char* c = info.param.what; *c; ++c) {
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        }
        return name;
    });

TEST_F(WakeTest, AComponentsRequestHoldsForTheFrameItWasMadeIn) {
    sleeper().wantWithin = 0.4;
    frames(1);
    EXPECT_NEAR(engine.nextWakeSeconds(), 0.4, 1e-9);
    sleeper().wantWithin.reset();
    frames(1);
    EXPECT_EQ(engine.nextWakeSeconds(), kNever);
}

// Only a frame can make a condition true: while it does not hold it asks
// for no frame, and it resumes in the routine pass of the first frame it
// holds in.
TEST_F(WakeTest, AConditionThatDoesNotHoldAsksForNoFrame) {
    sleeper().startRoutine("ready", sleeper().whenReady());
    frames(3);
    EXPECT_EQ(engine.nextWakeSeconds(), kNever);
    EXPECT_EQ(sleeper().resumedIn, 0);
    sleeper().ready = true;
    frames(1);
    EXPECT_EQ(sleeper().resumedIn, engine.time().frameCount());
    EXPECT_FALSE(sleeper().isRoutineRunning("ready"));
}

// A resting engine may sleep until input; a save that failed must still be
// tried again when its wait is over, not only when the player comes back.
TEST_F(WakeTest, AFailedSaveWakesTheEngineForItsNextTry) {
    const auto blocker = std::filesystem::temp_directory_path() / ("onestroke-wake-" + std::to_string(::getpid()));
    std::filesystem::remove_all(blocker);
    std::ofstream(blocker) << "a file where the data folder should be";
    Preferences stored(blocker / "prefs.json");
    Engine withFile(backend, stored, resources);
    withFile.time().setFixedStep(kStep);
    withFile.runFrame();
    EXPECT_EQ(withFile.nextWakeSeconds(), kNever);

    Log::Capture log;
    stored.setInt("levelPassed", 3);
    withFile.runFrame();
    ASSERT_TRUE(stored.dirty());
    EXPECT_NEAR(withFile.nextWakeSeconds(), 1.0, 1e-9) << "the first retry comes a second later";
    std::filesystem::remove(blocker);
    withFile.time().setFixedStep(withFile.nextWakeSeconds());
    withFile.runFrame();
    EXPECT_FALSE(stored.dirty());
    EXPECT_EQ(Preferences(blocker / "prefs.json").getInt("levelPassed"), 3);
    EXPECT_EQ(withFile.nextWakeSeconds(), kNever);
    std::filesystem::remove_all(blocker);
}

TEST_F(WakeTest, APostFromAnotherThreadWakesTheBackend) {
    const int before = backend.wakes();
    MainThread::post([] {});
    EXPECT_EQ(backend.wakes(), before + 1);
    MainThread::drain();
}

}  // namespace
}  // namespace engine::test

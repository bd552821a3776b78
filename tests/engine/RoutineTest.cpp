/*
 * Checks when coroutine routines resume and what ends them. Waiter supplies the routines and
 * records progress in its fields; a test starts one under a name, steps the engine with frames()
 * and compares frame numbers, tick counts or the order of log entries. The names matter: starting,
 * stopping and asking whether a routine runs all go by them.
 */
#include <gmock/gmock.h>

#include "EngineFixture.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/Routines.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

struct Waiter : Component {
    Routine waitScaled(double seconds) {
        co_await waitSeconds(seconds);
        resumedAt = time().frameCount();
    }
    Routine waitReal(double seconds) {
        co_await waitSecondsRealtime(seconds);
        resumedAt = time().frameCount();
    }
    // A clock that restarts itself by name, one tick a second.
    Routine tick() {
        // Starts its successor under its own name while still running, as its last act. The third
        // tick starts nothing, so the chain ends by itself.
        co_await waitSeconds(1.0);
        ++ticks;
        if (ticks < 3) {
            startRoutine("tick", tick());
        }
    }
    Routine endOfFrame(std::vector<std::string>* log) {
        log->push_back("started");
        co_await waitEndOfFrame();
        log->push_back("end of frame " + std::to_string(time().frameCount()));
        co_await nextFrame();
        log->push_back("next frame " + std::to_string(time().frameCount()));
    }
    // Never finishes on its own, so when ticks stops growing, something from outside has ended the
    // routine.
    Routine forever() {
        for (;;) {
            co_await nextFrame();
            ++ticks;
        }
    }
    void lateUpdate() override {
        // Null unless a test sets it, so other tests run without logging. In endOfFrame the
        // parameter of the same name hides this field.
        if (log) {
            log->push_back("lateUpdate " + std::to_string(time().frameCount()));
        }
    }

    // Frame in which the wait ended; -1 means it hasn't.
    long resumedAt = -1;
    int ticks = 0;
    std::vector<std::string>* log = nullptr;
};

class RoutineTest : public EngineFixture {
protected:
    Waiter& waiter() {
        // Created on first use and then shared, so a test can set up the engine's clock before the
        // component exists.
        if (!waiter_) {
            waiter_ = &engine.createObject("waiter").addComponent<Waiter>();
        }
        return *waiter_;
    }
    Waiter* waiter_ = nullptr;
};

// A wait of one second, started in frame 0, on either clock, with the time scale.
struct ClockCase {
    const char* name;
    bool realtime;
    float timeScale;
    long resumedAt;  // -1: never within the frames run
};

class RoutineClockTest : public RoutineTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(RoutineClockTest, WaitsOnItsOwnClock) {
    const ClockCase c = GetParam();
    engine.time().setTimeScale(c.timeScale);
    Waiter& w = waiter();
    w.startRoutine("wait", c.realtime ? w.waitReal(1.0) : w.waitScaled(1.0));
    // At 60 frames a second this is two real seconds. With scale 0.5 a scaled second takes 1 / 0.5
    // = 2 real ones, so that case resumes in frame 120, the last one run; with scale 2 it is frame
    // 30. At scale 0 the scaled clock stands still and only the realtime wait ends.
    frames(120);
    EXPECT_EQ(w.resumedAt, c.resumedAt);
}

INSTANTIATE_TEST_SUITE_P(Clocks, RoutineClockTest,
                         ::testing::Values(ClockCase{"ScaledAtOne", false, 1.f, 60},
                                           ClockCase{"ScaledAtZero", false, 0.f, -1},
                                           ClockCase{"ScaledAtHalf", false, 0.5f, 120},
                                           ClockCase{"ScaledAtTwo", false, 2.f, 30},
                                           ClockCase{"RealAtOne", true, 1.f, 60},
                                           ClockCase{"RealAtZero", true, 0.f, 60}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, ARoutineRestartingItselfByNameRunsOneAtATime) {
    Waiter& w = waiter();
    w.startRoutine("tick", w.tick());
    EXPECT_TRUE(w.isRoutineRunning("tick"));
    frames(60);
    EXPECT_EQ(w.ticks, 1);
    // The first routine has ended and its successor is waiting, so one is registered, not two.
    EXPECT_EQ(engine.routines().count(), 1u);
    // Ticks two and three fall at frames 120 and 180, so 60 + 120 frames just reach the third.
    frames(120);
    EXPECT_EQ(w.ticks, 3);
    EXPECT_FALSE(w.isRoutineRunning("tick"));
}

TEST_F(RoutineTest, EndOfFrameResumesAfterLateUpdateAndNextFrameInTheNextFrame) {
    std::vector<std::string> log;
    Waiter& w = waiter();
    w.log = &log;
    // One frame before the start puts "lateUpdate 1" ahead of "started", which fixes where in the
    // log the routine begins.
    frames(1);
    w.startRoutine("eof", w.endOfFrame(&log));
    frames(2);
    // Frame 3 shows that nextFrame resumes before that frame's lateUpdate, while the end of frame
    // 2 comes after it.
    EXPECT_THAT(log, ElementsAre("lateUpdate 1", "started", "lateUpdate 2", "end of frame 2", "next frame 3",
                                 "lateUpdate 3"));
}

TEST_F(RoutineTest, StoppingByNameEndsOnlyThatName) {
    Waiter& w = waiter();
    w.startRoutine("loop", w.forever());
    // A wait of 100 seconds can't end within the six frames run, so "other" is still there unless
    // stopping "loop" took it along.
    w.startRoutine("other", w.waitScaled(100.0));
    frames(3);
    w.stopRoutine("loop");
    frames(3);
    EXPECT_EQ(w.ticks, 3);
    EXPECT_FALSE(w.isRoutineRunning("loop"));
    EXPECT_TRUE(w.isRoutineRunning("other"));
    w.stopAllRoutines();
    EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(RoutineTest, RoutinesDieWithTheirComponentAndStopWhenTheObjectGoesInactive) {
    Waiter& w = waiter();
    w.startRoutine("loop", w.forever());
    frames(2);
    // Switching off and on again with no frame between still ends the routine: ticks stays at the
    // 2 reached before. Reactivating does not bring it back.
    w.sceneObject().setActive(false);
    w.sceneObject().setActive(true);
    frames(2);
    EXPECT_EQ(w.ticks, 2);

    w.startRoutine("loop", w.forever());
    engine.destroyImmediate(w.sceneObject());
    frames(2);
    EXPECT_EQ(engine.routines().count(), 0u);
}

// Unlike an inactive object, a disabled component goes on resuming its routines: two frames give
// two ticks.
TEST_F(RoutineTest, ADisabledComponentKeepsItsRoutines) {
    Waiter& w = waiter();
    w.startRoutine("loop", w.forever());
    w.setEnabled(false);
    frames(2);
    EXPECT_EQ(w.ticks, 2);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
    Waiter& w = waiter();
    w.sceneObject().setActive(false);
    Log::Capture capture;
    // The refusal is only logged; nothing is thrown, and the name doesn't count as running.
    w.startRoutine("loop", w.forever());
    EXPECT_FALSE(w.isRoutineRunning("loop"));
    EXPECT_TRUE(capture.contains("routine loop not started"));
}

}  // namespace
}  // namespace engine::test

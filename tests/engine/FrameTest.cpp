#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>

#include "EngineFixture.h"
#include "engine/MainThread.h"
#include "engine/Routine.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

// Writes one line per step of the frame it can see.
struct Stepper : Component {
    void start() override {
        log->push_back("start");
        startRoutine("frame", frameRoutine());
        startRoutine("end", endRoutine());
        tweens().value(sceneObject(), 0.f, 1.f, TweenSettings(10.f, Clock::Scaled),
                       [this](float) { log->push_back("tween"); });
    }
    void update() override { log->push_back("update"); }
    void lateUpdate() override { log->push_back("lateUpdate"); }
    Routine frameRoutine() {
        for (;;) {
            co_await nextFrame();
            log->push_back("routine");
        }
    }
    Routine endRoutine() {
        for (;;) {
            co_await waitEndOfFrame();
            log->push_back("endOfFrame");
        }
    }
    std::vector<std::string>* log = nullptr;
};

class FrameTest : public EngineFixture {};

TEST_F(FrameTest, StepsRunInTheWrittenOrder) {
    std::vector<std::string> log;
    engine.scenes().registerScene("Game", [&](Engine& e) {
        log.push_back("load");
        e.createObject("stepper").addComponent<Stepper>().log = &log;
    });
    engine.scenes().loadScene("Game");
    frames(1);
    log.clear();
    MainThread::post([&] { log.push_back("posted"); });
    frames(1);
    EXPECT_THAT(log, ElementsAre("posted", "update", "routine", "tween", "lateUpdate", "endOfFrame"));
    EXPECT_EQ(backend.presentCount(), 2);
}

TEST_F(FrameTest, AFixedStepAdvancesEveryClockByExactlyTheStep) {
    engine.time().setTimeScale(0.5f);
    frames(3);
    const Time& t = engine.time();
    EXPECT_EQ(t.frameCount(), 3);
    EXPECT_FLOAT_EQ(t.unscaledDeltaTime(), static_cast<float>(kStep));
    EXPECT_FLOAT_EQ(t.deltaTime(), static_cast<float>(kStep * 0.5));
    EXPECT_DOUBLE_EQ(t.realtimeSinceStartup(), 3 * kStep);
    EXPECT_DOUBLE_EQ(t.time(), 1.5 * kStep);
}

TEST_F(FrameTest, WithoutAFixedStepTheWallClockDrivesTimeAndALongStallIsCapped) {
    engine.time().setFixedStep(std::nullopt);
    backend.advanceWall(100.0);
    frames(1);
    EXPECT_EQ(engine.time().deltaTime(), 0.f);
    backend.advanceWall(0.02);
    frames(1);
    EXPECT_NEAR(engine.time().deltaTime(), 0.02f, 1e-6f);
    backend.advanceWall(3.0);
    frames(1);
    EXPECT_FLOAT_EQ(engine.time().deltaTime(), static_cast<float>(Time::kMaxDelta));
    EXPECT_NEAR(engine.time().realtimeSinceStartup(), 3.02, 1e-9);
}

TEST_F(FrameTest, ChangedPreferencesAreWrittenWhenTheFrameEnds) {
    const auto dir = std::filesystem::temp_directory_path() / ("onestroke-frame-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "prefs.json";
    {
        Preferences stored(file);
        Engine withFile(backend, stored, resources);
        withFile.time().setFixedStep(kStep);
        stored.setInt("levelPassed", 4);
        EXPECT_FALSE(std::filesystem::exists(file));
        withFile.runFrame();
        EXPECT_FALSE(stored.dirty());
    }
    EXPECT_EQ(Preferences(file).getInt("levelPassed"), 4);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine::test

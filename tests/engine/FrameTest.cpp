/*
 * Drives the engine frame by frame on a test backend and checks what a frame does and in which
 * order: posted calls, updates, routines, tweens, late steps, time, input, scene changes and the
 * saving of preferences. Small components write down what they see or finish, and the tests
 * compare those notes with the expected ones. Time moves by a fixed step unless a test turns that
 * off; then the backend's wall clock, moved by hand, sets the step.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <utility>

#include <gmock/gmock.h>

#include "EngineFixture.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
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
        // Ten seconds is far longer than the test runs, so the tween is still going in the frame
        // that is checked.
        tweens().value(sceneObject(), 0.f, 1.f, TweenSettings(10.f, Clock::Scaled),
                       [this](float) { log->push_back("tween"); });
    }
    void update() override { log->push_back("update"); }
    void lateUpdate() override { log->push_back("lateUpdate"); }
    Routine frameRoutine() {
        for (;;) {
            // Waits before it writes, so starting the routine adds no line of its own; the first
            // one comes when a later step resumes it.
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
    // Must be set before the first hook runs, as the hooks use it unchecked; the scene's loader
    // sets it right after adding the component.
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
    // The first frame's lines, the load and the start among them, are dropped so that one ordinary
    // frame is left to compare.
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
    // Scaled time grows by half a step a frame: 3 x 0.5 = 1.5 steps, while real time above has the
    // full 3.
    EXPECT_DOUBLE_EQ(t.time(), 1.5 * kStep);
}

// As a phone pauses an app under its own screens: scaled time and every
// sound hold, real time and frames go on, the time scale waits for later.
TEST_F(FrameTest, APausedAppHoldsScaledTimeAndItsSounds) {
    engine.time().setTimeScale(0.5f);
    frames(2);
    engine.setPaused(true);
    EXPECT_TRUE(backend.audioPaused());
    frames(3);
    const Time& t = engine.time();
    EXPECT_EQ(t.deltaTime(), 0.f);
    // Two frames at half speed made one step of scaled time, and the three paused frames added
    // nothing. Real time counts all five.
    EXPECT_DOUBLE_EQ(t.time(), kStep);
    EXPECT_DOUBLE_EQ(t.realtimeSinceStartup(), 5 * kStep);
    EXPECT_EQ(t.timeScale(), 0.5f);
    engine.setPaused(false);
    EXPECT_FALSE(backend.audioPaused());
    frames(2);
    // The scale of 0.5 still holds after the pause, so two more frames add one step: 1 + 1 = 2.
    // `t` is a reference and shows the current values.
    EXPECT_DOUBLE_EQ(t.time(), 2 * kStep);
}

class KeyReader final : public Component {
public:
    std::vector<std::string> seen;

protected:
    void update() override {
        // Runs in update, so it sees the keys that are left once the input filter has had its
        // turn.
        for (const std::string& key : input().keysDown()) seen.push_back(key);
    }
};

TEST_F(FrameTest, TheInputFilterTakesKeysBeforeAnyComponentSeesThem) {
    auto& reader = engine.createObject("reader").addComponent<KeyReader>();
    std::vector<std::string> taken;
    bool filtering = true;
    engine.setInputFilter([&](Input& input) {
        // While filtering is off `taken` is left alone and the keys stay in the input, so the
        // second Escape must reach the reader.
        if (filtering) taken = input.takeKeys();
    });
    key("Escape");
    key("1");
    frames(1);
    EXPECT_EQ(taken, (std::vector<std::string>{"Escape", "1"}));
    EXPECT_TRUE(reader.seen.empty());
    filtering = false;
    key("Escape");
    frames(1);
    EXPECT_EQ(reader.seen, std::vector<std::string>{"Escape"});
}

TEST_F(FrameTest, WithoutAFixedStepTheWallClockDrivesTimeAndALongStallIsCapped) {
    engine.time().setFixedStep(std::nullopt);
    backend.advanceWall(100.0);
    frames(1);
    // The first frame has no earlier one to measure from, so the 100 seconds already on the clock
    // do not count as a step.
    EXPECT_EQ(engine.time().deltaTime(), 0.f);
    backend.advanceWall(0.02);
    frames(1);
    EXPECT_NEAR(engine.time().deltaTime(), 0.02f, 1e-6f);
    backend.advanceWall(3.0);
    frames(1);
    EXPECT_FLOAT_EQ(engine.time().deltaTime(), static_cast<float>(Time::kMaxDelta));
    // Real time is the sum of the steps taken, 0 + 0.02 + the cap, not the wall clock's 103.02:
    // what the cap cuts off is lost to it too.
    EXPECT_NEAR(engine.time().realtimeSinceStartup(), 0.02 + Time::kMaxDelta, 1e-9);
}

struct RestCase {
    const char* name;
    double restFor;  // from the last frame's start; infinity: until input
    double away;     // wall seconds until the next frame
    double step;     // what it advances the game by
};

class RestStep : public FrameTest, public ::testing::WithParamInterface<RestCase> {};

// A rest the loop chose is no stall: the frame after it advances the game by
// all of it, however long, and only a lateness past its planned end counts
// as a stall.
TEST_P(RestStep, TheFrameAfterARestStepsOverIt) {
    const RestCase& c = GetParam();
    engine.time().setFixedStep(std::nullopt);
    frames(1);
    backend.advanceWall(0.01);
    // The clock is already 0.01 past the last frame's start. Taking that off makes restFor count
    // from the frame itself, and the shorter advance below makes the whole gap exactly `away`.
    engine.time().restUntil(backend.wallSeconds() - 0.01 + c.restFor);
    backend.advanceWall(c.away - 0.01);
    frames(1);
    EXPECT_NEAR(engine.time().unscaledDeltaTime(), c.step, 1e-5);
    // The next frame is on its own again.
    backend.advanceWall(3.0);
    // The rest covers one frame only: the same kind of gap without a new restUntil is a stall
    // again and is capped.
    frames(1);
    EXPECT_FLOAT_EQ(engine.time().unscaledDeltaTime(), static_cast<float>(Time::kMaxDelta));
}

// In LateByAStall the rest was planned for 2 seconds and the frame came after 9: the planned 2
// count in full, and the 7 beyond them only up to the cap. With no planned end, all 600 seconds
// count.
INSTANTIATE_TEST_SUITE_P(
    Frame, RestStep,
    ::testing::Values(RestCase{"ToItsEnd", 7.5, 7.5, 7.5}, RestCase{"CutShortByInput", 7.5, 2.0, 2.0},
                      RestCase{"UntilInput", std::numeric_limits<double>::infinity(), 600.0, 600.0},
                      RestCase{"LateByAStall", 2.0, 9.0, 2.0 + Time::kMaxDelta}),
    [](const auto& info) { return std::string(info.param.name); });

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
        // Asked inside the block, before the store and its engine are destroyed, so it is the
        // frame that must have done the saving.
        EXPECT_FALSE(stored.dirty());
    }
    // A second store opened on the same path has nothing in memory from the first, so the 4 can
    // only come from the file.
    EXPECT_EQ(Preferences(file).getInt("levelPassed"), 4);
    std::filesystem::remove_all(dir);
}


// Something made between two frames, and a press on it in the second frame:
// the press must find it started, and must never reach a scene that is
// leaving in that frame.
struct PressOrderCase {
    const char* name;
    // True puts the old scene's target under the press as well, so a press handed to the leaving
    // scene would show up in the journal.
    bool leavingSceneUnderThePress;
    // Arranges for makeTarget to run before the press frame's input.
    std::function<void(Engine&, std::function<void(Engine&)> makeTarget)> arrange;
};

class InputBeforeTheSceneSwap : public FrameTest, public ::testing::WithParamInterface<PressOrderCase> {
protected:
    InputBeforeTheSceneSwap() {
        SceneObject& eye = engine.createObject("camera");
        eye.setPosition({0.f, 0.f, -10.f});
        // The tests swap scenes, and a press needs a camera to be turned into a place in the
        // world; this one has to outlive the swap.
        engine.dontDestroyOnLoad(eye);
        eye.addComponent<Camera>();
    }
    // A collider over the screen's centre that writes down its hooks.
    static void target(Engine& e, const Journal& journal, const std::string& tag, Vec3 at = {}) {
        SceneObject& object = e.createObject(tag);
        object.setPosition(at);
        // The box reaches one unit each way from its position. At (3, 3) it covers 2 to 4 on both
        // axes and so stays clear of the centre.
        object.addComponent<BoxCollider>().setSize({2.f, 2.f});
        object.addComponent<Probe>(journal, tag);
    }
    Journal journal = makeJournal();
};

TEST_P(InputBeforeTheSceneSwap, FindsTheNewScene) {
    // Where the old scene stays loaded, its target would rightly take a press at the centre, so it
    // is moved aside for those cases.
    const Vec3 oldAt = GetParam().leavingSceneUnderThePress ? Vec3{} : Vec3{3.f, 3.f, 0.f};
    engine.scenes().registerScene("Old", [this, oldAt](Engine& e) { target(e, journal, "old", oldAt); });
    engine.scenes().loadScene("Old");
    // Lets the old scene load and start fully, so that what arrange does next is the one change
    // before the press.
    frames(2);
    GetParam().arrange(engine, [this](Engine& e) { target(e, journal, "new"); });
    inject(InputEvent::Type::MouseDown, {240.f, 400.f});
    frames(1);

    std::vector<std::string> seen;
    for (const std::string& line : *journal) {
        // Keeps a pointer-down from any target, the old one included, so that a press which went
        // to the wrong place, or came twice, fails the comparison.
        if (line == "new:start" || line.ends_with("onPointerDown")) {
            seen.push_back(line);
        }
    }
    EXPECT_THAT(seen, ElementsAre("new:start", "new:onPointerDown"));
}

// Makes its target in one of the late steps of the frame, once.
struct LateMaker : Component {
    void lateUpdate() override {
        if (inLateUpdate && make) {
            // The exchange empties `make` before calling it, so the later lateUpdate calls find
            // nothing to do and the target is made once.
            std::exchange(make, {})(engine());
        }
    }
    void start() override {
        if (!inLateUpdate) {
            // Waits for the end of the frame in which the component starts, so the target appears
            // after that frame's lateUpdate.
            startRoutine("make", atEndOfFrame());
        }
    }
    Routine atEndOfFrame() {
        co_await waitEndOfFrame();
        std::exchange(make, {})(engine());
    }
    std::function<void(Engine&)> make;
    bool inLateUpdate = true;
};

void makeLater(Engine& e, std::function<void(Engine&)> make, bool inLateUpdate) {
    auto& maker = e.createObject("maker").addComponent<LateMaker>();
    maker.make = std::move(make);
    maker.inLateUpdate = inLateUpdate;
    // Both fields are set before this frame, since start() reads inLateUpdate. The target is made
    // late in this frame, and the press comes in the next, where it must find the target started.
    e.runFrame();
}

INSTANTIATE_TEST_SUITE_P(
    Moments, InputBeforeTheSceneSwap,
    ::testing::Values(
        PressOrderCase{"LoadedInThePressFrame", true,
                       [](Engine& e, std::function<void(Engine&)> make) {
                           e.scenes().registerScene("New", std::move(make));
                           // Only asks for the scene. No frame is run here, so the swap falls in
                           // the same frame as the press.
                           e.scenes().loadScene("New");
                       }},
        PressOrderCase{"MadeInLateUpdate", false,
                       [](Engine& e, std::function<void(Engine&)> make) { makeLater(e, std::move(make), true); }},
        PressOrderCase{"MadeInAnEndOfFrameRoutine", false,
                       [](Engine& e, std::function<void(Engine&)> make) { makeLater(e, std::move(make), false); }},
        PressOrderCase{"MadeInAPostedCallback", false,
                       [](Engine& e, std::function<void(Engine&)> make) {
                           // The callback runs at the next frame, which is the press frame. It
                           // keeps its own copy of `make`, because the parameter is gone by then.
                           MainThread::post([&e, make] { make(e); });
                       }}),
    [](const auto& info) { return std::string(info.param.name); });


// A half-second real-time wait and a half-second real-time tween, started
// together, then the wall clock stalls.
struct RealClocks : Component {
    void start() override {
        startRoutine("wait", waitHalfASecond());
        // The empty braces stand where a callback for each new value would go; the last argument
        // runs when the tween completes.
        tweens().value(sceneObject(), 0.f, 1.f, TweenSettings(0.5f, Clock::Real), {}, [this] { tweenDone = true; });
    }
    Routine waitHalfASecond() {
        co_await waitSecondsRealtime(0.5);
        waitDone = true;
    }
    bool waitDone = false;
    bool tweenDone = false;
};

TEST_F(FrameTest, RealTimeClocksDisagreeingAfterAStallNoMore) {
    engine.time().setFixedStep(std::nullopt);
    auto& clocks = engine.createObject("clocks").addComponent<RealClocks>();
    frames(1);
    // A wait that read the raw wall clock could end at the one-second stall while a tween fed with
    // capped steps still ran. Comparing after every frame shows the first one in which they
    // differ.
    for (double stall : {1.0, 0.1, 0.1, 0.1, 0.1, 0.1}) {
        backend.advanceWall(stall);
        frames(1);
        EXPECT_EQ(clocks.waitDone, clocks.tweenDone) << "at " << engine.time().realtimeSinceStartup();
    }
    // Two flags that both stayed false would agree in every frame, so the wait must also be seen
    // to end.
    EXPECT_TRUE(clocks.waitDone);
}

}  // namespace
}  // namespace engine::test

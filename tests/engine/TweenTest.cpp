/*
 * Checks when tweens step, end, hand over and are dropped. A component starts a tween through its
 * own tweens(), which makes it the owner, and names a host object that the tween runs on; the
 * tests then advance whole frames and look at the values, the completions and the engine's count
 * of running tweens. Both lifetimes matter: a tween ends with its host, and also with its owner
 * unless it was started as unowned. Tweens on one host run side by side unless they drive the same
 * channel or axis, in which case the later one replaces the earlier and carries its completion.
 */
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "EngineFixture.h"

namespace engine::test {
namespace {

// What starts the tweens of a test: they are its own, as a game's are.
struct Starter : Component {};

class TweenTest : public EngineFixture {
protected:
    // The starter is added to the host, so the host has to be declared first: members are
    // initialised in the order of their declaration.
    SceneObject& host = engine.createObject("host");
    Starter& starter = host.addComponent<Starter>();
};

// The frame counts follow from 60 frames a second: 0.3 s is 18 frames, 0.5 s is 30 and 1 s is 60.
struct EndCase {
    const char* name;
    Ease ease;
    Clock clock;
    float duration;
    int framesToEnd;
};

class TweenEndTest : public TweenTest, public ::testing::WithParamInterface<EndCase> {};

// Values chosen so that naive interpolation would miss the target by rounding.
TEST_P(TweenEndTest, EndsExactlyOnTheTargetAndCompletesOnce) {
    const EndCase c = GetParam();
    std::vector<float> values;
    int completions = 0;
    starter.tweens().value(host, 0.1f, 0.7f, TweenSettings(c.duration, c.clock, c.ease),
                          [&](float v) { values.push_back(v); }, [&] { ++completions; });
    // One frame before the end the value must still be short of the target, so the exact hit below
    // comes from the last step and not from early rounding.
    frames(c.framesToEnd - 1);
    EXPECT_EQ(completions, 0);
    EXPECT_NE(values.back(), 0.7f);
    frames(1);
    EXPECT_EQ(completions, 1);
    // Exact equality is meant: 0.1f + (0.7f - 0.1f) need not give 0.7f in floating point, so the
    // end has to be set from the target itself.
    EXPECT_EQ(values.back(), 0.7f);
    const std::size_t steps = values.size();
    // More frames must neither step nor complete the tween a second time.
    frames(10);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(values.size(), steps);
    EXPECT_EQ(engine.tweens().count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Eases, TweenEndTest,
                         ::testing::Values(EndCase{"OutExpoScaled", Ease::OutExpo, Clock::Scaled, 0.3f, 18},
                                           EndCase{"LinearScaled", Ease::Linear, Clock::Scaled, 1.f, 60},
                                           EndCase{"OutExpoReal", Ease::OutExpo, Clock::Real, 0.5f, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, TakesItsFirstStepInTheNextFrameAndEasesOutByDefault) {
    std::vector<float> values;
    starter.tweens().value(host, 1.f, 0.f, TweenSettings(1.f, Clock::Scaled), [&](float v) { values.push_back(v); });
    // Starting a tween does not call the setter; the thirty frames below then give exactly one
    // value each.
    EXPECT_TRUE(values.empty());
    frames(30);
    ASSERT_EQ(values.size(), 30u);
    // Exponential ease-out: at half time about 97% of the way.
    EXPECT_NEAR(values[29], 1.f - (1.f - std::exp2(-5.f)), 1e-3f);
    // Sorted from back to front means that the values never rise on the way down.
    EXPECT_TRUE(std::is_sorted(values.rbegin(), values.rend()));
}

TEST_F(TweenTest, TheClockDecidesWhetherTimeScaleZeroFreezesIt) {
    engine.time().setTimeScale(0.f);
    int scaledDone = 0;
    int realDone = 0;
    SceneObject& other = engine.createObject("other");
    starter.tweens().value(host, 0.f, 1.f, TweenSettings(1.f, Clock::Scaled), {}, [&] { ++scaledDone; });
    starter.tweens().value(other, 0.f, 1.f, TweenSettings(1.f, Clock::Real), {}, [&] { ++realDone; });
    // One frame more than the 60 of a second, which leaves room for rounding in the summed time.
    frames(61);
    EXPECT_EQ(scaledDone, 0);
    EXPECT_EQ(realDone, 1);
}

TEST_F(TweenTest, OverlappingColourTweensEndOnTheLaterTarget) {
    Color shown;
    const Color blue{0.2f, 0.6f, 0.8f, 1.f};
    const Color green{0.f, 1.f, 0.f, 1.f};
    starter.tweens().color(host, Color{}, blue, TweenSettings(0.3f, Clock::Scaled).inChannel("color"),
                          [&](Color c) { shown = c; });
    // The first tween would run to frame 18. The second starts after frame 5 and ends 6 frames
    // later, at frame 11, so an earlier tween still alive would paint blue over the green for 7
    // more frames.
    frames(5);
    // The later, shorter tween ends while the earlier one would still run.
    starter.tweens().color(host, shown, green, TweenSettings(0.1f, Clock::Scaled).inChannel("color"),
                          [&](Color c) { shown = c; });
    frames(30);
    EXPECT_EQ(shown, green);
}

TEST_F(TweenTest, TheHostsDestructionEndsItWithoutCompletion) {
    int steps = 0;
    int completions = 0;
    starter.tweens().value(host, 0.f, 1.f, TweenSettings(1.f, Clock::Scaled), [&](float) { ++steps; },
                          [&] { ++completions; });
    frames(3);
    // The host goes at once, between two frames, so the count of steps stays at the three already
    // taken.
    engine.destroyImmediate(host);
    frames(100);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(engine.tweens().count(), 0u);
}

TEST_F(TweenTest, AnInactiveHostHoldsItsTweenUntilActiveAgain) {
    float shown = 0.f;
    starter.tweens().value(host, 0.f, 1.f, TweenSettings(0.5f, Clock::Scaled, Ease::Linear),
                          [&](float v) { shown = v; });
    frames(15);
    host.setActive(false);
    // These 60 frames are twice the tween's whole length, yet the value stays at the half reached
    // after 15 of 30 frames: the time spent inactive is not made up.
    frames(60);
    EXPECT_NEAR(shown, 0.5f, 1e-4f);
    host.setActive(true);
    frames(15);
    EXPECT_EQ(shown, 1.f);
}

TEST_F(TweenTest, AMoveSetsOnlyItsAxesAndStopEndsItWhereItIs) {
    host.setLocalPosition({3.f, 419.f, 2.f});
    bool completed = false;
    // Starts at y 419; x and z belong to whoever else sets them, so the change of x below must
    // survive the remaining 50 frames.
    starter.tweens().moveLocal(host, MoveTarget::alongY(53.f), TweenSettings(1.f, Clock::Scaled), [&] { completed = true; });
    frames(10);
    host.setLocalPosition({7.f, host.localPosition().y, 2.f});  // someone else moves x meanwhile
    frames(50);
    EXPECT_TRUE(completed);
    EXPECT_EQ(host.localPosition(), (Vec3{7.f, 53.f, 2.f}));

    const TweenId id = starter.tweens().moveLocal(host, MoveTarget::alongX(100.f), TweenSettings(1.f, Clock::Real));
    frames(5);
    starter.tweens().stop(id);
    // Stopping neither jumps to the target nor goes back, so the place reached after five frames
    // is what stays.
    const float stoppedAt = host.localPosition().x;
    frames(60);
    EXPECT_FALSE(engine.tweens().isRunning(id));
    EXPECT_EQ(host.localPosition().x, stoppedAt);

    starter.tweens().moveLocal(host, MoveTarget::to({0.f, 0.f, 0.f}), TweenSettings(1.f, Clock::Scaled));
    starter.tweens().value(host, 0.f, 1.f, TweenSettings(1.f, Clock::Scaled), {});
    starter.tweens().stopAll(host);
    // The count is checked without a frame in between: stopAll takes effect at once, for moves and
    // plain values alike.
    EXPECT_EQ(engine.tweens().count(), 0u);
}

TEST_F(TweenTest, ACompletionMayStartTheNextTween) {
    std::vector<float> ends;
    // A duration of zero still waits for the next frame, where the tween steps and completes
    // together.
    starter.tweens().value(host, 0.f, 1.f, TweenSettings(0.f, Clock::Scaled), {}, [&] {
        ends.push_back(1.f);
        starter.tweens().value(host, 1.f, 2.f, TweenSettings(0.f, Clock::Scaled), {}, [&] { ends.push_back(2.f); });
    });
    frames(1);
    // The tween started inside the completion must not run in the same frame, or a chain of such
    // tweens would finish, or loop, within one frame.
    EXPECT_EQ(ends, std::vector<float>{1.f});
    frames(1);
    EXPECT_EQ(ends, (std::vector<float>{1.f, 2.f}));
}


// Two tweens on one host, the second started while the first runs: they run
// side by side unless they drive the same thing, and a replaced tween's
// completion still runs, once the one that took over completes.
struct Overlap {
    // The order of the members matters, since the test fills them by position: tweens, host, then
    // two empty containers.
    OwnedTweens tweensUsed;
    SceneObject& hostUsed;
    std::map<std::string, float> shown;
    std::vector<std::string> done;

    OwnedTweens& tweens() { return tweensUsed; }
    SceneObject& host() { return hostUsed; }
    std::function<void(float)> show(std::string what) {
        // Captures this, so the Overlap must outlive the tweens it is used in; what is copied,
        // because the parameter is gone when the tween steps.
        return [this, what](float v) { shown[what] = v; };
    }
    std::function<void(Color)> showRed(std::string what) {
        // One channel is enough here, as the colour cases differ in their red targets.
        return [this, what](Color c) { shown[what] = c.r; };
    }
    std::function<void()> finish(std::string tag) {
        return [this, tag] { done.push_back(tag); };
    }
};

struct OverlapCase {
    const char* name;
    std::function<void(Overlap&)> first;   // tagged "a"
    std::function<void(Overlap&)> second;  // tagged "b", started 5 frames later
    std::vector<std::string> done;
    std::map<std::string, float> shown;    // "x" and "y": the host's local position
};

class TweenOverlap : public TweenTest, public ::testing::WithParamInterface<OverlapCase> {};

// The long tween takes 30 frames and the short one 12, started after 5. Side by side, "b" ends at
// frame 17 and "a" at frame 30; on a takeover both complete at frame 17, the carried "a" first.
TEST_P(TweenOverlap, ReplacesOnlyWhatDrivesTheSameThing) {
    const OverlapCase& c = GetParam();
    Overlap run{starter.tweens(), host, {}, {}};
    c.first(run);
    frames(5);
    c.second(run);
    frames(60);
    // The position is stored next to the values the setters recorded, so moves and plain values
    // are compared by the same loop.
    run.shown["x"] = host.localPosition().x;
    run.shown["y"] = host.localPosition().y;
    EXPECT_EQ(run.done, c.done);
    for (const auto& [what, value] : c.shown) {
        EXPECT_EQ(run.shown[what], value) << what;
    }
    EXPECT_EQ(engine.tweens().count(), 0u);
}

const TweenSettings kLong(0.5f, Clock::Scaled);
const TweenSettings kShort(0.2f, Clock::Scaled);

INSTANTIATE_TEST_SUITE_P(
    Pairs, TweenOverlap,
    ::testing::Values(
        OverlapCase{"ValuesSideBySide",
                    [](Overlap& o) { o.tweens().value(o.host(), 0.f, 1.f, kLong, o.show("alpha"), o.finish("a")); },
                    [](Overlap& o) { o.tweens().value(o.host(), 0.f, 2.f, kShort, o.show("scale"), o.finish("b")); },
                    {"b", "a"},
                    {{"alpha", 1.f}, {"scale", 2.f}}},
        OverlapCase{"SameChannelTakesOver",
                    [](Overlap& o) {
                        // The channel is set on a copy, since the shared constant is used without
                        // one by the other cases.
                        o.tweens().value(o.host(), 0.f, 1.f, TweenSettings(kLong).inChannel("alpha"), o.show("alpha"),
                                         o.finish("a"));
                    },
                    [](Overlap& o) {
                        // The earlier tween would have written 1 at frame 30, so ending on 3 shows
                        // that it stopped.
                        o.tweens().value(o.host(), 0.f, 3.f, TweenSettings(kShort).inChannel("alpha"),
                                         o.show("alpha"), o.finish("b"));
                    },
                    {"a", "b"},
                    {{"alpha", 3.f}}},
        OverlapCase{"ColoursSideBySide",
                    [](Overlap& o) {
                        o.tweens().color(o.host(), Color{}, Color{0.25f, 0.f, 0.f, 1.f},
                                         TweenSettings(kLong).inChannel("sprite"), o.showRed("sprite"), o.finish("a"));
                    },
                    [](Overlap& o) {
                        // The host is the same, but the channel is not, so neither colour replaces
                        // the other.
                        o.tweens().color(o.host(), Color{}, Color{0.75f, 0.f, 0.f, 1.f},
                                         TweenSettings(kShort).inChannel("text"), o.showRed("text"), o.finish("b"));
                    },
                    {"b", "a"},
                    {{"sprite", 0.25f}, {"text", 0.75f}}},
        OverlapCase{"OtherAxesSideBySide",
                    [](Overlap& o) { o.tweens().moveLocal(o.host(), MoveTarget::alongX(4.f), kLong, o.finish("a")); },
                    [](Overlap& o) { o.tweens().moveLocal(o.host(), MoveTarget::alongY(5.f), kShort, o.finish("b")); },
                    {"b", "a"},
                    {{"x", 4.f}, {"y", 5.f}}},
        OverlapCase{"SameAxisTakesOver",
                    [](Overlap& o) { o.tweens().moveLocal(o.host(), MoveTarget::alongX(4.f), kLong, o.finish("a")); },
                    [](Overlap& o) {
                        // This move drives all three axes; sharing x alone is enough to take over
                        // the earlier one.
                        o.tweens().moveLocal(o.host(), MoveTarget::to({6.f, 7.f, 0.f}), kShort, o.finish("b"));
                    },
                    {"a", "b"},
                    {{"x", 6.f}, {"y", 7.f}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, StoppingTheTweenThatTookOverDropsTheCompletionItCarries) {
    std::vector<std::string> done;
    starter.tweens().value(host, 0.f, 1.f, TweenSettings(kLong).inChannel("alpha"), {}, [&] { done.push_back("a"); });
    frames(2);
    const TweenId later = starter.tweens().value(host, 1.f, 0.f, TweenSettings(kShort).inChannel("alpha"), {},
                                                [&] { done.push_back("b"); });
    frames(2);
    // The later tween holds both completions by now, so stopping it must run neither "b" nor the
    // carried "a".
    starter.tweens().stop(later);
    frames(60);
    EXPECT_TRUE(done.empty());
}

// A tween's callbacks that act on a component of another object than the host.
struct Fader : Component {
    // The callbacks use this component through this while the tween runs on another object, so
    // they stay valid only as long as the tween ends with the component.
    void fade(SceneObject& host, float seconds) {
        tweens().value(host, 0.f, 1.f, TweenSettings(seconds, Clock::Scaled).inChannel("alpha"),
                       [this](float v) { last = v; ++*steps; }, [this] { done->push_back(name()); });
    }
    float last = 0.f;
    // Shared, so that a test can keep its own handle and read the count after the component is
    // gone.
    std::shared_ptr<int> steps = std::make_shared<int>(0);
    std::shared_ptr<std::vector<std::string>> done = std::make_shared<std::vector<std::string>>();
};

TEST_F(TweenTest, CallbacksNotTiedToTheirOwnerEndWithTheOwnersDestruction) {
    auto& fader = engine.createObject("fader").addComponent<Fader>();
    const auto steps = fader.steps;
    const auto done = fader.done;
    fader.fade(host, 0.5f);
    frames(3);
    engine.destroyImmediate(fader.sceneObject());
    // The host is still alive; the tween has ended because its owner was destroyed, and it did so
    // before another frame ran.
    EXPECT_EQ(engine.tweens().count(), 0u);
    frames(60);
    EXPECT_EQ(*steps, 3);
    EXPECT_TRUE(done->empty());
    EXPECT_EQ(engine.tweens().count(), 0u);
}

// Once the tween ran on into freed memory unless its starter wrote that it owned it.
TEST_F(TweenTest, UseAfterFreeOfAComponentDestroyedWhileItsTweenOnAnotherObjectRuns) {
    auto& fader = engine.createObject("fader").addComponent<Fader>();
    const auto steps = fader.steps;
    fader.fade(host, 1.f);
    frames(2);
    engine.destroy(fader.sceneObject());  // at the end of the next frame, after its step
    frames(10);
    // Two frames before the call and one after it make three steps; the other nine frames add
    // none.
    EXPECT_EQ(*steps, 3);
    EXPECT_EQ(engine.tweens().count(), 0u);
}

TEST_F(TweenTest, AnUnownedTweenOutlivesTheComponentThatStartedIt) {
    auto& starter = engine.createObject("starter").addComponent<Fader>();
    auto steps = std::make_shared<int>(0);
    // The lambda holds its own share of the counter and nothing of the component, which an unowned
    // tween needs because it goes on without it. All 30 frames of the half second are counted.
    starter.tweens().value(host, 0.f, 1.f, TweenSettings(0.5f, Clock::Scaled).unowned(), [steps](float) { ++*steps; });
    frames(2);
    engine.destroy(starter.sceneObject());
    frames(60);
    EXPECT_EQ(*steps, 30);
}

TEST_F(TweenTest, CallbacksNotTiedToTheirOwnerACarriedCompletionOfAGoneOwnerIsDropped) {
    auto& gone = engine.createObject("gone").addComponent<Fader>();
    auto& stays = engine.createObject("stays").addComponent<Fader>();
    // Both components write to one list, so the order and the absence of names can be checked
    // together.
    stays.done = gone.done;
    const auto done = gone.done;
    gone.fade(host, 0.5f);
    frames(2);
    stays.fade(host, 0.2f);  // takes over, carrying gone's completion
    frames(2);
    // The running tween belongs to stays and must go on; only the completion it carries for the
    // destroyed component is dropped. Otherwise "gone" would stand in the list before "stays".
    engine.destroyImmediate(gone.sceneObject());
    frames(60);
    EXPECT_THAT(*done, ::testing::ElementsAre("stays"));
}

}  // namespace
}  // namespace engine::test

/*
 * Checks the queue that brings callbacks to the main thread: their order, posts made during a
 * drain or from many threads, and answers whose owner may be gone before they arrive. The queue is
 * static and shared by all tests of the process, so both fixtures drain it before a test begins.
 * The first tests drain it by hand, the later ones leave that to the engine's frames. A callback
 * wrapped by bound is tied to a component and is dropped if that component no longer lives.
 */
#include "engine/MainThread.h"

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/Bound.h"

namespace engine {
namespace {

class MainThreadTest : public ::testing::Test {
protected:
    // A callback left over from an earlier test would upset the pending counts and could run in
    // the middle of this one.
    void SetUp() override { MainThread::drain(); }
};

TEST_F(MainThreadTest, RunsInPostingOrderAndRepostsWaitForTheNextDrain) {
    std::vector<int> order;
    MainThread::post([&] { order.push_back(1); });
    MainThread::post([&] {
        order.push_back(2);
        MainThread::post([&] { order.push_back(4); });
    });
    MainThread::post([&] { order.push_back(3); });

    MainThread::drain();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    // Just the callback that pushes 4 is left. If a drain also ran what its callbacks post, one
    // that posts itself again would keep it from ever returning.
    EXPECT_EQ(MainThread::pending(), 1u);
    MainThread::drain();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(MainThread::pending(), 0u);
}

TEST_F(MainThreadTest, EveryPostFromOtherThreadsRunsOnceOnTheDrainingThread) {
    constexpr int kThreads = 8;
    constexpr int kPosts = 500;
    const auto mainId = std::this_thread::get_id();
    int runs = 0;  // only touched by the draining thread
    std::atomic<int> elsewhere = 0;
    {
        std::vector<std::jthread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&] {
                for (int i = 0; i < kPosts; ++i) {
                    // Captures locals by reference, which holds because the last drain comes
                    // before the test returns. runs needs no lock as long as callbacks stay on the
                    // draining thread; elsewhere is atomic for the case that one does not.
                    MainThread::post([&] {
                        ++runs;
                        if (std::this_thread::get_id() != mainId) {
                            ++elsewhere;
                        }
                    });
                }
            });
        }
        // Drain while the posts are still arriving.
        while (runs < kThreads * kPosts / 2) {
            MainThread::drain();
        }
    }
    // The loop above may stop at 2000 of the 4000 runs. The jthreads were joined at the closing
    // brace, so every post has been made and one more drain gets the rest.
    MainThread::drain();
    EXPECT_EQ(runs, kThreads * kPosts);
    EXPECT_EQ(elsewhere.load(), 0);
}


// A service's answer posted for a component: it runs only while the
// component lives, and never in a later engine.
struct PostedCase {
    const char* name;
    // Between the request and the answer.
    std::function<void(Engine&, SceneObject& owner)> meanwhile;
    bool runs;
};

class CallbacksNotTiedToAnOwner : public test::EngineFixture, public ::testing::WithParamInterface<PostedCase> {
protected:
    void SetUp() override { MainThread::drain(); }
};

TEST_P(CallbacksNotTiedToAnOwner, RunOnlyWhileItLives) {
    const PostedCase& c = GetParam();
    engine.scenes().registerScene("Menu", [](Engine& e) { e.createObject("menu").addComponent<test::Probe>(); });
    engine.scenes().registerScene("Game", [](Engine& e) { e.createObject("board"); });
    engine.scenes().loadScene("Menu");
    frames(1);
    SceneObject& menu = *engine.find("menu");
    bool ran = false;
    // As a service does: the answer is bound to the request's owner when the
    // request is made, and travels to a worker thread, which posts it when it
    // has one.
    std::function<void()> answer = bound(*menu.getComponent<test::Probe>(), [&ran] { ran = true; });
    // menu may refer to a freed object after this call, so nothing below touches it.
    c.meanwhile(engine, menu);
    // Joined at once, so the answer is in the queue before the frames run, and always after the
    // owner's fate is settled.
    std::thread([answer] { MainThread::post(answer); }).join();
    frames(2);
    EXPECT_EQ(ran, c.runs);
}

INSTANTIATE_TEST_SUITE_P(
    Owners, CallbacksNotTiedToAnOwner,
    ::testing::Values(PostedCase{"OwnerAlive", [](Engine&, SceneObject&) {}, true},
                      PostedCase{"OwnerDestroyed",
                                 [](Engine& e, SceneObject& owner) { e.destroyImmediate(owner); },
                                 false},
                      PostedCase{"SceneChangedBeforeTheAnswer",
                                 [](Engine& e, SceneObject&) {
                                     // The owner goes as a side effect of leaving its scene. The
                                     // frame completes the change before the answer is posted.
                                     e.scenes().loadScene("Game");
                                     e.runFrame();
                                 },
                                 false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainThreadTest, CallbacksNotTiedToAnOwnerNothingPostedUnderOneEngineRunsInTheNext) {
    // Outlives both engines, so a callback that did slip through would write to a living variable
    // and fail the check.
    bool ran = false;
    {
        NullBackend backend;
        Preferences prefs;
        Resources resources{""};
        Engine first(backend, prefs, resources);
        first.runFrame();
        // Posted after the first engine's last frame, so it is still waiting when that engine
        // ends.
        MainThread::post([&ran] { ran = true; });
    }
    NullBackend backend;
    Preferences prefs;
    Resources resources{""};
    Engine second(backend, prefs, resources);
    second.runFrame();
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace engine

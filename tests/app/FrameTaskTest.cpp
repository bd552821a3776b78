// A player that runs its own frames, a frame a step: parts within parts run
// in order and give their results, a failed part stops what follows it, an
// exception comes out where the host steps, and a run ended early frees
// every part it was in.
#include "app/FrameTask.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace app {
namespace {

struct Trace {
    std::vector<std::string> frames;  // what each frame was, in order
    int step = 0;                     // the host's step now
    std::vector<int> stepOfFrame;     // the step each frame ran in
};

FrameTask frames(Trace& trace, std::string name, int count, bool result = true) {
    for (int i = 0; i < count; ++i) {
        trace.frames.push_back(name + std::to_string(i));
        trace.stepOfFrame.push_back(trace.step);
        co_await FrameTask::frameEnded();
    }
    co_return result;
}

// Parts within parts that end without a frame.
FrameTask nested(Trace& trace, int depth) {
    if (depth == 0) co_return co_await frames(trace, "leaf", 0);
    co_return co_await nested(trace, depth - 1);
}

FrameTask whole(Trace& trace, std::vector<bool>& results) {
    results.push_back(co_await frames(trace, "a", 2));
    results.push_back(co_await frames(trace, "b", 0, false));  // over without a frame
    results.push_back(co_await FrameTask::inOrder(frames(trace, "c", 1), frames(trace, "d", 1, false),
                                                  frames(trace, "never", 1)));
    // So many parts in one step that, were each resumed from inside the one
    // before, the stack would overflow.
    for (int i = 0; i < 200000; ++i) {
        if (!co_await nested(trace, 3)) co_return false;
    }
    co_return co_await frames(trace, "e", 1);
}

int runToEnd(FrameTask& task, Trace& trace) {
    int steps = 0;
    for (trace.step = 0; task.step(); ++trace.step) ++steps;
    return steps;
}

TEST(FrameTaskTest, PartsRunInOrderOneFrameAStepAndGiveTheirResults) {
    Trace trace;
    std::vector<bool> results;
    FrameTask task = whole(trace, results);
    EXPECT_TRUE(trace.frames.empty()) << "nothing runs before the first step";

    const int steps = runToEnd(task, trace);
    EXPECT_EQ(steps, 5);
    EXPECT_TRUE(task.result());
    EXPECT_EQ(results, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(trace.frames, (std::vector<std::string>{"a0", "a1", "c0", "d0", "e0"}))
        << "a part after a failed one never starts";
    for (std::size_t i = 0; i < trace.stepOfFrame.size(); ++i) {
        ASSERT_EQ(trace.stepOfFrame[i], static_cast<int>(i)) << "frame " << i << " ran in another step";
    }
    EXPECT_FALSE(task.step()) << "an ended task stays ended";
}

FrameTask throwing(Trace& trace) {
    co_await frames(trace, "x", 1);
    throw std::runtime_error("lost the board");
}

FrameTask catching(Trace& trace, bool& caughtInside) {
    // A caller may catch it as from a plain call...
    try {
        co_await throwing(trace);
    } catch (const std::runtime_error&) {
        caughtInside = true;
    }
    // ...and one that does not hands it on.
    co_await throwing(trace);
    co_return true;
}

TEST(FrameTaskTest, AnExceptionInAPartComesOutWhereTheHostSteps) {
    Trace trace;
    bool caughtInside = false;
    FrameTask task = catching(trace, caughtInside);
    EXPECT_TRUE(task.step());
    EXPECT_TRUE(task.step());
    EXPECT_TRUE(caughtInside);
    EXPECT_THROW(task.step(), std::runtime_error);
}

struct Alive {
    int* count;
    explicit Alive(int* c) : count(c) { ++*count; }
    ~Alive() { --*count; }
};

FrameTask deepPart(Trace& trace, int depth, int& alive) {
    const Alive here(&alive);
    if (depth == 0) co_return co_await frames(trace, "deep", 100);
    co_return co_await deepPart(trace, depth - 1, alive);
}

TEST(FrameTaskTest, ATaskEndedMidRunFreesEveryPartItWasIn) {
    int alive = 0;
    Trace trace;
    {
        FrameTask task = deepPart(trace, 4, alive);
        ASSERT_TRUE(task.step());
        ASSERT_TRUE(task.step());
        EXPECT_EQ(alive, 5);
    }
    EXPECT_EQ(alive, 0);
}

}  // namespace
}  // namespace app

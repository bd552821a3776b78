// The two forms of the services' worker: a thread of their own, or the main
// thread where a program has none (the browser). The game must not be able
// to tell them apart by when answers arrive.
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/MainThreadWorker.h"
#include "platform/ThreadWorker.h"
#include "Phone.h"

namespace platform {
namespace {

using test::Phone;

TEST(MainThreadWorker, RunsJobsOnTheCallingThreadInTheOrderHandedOver) {
    MainThreadWorker worker;
    const std::thread::id main = std::this_thread::get_id();
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    worker.run([&] {
        threads.push_back(std::this_thread::get_id());
        // Handed over by a running job: it waits for this one to finish.
        worker.run([&] { order.push_back(3); });
        order.push_back(1);
        worker.run([&] { order.push_back(4); });
        order.push_back(2);
    });
    worker.run([&] {
        threads.push_back(std::this_thread::get_id());
        order.push_back(5);
    });
    worker.waitIdle();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(threads, (std::vector<std::thread::id>{main, main}));
}

// Which frame each answer arrives in, for requests made at once and from
// inside earlier answers, the way the services chain them (sign-in, then the
// player's picture).
std::vector<std::pair<int, long>> arrivals(std::unique_ptr<Worker> worker) {
    Phone phone({}, {}, std::move(worker));
    std::vector<std::pair<int, long>> arrived;
    const auto note = [&](int id) { arrived.emplace_back(id, phone.engine.time().frameCount()); };
    phone.frames(1);
    phone.device.answerLater(0.25, phone.device, [&] { note(1); });
    phone.device.answerLater(0.0, phone.device, [&] {
        note(2);
        phone.device.answerLater(0.1, phone.device, [&] { note(3); });
        phone.device.answerLater(0.0, phone.device, [&] { note(4); });
    });
    phone.device.later(0.1, phone.device, [&] { return [&] { note(5); }; });
    // As the end of the frame they were made in would: from here on only the
    // engine's frames, which wait for the service thread at their ends.
    phone.device.waitIdle();
    for (int i = 0; i < 40; ++i) phone.engine.runFrame();
    return arrived;
}

TEST(MainThreadWorker, AnswersArriveInTheSameFramesAsFromTheServiceThread) {
    const auto threaded = arrivals(std::make_unique<ThreadWorker>());
    const auto single = arrivals(std::make_unique<MainThreadWorker>());
    ASSERT_EQ(threaded.size(), 5u);
    EXPECT_EQ(single, threaded);
}

}  // namespace
}  // namespace platform

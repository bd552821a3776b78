#include "engine/MainThread.h"

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

class MainThreadTest : public ::testing::Test {
protected:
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
    MainThread::drain();
    EXPECT_EQ(runs, kThreads * kPosts);
    EXPECT_EQ(elsewhere.load(), 0);
}

}  // namespace
}  // namespace engine

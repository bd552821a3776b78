#pragma once
// A worker with a thread of its own: the services race the game's frames as
// they do on a phone.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/Worker.h"

namespace platform {

class ThreadWorker final : public Worker {
public:
    ThreadWorker();
    // Finishes the jobs already handed over, then joins.
    ~ThreadWorker() override;
    ThreadWorker(const ThreadWorker&) = delete;
    ThreadWorker& operator=(const ThreadWorker&) = delete;

    void run(std::function<void()> job) override;
    void waitIdle() override;

private:
    void loop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;  // last: it starts once everything above exists
};

}  // namespace platform

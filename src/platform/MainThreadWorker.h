#pragma once
// A worker for a program without threads: each job runs on the main thread
// as it is handed over, so its answer, posted through engine::MainThread,
// arrives at the start of the next frame, just as a threaded worker's does
// when each frame waits for it. A job handed over by a running job waits for
// that one to finish, so the order stays the order of handing over.
#include <deque>
#include <functional>

#include "platform/Worker.h"

namespace platform {

class MainThreadWorker final : public Worker {
public:
    void run(std::function<void()> job) override;
    // Nothing is ever left running between calls.
    void waitIdle() override {}

private:
    std::deque<std::function<void()>> jobs_;
    bool running_ = false;
};

}  // namespace platform

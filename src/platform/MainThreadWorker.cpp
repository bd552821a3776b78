/*
 * Runs jobs in order on the caller's thread; one added by a running job waits for the outer loop.
 */
#include "platform/MainThreadWorker.h"

namespace platform {

void MainThreadWorker::run(std::function<void()> job) {
    jobs_.push_back(std::move(job));
    if (running_) return;
    running_ = true;
    while (!jobs_.empty()) {
        std::function<void()> next = std::move(jobs_.front());
        jobs_.pop_front();
        next();
    }
    running_ = false;
}

}  // namespace platform

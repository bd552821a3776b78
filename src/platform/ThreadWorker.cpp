/*
 * Runs jobs in order on one thread, which sleeps until run or the destructor wakes it. The queue
 * and both flags are shared and touched only under mutex_.
 */
#include "platform/ThreadWorker.h"

namespace platform {

ThreadWorker::ThreadWorker() : thread_([this] { loop(); }) {}

ThreadWorker::~ThreadWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void ThreadWorker::run(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void ThreadWorker::waitIdle() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough, since the last job leaves it before it runs; busy_ covers that
    // gap.
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void ThreadWorker::loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping, and nothing left to do
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        // Released while the job runs, so other threads, or the job itself, can call run without
        // blocking.
        lock.unlock();
        job();
        lock.lock();
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
}

}  // namespace platform

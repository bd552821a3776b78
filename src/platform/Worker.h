#pragma once
// The thread a phone service does its work on. Jobs run one after another in
// the order they were handed over; whatever they hand back to the game goes
// through engine::MainThread, so the game only ever sees answers on its
// own thread, at the start of a later frame.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

class Worker {
public:
    Worker();
    // Finishes the jobs already handed over, then joins.
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void run(std::function<void()> job);
    // Blocks until every job handed over so far has finished. Tests use it to
    // make "the answer arrives next frame" exact.
    void waitIdle();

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

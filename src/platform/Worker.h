#pragma once
// Where a phone service does its work. Jobs run one after another in the
// order they were handed over; whatever they hand back to the game goes
// through engine::MainThread, so the game only ever sees answers on its
// own thread, at the start of a later frame.
//
// Two forms, one chosen when the program is built: a thread of its own
// (ThreadWorker), as a phone's services have, or, where a program has no
// threads (the browser), the main thread itself (MainThreadWorker).
#include <functional>
#include <memory>

namespace platform {

class Worker {
public:
    virtual ~Worker() = default;

    virtual void run(std::function<void()> job) = 0;
    // Blocks until every job handed over so far has finished. Tests use it to
    // make "the answer arrives next frame" exact.
    virtual void waitIdle() = 0;

    // The form this build uses.
    static std::unique_ptr<Worker> make();
};

}  // namespace platform

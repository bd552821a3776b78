#pragma once
// Stepped routines are C++20 coroutines that return Routine and wait with
//   co_await waitSeconds(1.0);          // the engine's scaled time
//   co_await waitSecondsRealtime(0.5);  // real time, blind to timeScale
//   co_await nextFrame();
//   co_await waitEndOfFrame();          // after late update, this frame
//   co_await waitUntil([&] { return ready; });  // the first frame it holds in
// They are started by a component (Component::startRoutine), which owns them.
// Every wait resumes in a later frame, except waitEndOfFrame, which resumes at
// the end of the frame it was issued in. A condition is asked in each frame's
// routine pass and by the engine when it decides how long it may rest: only
// a frame may make it true, so an idle engine does not wake to ask again.
#include <exception>
#include <functional>
#include <utility>

#include "engine/Coroutine.h"

namespace engine {

struct Wait {
    enum class Kind { Seconds, SecondsRealtime, NextFrame, EndOfFrame, Condition };
    Kind kind = Kind::NextFrame;
    double seconds = 0.0;
    std::function<bool()> condition;

    bool await_ready() const noexcept { return false; }
    template <class Promise>
    void await_suspend(coro::coroutine_handle<Promise> handle) const noexcept {
        handle.promise().wait = *this;
    }
    void await_resume() const noexcept {}
};

inline Wait waitSeconds(double seconds) { return {Wait::Kind::Seconds, seconds, {}}; }
inline Wait waitSecondsRealtime(double seconds) { return {Wait::Kind::SecondsRealtime, seconds, {}}; }
inline Wait nextFrame() { return {Wait::Kind::NextFrame, 0.0, {}}; }
inline Wait waitEndOfFrame() { return {Wait::Kind::EndOfFrame, 0.0, {}}; }
inline Wait waitUntil(std::function<bool()> condition) { return {Wait::Kind::Condition, 0.0, std::move(condition)}; }

class Routine {
public:
    struct promise_type {
        Wait wait;

        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        // The owner resumes it right after taking it over.
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool done() const { return !handle_ || handle_.done(); }
    // Runs the body up to its next wait; its result is in pendingWait().
    void resume() { handle_.resume(); }
    const Wait& pendingWait() const { return handle_.promise().wait; }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    void reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }

    Handle handle_;
};

}  // namespace engine

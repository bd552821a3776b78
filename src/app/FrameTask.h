#pragma once
// A player that runs the game's frames itself (autoplay) reads as plain code
// that waits for each frame it ran,
//   engine.runFrame();
//   co_await FrameTask::frameEnded();
// calls its parts with `co_await part(...)`, which gives their bool, and ends
// with `co_return ok;`. Its host calls step() once per frame of its own loop:
// the body runs up to the end of its next frame and hands the loop back, so a
// host that owns the frame loop (the browser) draws, takes input and stays
// responsive between two frames. Tasks start when first stepped or awaited.
//
// The parts waiting on each other are kept as a chain of callers, and step()
// resumes the innermost one itself: no part resumes another from inside its
// own frame, so the native stack stays flat however long the run (the
// browser's toolchain does not turn such resumes into tail calls).
#include <exception>
#include <utility>
#include <vector>

#include "engine/Coroutine.h"

namespace app {

class FrameTask {
public:
    struct promise_type;
    using Handle = engine::coro::coroutine_handle<promise_type>;

    struct promise_type {
        bool value = false;
        std::exception_ptr error;
        Handle caller;               // the part waiting for this one
        promise_type* root = this;   // the outermost task's, which steps
        Handle innermost;            // root's only: the part to resume next
        bool frameEnded = false;     // root's only: this step ran its frame

        FrameTask get_return_object() { return FrameTask(Handle::from_promise(*this)); }
        engine::coro::suspend_always initial_suspend() noexcept { return {}; }
        engine::coro::suspend_always final_suspend() noexcept { return {}; }
        void return_value(bool result) noexcept { value = result; }
        // Handed to the caller, where it goes on as if the part had thrown
        // there; out of the outermost task it leaves through step().
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };

    FrameTask(FrameTask&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    FrameTask& operator=(FrameTask&&) = delete;
    FrameTask(const FrameTask&) = delete;
    FrameTask& operator=(const FrameTask&) = delete;
    ~FrameTask() {
        if (handle_) handle_.destroy();
    }

    // Runs the task up to the end of its next frame: true; false once it has
    // ended (then result() is what it returned), without running a frame.
    bool step() {
        promise_type& root = handle_.promise();
        if (handle_.done()) return false;
        if (!root.innermost) root.innermost = handle_;
        root.frameEnded = false;
        for (;;) {
            Handle part = root.innermost;
            part.resume();
            if (root.frameEnded) return true;
            if (!part.done()) continue;  // it awaits a part of its own, now the innermost
            if (part == handle_) break;
            root.innermost = part.promise().caller;  // which takes the result as it goes on
        }
        if (root.error) std::rethrow_exception(root.error);
        return false;
    }
    bool result() const { return handle_.promise().value; }

    // `co_await part(...)` inside a task: the part runs to its end, a frame
    // a step, and its result is the expression's value.
    auto operator co_await() && noexcept {
        struct Awaiter {
            Handle part;
            bool await_ready() const noexcept { return false; }
            void await_suspend(Handle caller) const noexcept {
                promise_type& promise = part.promise();
                promise.caller = caller;
                promise.root = caller.promise().root;
                promise.root->innermost = part;
            }
            bool await_resume() const {
                if (part.promise().error) std::rethrow_exception(part.promise().error);
                return part.promise().value;
            }
        };
        return Awaiter{handle_};
    }

    // The parts one after another while each succeeds (a later one is
    // never started after a failure); whether all did.
    template <class... Parts>
    static FrameTask inOrder(Parts... parts) {
        std::vector<FrameTask> list;
        list.reserve(sizeof...(parts));
        (list.push_back(std::move(parts)), ...);
        return inOrderOf(std::move(list));
    }

    // Awaited right after each frame the task ran: the step is over.
    struct FrameEnd {
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle task) const noexcept { task.promise().root->frameEnded = true; }
        void await_resume() const noexcept {}
    };
    static FrameEnd frameEnded() { return {}; }

private:
    explicit FrameTask(Handle handle) : handle_(handle) {}
    // Out of line, as every coroutine of the program: clang 14 cannot build
    // one that is inline or a template with -fsanitize=function.
    static FrameTask inOrderOf(std::vector<FrameTask> parts);

    Handle handle_;
};

}  // namespace app

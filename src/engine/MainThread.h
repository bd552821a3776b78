#pragma once
// The way back onto the main thread. Platform services answer from their own
// threads; they post the answer here and the frame loop runs it at the start
// of the next frame, where touching the scene is safe.
//
// A callback that touches an object is bound to it (engine/Bound.h) on the
// main thread, when the request is made: if the object is gone by the
// callback's turn (a scene change while an answer was on its way), the
// callback does nothing. Another thread may copy, move and pass a bound
// callback on, and post it, but never call it. An engine empties the queue
// when it ends, so nothing posted under one engine runs in the next.
#include <cstddef>
#include <functional>

namespace engine {

class MainThread {
public:
    // Safe from any thread.
    static void post(std::function<void()> callback);
    // Runs, in posting order, everything queued before the call. Callbacks that post again (or arrive meanwhile) run at the
    // next drain, so one drain always ends.
    static void drain();
    // Drops everything queued, unrun.
    static void clear();
    static std::size_t pending();
    // Called on every post, from the posting thread (under the queue's lock,
    // so it is never called once replaced): the frame loop's alarm clock.
    static void setWaker(std::function<void()> waker);
};

}  // namespace engine

#pragma once
// The way back onto the main thread. Platform services answer from their own
// threads; they post the answer here and the frame loop runs it at the start
// of the next frame, where touching the scene is safe.
#include <cstddef>
#include <functional>

namespace engine {

class MainThread {
public:
    // Safe from any thread.
    static void post(std::function<void()> callback);
    // Runs, in posting order, everything queued before the call. Callbacks that
    // post again (or arrive meanwhile) run at the next drain, so one drain
    // always ends.
    static void drain();
    static std::size_t pending();
};

}  // namespace engine

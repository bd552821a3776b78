#pragma once
// The way back onto the main thread. Platform services answer from their own
// threads; they post the answer here and the frame loop runs it at the start
// of the next frame, where touching the scene is safe.
//
// A callback names its owner, the object or component it belongs to: if the
// owner is destroyed before the callback's turn (a scene change while an
// answer was on its way), the callback is dropped unrun. Take the owner's Ref
// on the main thread when the request is made; another thread may copy, move
// and pass it on, but never read it. Only a callback that touches no scene
// object (a platform service handing back an answer it guards itself) is
// posted unowned, by name. An engine empties the queue when it ends, so
// nothing posted under one engine runs in the next.
#include <cstddef>
#include <functional>

#include "engine/Ref.h"

namespace engine {

class MainThread {
public:
    // Safe from any thread.
    static void post(Ref<Object> owner, std::function<void()> callback);
    static void postUnowned(std::function<void()> callback);
    // Runs, in posting order, everything queued before the call whose owner
    // still lives. Callbacks that post again (or arrive meanwhile) run at the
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

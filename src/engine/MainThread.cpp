#include "engine/MainThread.h"

#include <deque>
#include <mutex>

namespace engine {
namespace {

struct Queue {
    std::mutex mutex;
    std::deque<std::function<void()>> callbacks;
};

// Never destroyed: a service thread may still post while the program exits.
Queue& queue() {
    static Queue* q = new Queue;
    return *q;
}

}  // namespace

void MainThread::post(std::function<void()> callback) {
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    q.callbacks.push_back(std::move(callback));
}

void MainThread::drain() {
    std::deque<std::function<void()>> ready;
    {
        Queue& q = queue();
        std::lock_guard lock(q.mutex);
        ready.swap(q.callbacks);
    }
    // Run outside the lock: a callback may post.
    for (auto& callback : ready) {
        if (callback) {
            callback();
        }
    }
}

std::size_t MainThread::pending() {
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    return q.callbacks.size();
}

}  // namespace engine

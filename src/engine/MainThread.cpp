#include "engine/MainThread.h"

#include <deque>
#include <mutex>

namespace engine {
namespace {

struct Posted {
    bool owned = false;
    Ref<Object> owner;
    std::function<void()> callback;
};

struct Queue {
    std::mutex mutex;
    std::deque<Posted> callbacks;
    std::function<void()> waker;
};

// Never destroyed: a service thread may still post while the program exits.
Queue& queue() {
    static Queue* q = new Queue;
    return *q;
}

void push(Posted posted) {
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    q.callbacks.push_back(std::move(posted));
    if (q.waker) q.waker();
}

}  // namespace

void MainThread::post(Ref<Object> owner, std::function<void()> callback) {
    push({true, std::move(owner), std::move(callback)});
}

void MainThread::postUnowned(std::function<void()> callback) { push({false, nullptr, std::move(callback)}); }

void MainThread::drain() {
    std::deque<Posted> ready;
    {
        Queue& q = queue();
        std::lock_guard lock(q.mutex);
        ready.swap(q.callbacks);
    }
    // Run outside the lock: a callback may post. The owner is read only here,
    // on the main thread, where objects are destroyed.
    for (Posted& posted : ready) {
        if (posted.callback && (!posted.owned || posted.owner)) {
            posted.callback();
        }
    }
}

void MainThread::clear() {
    std::deque<Posted> dropped;
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    dropped.swap(q.callbacks);
}

void MainThread::setWaker(std::function<void()> waker) {
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    q.waker = std::move(waker);
}

std::size_t MainThread::pending() {
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    return q.callbacks.size();
}

}  // namespace engine

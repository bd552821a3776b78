#include "engine/MainThread.h"

#include <deque>
#include <mutex>

namespace engine {
namespace {

struct Queue {
    std::mutex mutex;
    std::deque<std::function<void()>> callbacks;
    std::function<void()> waker;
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
    if (q.waker) q.waker();
}

void MainThread::drain() {
    std::deque<std::function<void()>> ready;
    {
        Queue& q = queue();
        std::lock_guard lock(q.mutex);
        ready.swap(q.callbacks);
    }
    // Run outside the lock: a callback may post. A bound callback reads its
    // target's life only here, on the main thread, where objects are destroyed.
    for (std::function<void()>& callback : ready) {
        if (callback) callback();
    }
}

void MainThread::clear() {
    std::deque<std::function<void()>> dropped;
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

#pragma once
// A list of listeners, called in the order they were added. Listeners may add
// or remove listeners while the event runs: one added meanwhile waits for the
// next invocation, one removed meanwhile is not called any more. When a
// listener destroys the event itself (a button's listener that destroys the
// button's object), the invocation stops there: the rest would be called with
// a sender that is gone.
//
// The game connects a listener to its owner, `connect(owner, &Owner::method)`
// or `connect(owner, callable)`: the connection ends with the owner, as a
// scoped connection does, so an event that outlives its listeners (a
// service's event, a caption's language) never calls into one that is gone,
// and drops it. `addListener` is for a listener that holds nothing that can
// go before the event does.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Bound.h"

namespace engine {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = int;

    Event() = default;
    // A copy has the listeners, not the identity: removing a listener from
    // one leaves the other alone.
    Event(const Event& other) : listeners_(copyOf(other.listeners_)), nextId_(other.nextId_) {}
    Event& operator=(const Event& other) {
        listeners_ = copyOf(other.listeners_);
        nextId_ = other.nextId_;
        return *this;
    }
    ~Event() { *alive_ = false; }

    ListenerId addListener(Listener listener) { return add(std::move(listener), {}); }
    template <class Owner, class F>
    ListenerId connect(Owner& owner, F listener) {
        return add(bound(owner, std::move(listener)), [life = detail::lifeOf(owner)] { return life.alive(); });
    }
    void removeListener(ListenerId id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void removeAllListeners() { listeners_.clear(); }
    // The connections whose owners still live, and the plain listeners.
    std::size_t listenerCount() const {
        return static_cast<std::size_t>(std::count_if(listeners_.begin(), listeners_.end(),
                                                      [](const Entry& e) { return e.live(); }));
    }

    void invoke(Args... args) const {
        const std::shared_ptr<bool> alive = alive_;
        const std::vector<Entry> snapshot = listeners_;
        for (const Entry& entry : snapshot) {
            if (!*alive) {
                return;
            }
            if (std::none_of(listeners_.begin(), listeners_.end(), [&](const Entry& e) { return e.id == entry.id; })) {
                continue;
            }
            (*entry.listener)(args...);
        }
        if (*alive) std::erase_if(listeners_, [](const Entry& e) { return !e.live(); });
    }

private:
    struct Entry {
        ListenerId id;
        // Shared with the snapshot of a running invocation, so a listener
        // that removes itself keeps running to its end.
        std::shared_ptr<Listener> listener;
        // A connection's: whether its owner still lives.
        std::function<bool()> ownerAlive;
        bool live() const { return !ownerAlive || ownerAlive(); }
    };
    ListenerId add(Listener listener, std::function<bool()> ownerAlive) {
        std::erase_if(listeners_, [](const Entry& e) { return !e.live(); });
        listeners_.push_back({nextId_, std::make_shared<Listener>(std::move(listener)), std::move(ownerAlive)});
        return nextId_++;
    }
    static std::vector<Entry> copyOf(const std::vector<Entry>& entries) {
        std::vector<Entry> copy;
        for (const Entry& e : entries) {
            copy.push_back({e.id, std::make_shared<Listener>(*e.listener), e.ownerAlive});
        }
        return copy;
    }

    // Connections whose owners are gone are dropped as the event runs.
    mutable std::vector<Entry> listeners_;
    ListenerId nextId_ = 1;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine

#pragma once
// The one way to tie a callback to the life of what it calls:
//
//   bound(target, &T::method)   calls target.method(args...)
//   bound(target, callable)     calls callable(args...)
//
// while `target` lives, and does nothing once it is gone. The target is a
// scene object or component (a Ref watches it) or a plain object with a
// `const Lifetime& lifetime() const` (engine/Lifetime.h). A bound callback
// never keeps its target alive, so it may sit in a queue, a timer or another
// object's event for as long as it likes. A callable bound to a target may
// use the target freely (capture `this`): it only runs while it lives.
//
// Events take their listeners the same way (Event::connect), and what a
// component starts (routines, tweens) is its own already: nothing of ours
// holds a callback that can outlive what it touches.
//
// Call a bound callback where its target is used: the main thread for a
// component's (a Ref is read there only).
#include <concepts>
#include <type_traits>
#include <utility>

#include "engine/Lifetime.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine {

namespace detail {

template <class T>
concept HasLifetime = requires(const T& t) {
    { t.lifetime() } -> std::convertible_to<const Lifetime&>;
};

// A plain object's life: the object while its Lifetime lasts.
template <class T>
class PlainLife {
public:
    explicit PlainLife(T& target) : watch_(target.lifetime().watch()), target_(&target) {}
    T* get() const { return watch_.alive() ? target_ : nullptr; }
    bool alive() const { return watch_.alive(); }

private:
    Lifetime::Watch watch_;
    T* target_;
};

// A scene object's or component's life: its Ref.
template <class T>
class ObjectLife {
public:
    explicit ObjectLife(T& target) : ref_(&target) {}
    T* get() const { return ref_.get(); }
    bool alive() const { return static_cast<bool>(ref_); }

private:
    Ref<T> ref_;
};

template <class T>
    requires std::derived_from<T, Object> || HasLifetime<T>
auto lifeOf(T& target) {
    if constexpr (std::derived_from<T, Object>) {
        return ObjectLife<T>(target);
    } else {
        return PlainLife<T>(target);
    }
}

}  // namespace detail

template <class T, class F>
    requires std::derived_from<T, Object> || detail::HasLifetime<T>
auto bound(T& target, F call) {
    return [life = detail::lifeOf(target), call = std::move(call)](auto&&... args) mutable {
        T* alive = life.get();
        if (!alive) return;
        if constexpr (std::is_member_function_pointer_v<F>) {
            (alive->*call)(std::forward<decltype(args)>(args)...);
        } else {
            call(std::forward<decltype(args)>(args)...);
        }
    };
}

}  // namespace engine

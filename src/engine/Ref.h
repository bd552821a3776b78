#pragma once
// A weak handle to a scene object or component. It never keeps its target
// alive: once the target is destroyed the handle equals none (nullptr) and
// converts to false. Dereferencing none is a programming error, caught in
// every build: the program says so in the log and stops, rather than run on
// through a null pointer (get() is the way to ask).
//
// Only the main thread, where objects are destroyed, may read a handle (get,
// ->, a comparison, bool). Copying, moving and converting one to a handle of
// a base class never read it, so another thread may carry one around.
#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/Object.h"

namespace engine {

namespace detail {
[[noreturn]] void dereferencedNone();
}  // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : anchor_(target ? static_cast<const Object*>(target)->anchor_ : nullptr) {}
    Ref(T& target) : Ref(&target) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : anchor_(other.anchor_) {}

    T* get() const {
        return anchor_ && anchor_->target ? static_cast<T*>(anchor_->target) : nullptr;
    }
    T* operator->() const {
        T* target = get();
        if (!target) [[unlikely]]
            detail::dereferencedNone();
        return target;
    }
    T& operator*() const { return *operator->(); }
    // Liveness needs no cast, so a handle to a type known only by name (a
    // forward declaration) can still be tested.
    explicit operator bool() const { return anchor_ && anchor_->target; }

    friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }
    template <class U>
    friend bool operator==(const Ref& a, const Ref<U>& b) {
        return a.get() == b.get();
    }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    template <class>
    friend class Ref;

    std::shared_ptr<detail::Anchor> anchor_;
};

}  // namespace engine

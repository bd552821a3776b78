#pragma once
// The life of a plain object (one that is not a scene object or component)
// that hands out callbacks: a member Lifetime ends when the object does, and
// every callback bound to the object (engine/Bound.h) does nothing from then
// on. Scene objects and components need none: a Ref watches their life.
//
// Declare it as the last member, so that it ends before any other member
// goes: a callback that runs meanwhile on the main thread finds the object
// gone, not half taken apart. A copy is a new life, as a copied object is a
// new object. Whether it has ended may be asked from any thread.
#include <memory>

namespace engine {

class Lifetime {
public:
    Lifetime() = default;
    Lifetime(const Lifetime&) : Lifetime() {}
    Lifetime& operator=(const Lifetime&) { return *this; }

    // What a callback keeps to ask whether the life has ended.
    class Watch {
    public:
        bool alive() const { return !life_.expired(); }

    private:
        friend class Lifetime;
        explicit Watch(std::weak_ptr<const char> life) : life_(std::move(life)) {}
        std::weak_ptr<const char> life_;
    };
    Watch watch() const { return Watch(life_); }

    // Ends it before the object does, where the object must refuse its
    // callbacks before its destructor runs (waiting for a worker thread).
    void end() { life_.reset(); }

private:
    std::shared_ptr<const char> life_ = std::make_shared<const char>();
};

}  // namespace engine

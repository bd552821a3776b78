#pragma once
// What scene objects and components have in common: an identity that weak
// handles (Ref) can watch. When the object goes away its anchor is cleared, so
// every handle to it reads as none from then on.
#include <cstdint>
#include <memory>

namespace engine {

class Object;

namespace detail {
struct Anchor {
    Object* target = nullptr;
};
}  // namespace detail

class Object {
public:
    virtual ~Object();
    // A copy is a new object with its own identity; handles to the original
    // keep pointing at the original.
    Object(const Object&);
    Object& operator=(const Object&) = delete;

    // Creation order within the engine; later objects have larger serials.
    std::uint64_t serial() const { return serial_; }

protected:
    Object();

private:
    template <class>
    friend class Ref;
    friend class World;

    std::shared_ptr<detail::Anchor> anchor_;
    std::uint64_t serial_ = 0;
};

}  // namespace engine

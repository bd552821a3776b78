/*
 * Gives each object, copies included, an anchor of its own and nulls that anchor's target in the
 * destructor, so surviving holders read none.
 */
#include "engine/Object.h"

#include <cstdlib>

#include "engine/Log.h"
#include "engine/Ref.h"

namespace engine {

void detail::dereferencedNone() {
    Log::error("dereferenced a Ref that is none: its object or component was destroyed");
    std::abort();
}

Object::Object() : anchor_(std::make_shared<detail::Anchor>(detail::Anchor{this})) {}

Object::Object(const Object&) : Object() {}

Object::~Object() { anchor_->target = nullptr; }

}  // namespace engine

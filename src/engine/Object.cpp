/*
 * Gives each object, copies included, its own anchor, cleared on destruction.
 */
#include "engine/Object.h"

namespace engine {

Object::Object() : anchor_(std::make_shared<detail::Anchor>(detail::Anchor{this})) {}

Object::Object(const Object&) : Object() {}

Object::~Object() { anchor_->target = nullptr; }

}  // namespace engine

/*
 * Links a component to the rest of the engine. Services, routines and tweens are reached through
 * the owning object, so the component must be attached before they are used. Enabling and the
 * draw-change notices also work earlier: the flag is simply stored, and the notices do nothing.
 */
#include "engine/Component.h"

#include <cassert>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Routines.h"
#include "engine/Tweens.h"
#include "engine/World.h"

namespace engine {

// The fields left out, owner_ and the lifecycle flags among them, start at their defaults, so a
// copy belongs to no object at first. cloner_ is carried over so that the copy can be cloned in
// turn.
Component::Component(const Component& other) : Object(other), cloner_(other.cloner_), enabled_(other.enabled_) {}

Component::~Component() = default;

SceneObject& Component::sceneObject() const {
    assert(owner_ && "a component is used before it was added to an object");
    return *owner_;
}

const std::string& Component::name() const { return sceneObject().name(); }

void Component::setEnabled(bool enabled) {
    if (owner_) {
        // For an owned component the change is left to the world; enabled_ is not written here.
        sceneObject().engine().world().setEnabled(*this, enabled);
    } else {
        enabled_ = enabled;
    }
}

void Component::drawChanged() const {
    if (owner_) {
        engine().world().drawChanged(*owner_);
    }
}

void Component::drawOrderChanged() const {
    if (owner_) {
        engine().world().drawOrderChanged();
    }
}

Engine& Component::engine() const { return sceneObject().engine(); }
Time& Component::time() const { return engine().time(); }
Input& Component::input() const { return engine().input(); }
SceneManager& Component::scenes() const { return engine().scenes(); }
OwnedTweens Component::tweens() { return {engine().allTweens(), *this}; }
Preferences& Component::prefs() const { return engine().prefs(); }
Resources& Component::resources() const { return engine().resources(); }
Backend& Component::backend() const { return engine().backend(); }

void Component::startRoutine(std::string name, Routine routine) {
    // Only the object's state is checked, so a disabled component on an active object gets past
    // this.
    if (!sceneObject().activeInHierarchy()) {
        Log::warn("routine " + name + " not started: " + sceneObject().path() + " is inactive");
        return;
    }
    engine().routines().start(*this, std::move(name), std::move(routine));
}

void Component::stopRoutine(std::string_view name) { engine().routines().stop(*this, name); }

void Component::stopAllRoutines() { engine().routines().stopAll(*this); }

bool Component::isRoutineRunning(std::string_view name) const { return engine().routines().isRunning(*this, name); }

void Component::describe(nlohmann::json& /*out*/) const {}

}  // namespace engine

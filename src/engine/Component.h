#pragma once
// A behaviour attached to a scene object. The engine calls its hooks:
//   awake()        once, when the component is created on an active object, or
//                  when its object first becomes active (scene builds wake all
//                  their objects when the build is done)
//   onEnable()     each time it becomes active and enabled
//   start()        once, before its first update()
//   update()       every frame, lateUpdate() after all updates, routines and tweens
//   onPointerDown() / onPointerUp()  a press on its object's collider, and the
//                  release of that press (wherever the pointer is by then)
//   onDisable()    each time it stops being active and enabled
//   onDestroy()    when it goes away, if it was ever woken
// Hooks of components on inactive objects, and of disabled components, do not
// run (awake excepted, which only needs an active object).
//
// A component is copied by its copy constructor when its object is cloned:
// fields are copied, identity and lifecycle state are not. A component with
// Ref fields overrides remapRefs() so that handles into the cloned subtree
// follow the copy.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

// Only the components that describe themselves pay for the whole JSON library.
#include <nlohmann/json_fwd.hpp>

#include "engine/Object.h"

namespace engine {

class Backend;
class CloneMap;
class Engine;
class Input;
class Preferences;
class Resources;
class Routine;
class SceneManager;
class SceneObject;
class Time;
class OwnedTweens;

class Component : public Object {
public:
    ~Component() override;

    SceneObject& sceneObject() const;
    // The name of its scene object.
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Its object is active in the hierarchy and it is enabled: its hooks run.
    bool isActiveAndEnabled() const { return live_; }

    // The engine's services.
    Engine& engine() const;
    Time& time() const;
    Input& input() const;
    SceneManager& scenes() const;
    // What it starts here is owned by it (see Tweens.h).
    OwnedTweens tweens();
    Preferences& prefs() const;
    Resources& resources() const;
    Backend& backend() const;

    // Stepped routines belong to this component: they stop when it is
    // destroyed or its object becomes inactive. A routine runs at once up to
    // its first wait. Starting one while the object is inactive is refused
    // with a warning. Stopping by name stops every routine of that name.
    void startRoutine(std::string name, Routine routine);
    void stopRoutine(std::string_view name);
    void stopAllRoutines();
    bool isRoutineRunning(std::string_view name) const;

    // Adds the fields worth showing in a scene dump to `out`, an object shared
    // by all components of the scene object.
    virtual void describe(nlohmann::json& out) const;

protected:
    Component() = default;
    Component(const Component& other);

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onPointerDown() {}
    virtual void onPointerUp() {}
    // A named message sent to every live component of an object.
    virtual void onMessage(std::string_view /*message*/) {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void remapRefs(const CloneMap& /*map*/) {}

    // For a field that shows in the draw list: a change tells the draw list
    // to take this object's items again; setting the same value costs nothing.
    template <class T, class U>
    void setDrawn(T& field, U&& value) {
        if (field == value) {
            return;
        }
        field = std::forward<U>(value);
        drawChanged();
    }
    void drawChanged() const;
    // Where it comes in the draw list changed (a sorting order).
    void drawOrderChanged() const;

private:
    friend class SceneObject;
    friend class World;
    friend class PointerDispatcher;

    using Cloner = std::unique_ptr<Component> (*)(const Component&);

    SceneObject* owner_ = nullptr;
    Cloner cloner_ = nullptr;
    std::size_t slot_ = 0;       // place in the world's list of components
    std::uint8_t kinds_ = 0;     // which of the world's lists it is in
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;
    bool started_ = false;
    bool destroying_ = false;
};

}  // namespace engine

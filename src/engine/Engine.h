#pragma once
// The engine: the objects of the scene, the services components use, and the
// frame loop (runFrame) that drives them all. Nothing here knows the game or
// SDL; a Backend supplies input, time and output.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/DrawList.h"
#include "engine/InputEvent.h"
#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Physics.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/Tweens.h"

namespace engine {

class Backend;
class Camera;
class DrawListBuilder;
class Preferences;
class Resources;
class Routines;
class World;
class PointerDispatcher;

class Engine {
public:
    Engine(Backend& backend, Preferences& prefs, Resources& resources);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // One frame of the game; the order of its steps is written down there.
    void runFrame();

    // Real seconds from the end of this frame until the game needs another
    // one when no input comes: 0 while anything moves or waits for the next
    // frame (a running tween, a routine's next frame, a queued callback, a
    // scene on its way, a finger on the screen, a component that asked, a
    // routine's condition that holds), the earliest timed wait otherwise (a
    // failed save's next try too), infinity when only input can change what
    // shows. A loop may sleep that long, telling Time::restUntil, so that
    // the frame after advances the game by all of it.
    double nextWakeSeconds() const;
    // For a component that changes what shows by itself, from its update():
    // it wants a frame within `seconds` of real time (0: the next one). Asked
    // each frame it still wants one; forgotten when the next frame starts.
    void wakeWithin(double seconds);

    void requestQuit() { quitRequested_ = true; }

    // The app paused as a phone pauses one that its own screens cover (an
    // ad, a video): scaled time stands still, so routines and tweens on it
    // wait, and every sound holds where it is. Frames still run and real
    // time goes on, so what covers the app keeps working.
    void setPaused(bool paused);
    bool paused() const { return time_.paused(); }
    // Runs once a frame as soon as the frame's input is known, before any of
    // it reaches a component or a widget: the device's own screens take the
    // keys meant for them here.
    void setInputFilter(std::function<void(Input&)> filter) { inputFilter_ = std::move(filter); }
    bool quitRequested() const { return quitRequested_; }
    // A drag of the screen (pages that follow the finger) took over the
    // press: the widget under it stops looking pressed while it lasts. Its
    // release still reaches the widget as always.
    void dragTookThePress();

    // Services.
    Backend& backend() const { return backend_; }
    Preferences& prefs() const { return prefs_; }
    Resources& resources() const { return resources_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    const Input& input() const { return input_; }
    SceneManager& scenes() { return scenes_; }
    const SceneManager& scenes() const { return scenes_; }
    // What runs; a tween is started by the component it belongs to
    // (Component::tweens()), so none is left without an owner by accident.
    const Tweens& tweens() const { return tweens_; }
    Physics& physics() { return physics_; }
    const Physics& physics() const { return physics_; }
    Routines& routines() { return *routines_; }

    // Queues an event for the next frame's input, after the backend's own
    // (scripts and tests drive the game this way).
    void injectEvent(InputEvent event);

    // Objects. A new object without a parent is a root of the current scene.
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    // A deep copy of `original` with its children and components, named
    // original's name + "(Clone)". Under `parent` it keeps original's local
    // placement; without one it is a root at original's world placement.
    // Handles into the copied subtree are remapped to the copies.
    SceneObject& clone(const SceneObject& original, SceneObject* parent = nullptr);
    // At the end of the frame.
    void destroy(SceneObject& object);
    void destroy(Component& component);
    // At once: references to it equal none when the call returns.
    void destroyImmediate(SceneObject& object);
    void destroyImmediate(Component& component);
    // Moves the object's root to the persistent root, which scene loads keep.
    void dontDestroyOnLoad(SceneObject& object);

    // The first active object of that name, scene before persistent, in
    // hierarchy order.
    SceneObject* find(std::string_view name) const;
    // The first component of type T on an active object, in hierarchy order.
    template <class T>
    T* findObjectOfType() const;
    // Every object, active or not, in hierarchy order: the scene's roots, then
    // the persistent ones, each followed by its descendants.
    std::vector<SceneObject*> objects() const;

    // The first active and enabled camera; nullptr when there is none.
    Camera* mainCamera() const;
    // Where an object shows on screen, in canvas pixels: the rect of a UI
    // element, else the screen bounds of a sprite, else of a collider.
    std::optional<Rect> screenRectOf(const SceneObject& object) const;
    // The centre of its screen rect, else its position as seen on screen
    // (through its canvas, or the main camera); nullopt when neither shows it.
    std::optional<Vec2> screenPointOf(const SceneObject& object) const;

    // A clip by resource path; nullopt (the backend says why) when missing.
    std::optional<AudioClip> loadAudioClip(std::string_view path);

    // The draw list presented last.
    const DrawList& lastDrawList() const;
    // The shown picture is moved by this many canvas pixels (the device
    // shaking the screen); input is not.
    void setScreenOffset(Vec2 offset) { screenOffset_ = offset; }
    Vec2 screenOffset() const { return screenOffset_; }

    // For the engine's own classes.
    World& world() { return *world_; }
    const World& world() const { return *world_; }

private:
    friend class Component;
    Tweens& allTweens() { return tweens_; }

    Backend& backend_;
    Preferences& prefs_;
    Resources& resources_;
    Time time_;
    Input input_;
    std::vector<InputEvent> events_;    // carried over to this frame, then new ones
    std::vector<InputEvent> injected_;
    std::unique_ptr<Routines> routines_;
    Tweens tweens_;
    Physics physics_;
    std::unique_ptr<World> world_;
    SceneManager scenes_;
    std::unique_ptr<PointerDispatcher> pointer_;
    std::unique_ptr<DrawListBuilder> drawList_;
    Vec2 screenOffset_;
    double wakeWithin_;
    bool quitRequested_ = false;
    std::function<void(Input&)> inputFilter_;
};

template <class T>
T* Engine::findObjectOfType() const {
    for (SceneObject* object : objects()) {
        if (object->activeInHierarchy()) {
            if (T* found = object->getComponent<T>()) {
                return found;
            }
        }
    }
    return nullptr;
}

}  // namespace engine

#include "engine/Engine.h"

#include <algorithm>
#include <limits>

#include "engine/Backend.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/DrawListBuilder.h"
#include "engine/MainThread.h"
#include "engine/PointerDispatcher.h"
#include "engine/Preferences.h"
#include "engine/RectTransform.h"
#include "engine/Routines.h"
#include "engine/Sprite.h"
#include "engine/World.h"

namespace engine {

Engine::Engine(Backend& backend, Preferences& prefs, Resources& resources)
    : backend_(backend),
      prefs_(prefs),
      resources_(resources),
      routines_(std::make_unique<Routines>(time_)),
      tweens_(time_),
      physics_(*this),
      world_(std::make_unique<World>(*this)),
      scenes_(*this),
      pointer_(std::make_unique<PointerDispatcher>(*this)),
      drawList_(std::make_unique<DrawListBuilder>(*this)),
      wakeWithin_(std::numeric_limits<double>::infinity()) {
    MainThread::setWaker([&backend] { backend.wake(); });
}

Engine::~Engine() {
    // Objects first, while the world is still there: their onDisable and
    // onDestroy may use every service, look-ups and destroys included.
    world_->unloadAll();
    // What was posted for this engine's objects must not run in the next one.
    MainThread::setWaker(nullptr);
    MainThread::clear();
}

// One frame, always in this order:
//   1. time advances: by the fixed step, or by the backend's wall clock
//   2. callbacks posted from other threads run (MainThread::drain)
//   3. a pending scene load: the old scene goes, the new one is built and woken
//   4. start() of every component that became live since the last frame, so
//      whatever the loaded scene, the last frame or a posted callback made is
//      started before a press can reach it
//   5. input: events become this frame's pointer, touches and keys; the
//      input filter takes what is not the game's; a press goes to the UI
//      widget under the pointer, else to the collider under it
//   6. start() of the components made by the input's handlers
//   7. update()
//   8. routines waiting on time or on the next frame
//   9. tweens
//  10. lateUpdate() (grid layouts arrange here)
//  11. routines waiting for the end of the frame
//  12. destroys asked for during the frame
//  13. preferences written, if anything changed (after a failed write the
//      next try waits a while)
//  14. the draw list is brought up to date and presented
void Engine::runFrame() {
    time_.beginFrame(backend_.wallSeconds());
    wakeWithin_ = std::numeric_limits<double>::infinity();
    MainThread::drain();
    scenes_.processPending();
    world_->startPending();

    backend_.pollEvents(events_);
    events_.insert(events_.end(), injected_.begin(), injected_.end());
    injected_.clear();
    input_.beginFrame(events_);
    if (input_.quitEvent()) {
        requestQuit();
    }
    if (inputFilter_) inputFilter_(input_);
    pointer_->dispatch();

    world_->startPending();
    world_->updateAll();
    routines_->resume(Routines::Phase::Frame);
    tweens_.step();
    world_->lateUpdateAll();
    routines_->resume(Routines::Phase::EndOfFrame);
    world_->flushDestroys();
    prefs_.flushIfDue(time_.realtimeSinceStartup());
    backend_.present(drawList_->update(screenOffset_));
}

const DrawList& Engine::lastDrawList() const { return drawList_->list(); }

double Engine::nextWakeSeconds() const {
    if (MainThread::pending() > 0 || scenes_.loadPending() || tweens_.count() > 0 || !injected_.empty() ||
        input_.touchCount() > 0 || input_.pointer().pressed) {
        return 0.0;
    }
    // A save that failed is tried again on a frame.
    const double retry = prefs_.secondsToRetry(time_.realtimeSinceStartup());
    return std::max(std::min({wakeWithin_, routines_->secondsUntilDue(), retry}), 0.0);
}

void Engine::wakeWithin(double seconds) { wakeWithin_ = std::min(wakeWithin_, std::max(seconds, 0.0)); }

void Engine::dragTookThePress() { pointer_->dragTookThePress(); }

void Engine::setPaused(bool paused) {
    if (paused == time_.paused()) return;
    time_.setPaused(paused);
    backend_.setAudioPaused(paused);
}

void Engine::injectEvent(InputEvent event) { injected_.push_back(std::move(event)); }

SceneObject& Engine::createObject(std::string name, SceneObject* parent) {
    return world_->create(std::move(name), parent);
}

SceneObject& Engine::clone(const SceneObject& original, SceneObject* parent) { return world_->clone(original, parent); }

void Engine::destroy(SceneObject& object) { world_->destroyLater(object); }

void Engine::destroy(Component& component) { world_->destroyLater(component); }

void Engine::destroyImmediate(SceneObject& object) { world_->destroyNow(object); }

void Engine::destroyImmediate(Component& component) { world_->destroyNow(component); }

void Engine::dontDestroyOnLoad(SceneObject& object) { world_->makePersistent(object); }

SceneObject* Engine::find(std::string_view name) const { return world_->find(name); }

std::vector<SceneObject*> Engine::objects() const { return world_->objects(); }

Camera* Engine::mainCamera() const { return world_->firstLiveCamera(); }

std::optional<Rect> Engine::screenRectOf(const SceneObject& object) const {
    if (const auto* rect = object.getComponent<RectTransform>()) {
        return rect->screenRect();
    }
    const Camera* camera = mainCamera();
    if (!camera) {
        return std::nullopt;
    }
    if (const auto* sprite = object.getComponent<Sprite>()) {
        return camera->worldToScreenRect(sprite->bounds());
    }
    if (const auto* collider = object.getComponent<Collider>()) {
        return camera->worldToScreenRect(collider->worldBounds());
    }
    return std::nullopt;
}

std::optional<Vec2> Engine::screenPointOf(const SceneObject& object) const {
    if (const std::optional<Rect> rect = screenRectOf(object)) {
        return rect->center();
    }
    if (const std::optional<UiPlacement> placement = RectTransform::placementOf(object)) {
        return placement->pivot;
    }
    if (const Camera* camera = mainCamera()) {
        const Vec3 p = camera->worldToScreenPoint(object.position());
        return Vec2{p.x, p.y};
    }
    return std::nullopt;
}

std::optional<AudioClip> Engine::loadAudioClip(std::string_view path) {
    const ClipId id = backend_.loadClip(std::string(path));
    if (id < 0) {
        return std::nullopt;
    }
    return AudioClip{std::string(path), id};
}

}  // namespace engine

#pragma once
// The engine's objects and their lifecycle: who owns what, when hooks run,
// and the passes of the frame that call them. Only the engine's own classes
// use it; game code goes through Engine, SceneObject and Component.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"

namespace engine {

class Camera;
class Collider;
class Engine;
class Sprite;

class World {
public:
    explicit World(Engine& engine);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Engine& engine() const { return engine_; }

    SceneObject& create(std::string name, SceneObject* parent);
    SceneObject& clone(const SceneObject& original, SceneObject* parent);
    void destroyLater(SceneObject& object);
    void destroyLater(Component& component);
    void destroyNow(SceneObject& object);
    void destroyNow(Component& component);
    void makePersistent(SceneObject& object);
    // Destroys every object that is not persistent.
    void unloadScene();
    // Destroys every object, persistent ones too, and whatever their hooks
    // make on the way out.
    void unloadAll();

    // While a batch is open (a scene build, a clone) components are not woken;
    // closing the last one wakes them, in the order they were made.
    void beginBatch() { ++batchDepth_; }
    void endBatch();

    // Passes of the frame.
    void startPending();
    void updateAll();
    void lateUpdateAll();
    void flushDestroys();

    SceneObject* find(std::string_view name) const;
    std::vector<SceneObject*> objects() const;
    const std::vector<std::unique_ptr<SceneObject>>& sceneRoots() const { return sceneRoots_; }
    const std::vector<std::unique_ptr<SceneObject>>& persistentRoots() const { return persistentRoots_; }

    // Live components of a kind, in creation order.
    std::vector<Sprite*> liveSprites() const;
    std::vector<Collider*> liveColliders() const;
    Camera* firstLiveCamera() const;

    // What has changed for the draw list since it was last brought up to
    // date: the order of what draws (what is live, where it hangs), and the
    // look or place of something that draws.
    struct DrawChanges {
        bool order = true;
        bool items = true;
    };
    DrawChanges& drawChanges() { return drawChanges_; }
    void drawOrderChanged() { drawChanges_.order = true; }
    // What the object itself draws changed (colour, text, rect...).
    void drawChanged(SceneObject& object);
    // The object's transform changed: its world matrix and those below go stale.
    void moved(SceneObject& object);

    // Called by SceneObject and Component.
    void attach(SceneObject& object, std::unique_ptr<Component> component, Component::Cloner cloner);
    void setActive(SceneObject& object, bool active);
    void setEnabled(Component& component, bool enabled);
    void setParent(SceneObject& object, SceneObject* parent, bool keepWorldPosition);
    std::vector<std::unique_ptr<SceneObject>>& siblingsOf(const SceneObject& object);
    bool isPersistent(const SceneObject& object) const;

private:
    // kDraws: kinds whose being there or live changes what draws, or where.
    enum Kind : std::uint8_t { kSprite = 1, kCollider = 2, kCamera = 4, kDraws = 8 };

    void add(Component& component);
    void refresh(Component& component);
    void setLive(Component& component, bool live);
    void refreshTree(std::vector<Ref<SceneObject>>& changed);
    void propagate(SceneObject& object, bool active);
    void stamp(Object& object) { object.serial_ = nextSerial_++; }
    struct Shape;
    SceneObject& copyTree(const Shape& shape, SceneObject* parent, CloneMap& map, std::vector<Component*>& made);
    std::unique_ptr<SceneObject> detach(SceneObject& object);
    void runNestedDestroys();
    template <class T>
    std::vector<T*> live(Kind kind) const;
    // Calls `pass` on every live, started component in creation order,
    // visiting only the live ones.
    template <class Pass>
    void eachLive(Pass pass);

    Engine& engine_;
    std::vector<std::unique_ptr<SceneObject>> sceneRoots_;
    std::vector<std::unique_ptr<SceneObject>> persistentRoots_;
    std::vector<Component*> components_;  // creation order; nullptr where one was destroyed
    std::vector<Ref<Component>> toWake_;
    std::vector<Ref<Component>> toStart_;
    std::vector<Ref<SceneObject>> objectsToDestroy_;
    std::vector<Ref<Component>> componentsToDestroy_;
    std::vector<Ref<SceneObject>> nestedObjectDestroys_;
    std::vector<Ref<Component>> nestedComponentDestroys_;
    // Slots of the live components, in creation order; taken again after a
    // component comes alive or goes, or the list of components is compacted.
    std::vector<std::size_t> liveSlots_;
    bool liveSlotsStale_ = true;
    DrawChanges drawChanges_;
    mutable Camera* camera_ = nullptr;  // the first live camera, when known
    mutable bool cameraKnown_ = false;
    std::uint64_t nextSerial_ = 1;
    int batchDepth_ = 0;
    int destroyDepth_ = 0;
    bool compactNeeded_ = false;
};

}  // namespace engine

/*
 * Keeps the trees of scene objects and the flat list of their components, and calls the
 * components' hooks as objects are activated, moved, cloned and destroyed. An object is owned by
 * its parent's child list or by one of two root lists; a component is owned by its object, while
 * components_ holds bare pointers in creation order for the frame passes. Changes set flags first
 * and then go through refresh(), which compares them with what the component was last told. Hooks
 * can re-enter these methods, so loops that call them mostly walk copied lists of Ref, which test
 * false once their target is gone. Queued destroys run in flushDestroys(), the one place where
 * slots are renumbered.
 */
#include "engine/World.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/CloneMap.h"
#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/Graphic.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Routines.h"
#include "engine/Sprite.h"

namespace engine {
namespace {

// Puts a parent before its children and siblings in list order. The result holds bare pointers, so
// it is good only while nothing in the tree is freed.
void collectTree(SceneObject& object, std::vector<SceneObject*>& out) {
    out.push_back(&object);
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        collectTree(object.child(i), out);
    }
}

// Takes a snapshot to walk while hooks run: a hook may add or destroy components, which would
// upset an iteration over the object's own list. Components added later are not in it.
std::vector<Ref<Component>> componentRefs(const SceneObject& object) {
    std::vector<Ref<Component>> refs;
    refs.reserve(object.components().size());
    for (const auto& component : object.components()) {
        refs.emplace_back(component.get());
    }
    return refs;
}

}  // namespace

World::World(Engine& engine) : engine_(engine) {}

// The engine has unloaded everything by now; what is left goes without hooks.
World::~World() = default;

SceneObject& World::create(std::string name, SceneObject* parent) {
    auto owned = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
    SceneObject& object = *owned;
    stamp(object);
    object.parent_ = parent;
    // A root starts active; a child takes its parent's state, so a component attached under an
    // inactive parent is not woken until the parent comes on.
    object.activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
    if (parent && parent->destroying_) {
        // Its parent's hooks are running on the way out: it goes with the
        // parent, and its components never wake.
        object.destroying_ = true;
        Log::warn("made " + object.name_ + " under " + parent->path() +
                  ", which is being destroyed: it is destroyed with it");
    }
    if (parent) {
        parent->children_.push_back(std::move(owned));
    } else {
        sceneRoots_.push_back(std::move(owned));
    }
    return object;
}

// The slot is the component's index in components_, which lets a destroy blank its entry without a
// search. The type tests are made once here and kept as bits, so later scans only test a bit; the
// tests are independent, and one component may carry several bits.
void World::add(Component& component) {
    stamp(component);
    component.slot_ = components_.size();
    components_.push_back(&component);
    if (dynamic_cast<Sprite*>(&component)) {
        component.kinds_ |= kSprite;
    }
    if (dynamic_cast<Collider*>(&component)) {
        component.kinds_ |= kCollider;
    }
    if (dynamic_cast<Camera*>(&component)) {
        component.kinds_ |= kCamera;
    }
    if (dynamic_cast<Graphic*>(&component) || dynamic_cast<Canvas*>(&component) ||
        dynamic_cast<RectTransform*>(&component)) {
        component.kinds_ |= kDraws;
    }
    if (component.kinds_ & (kSprite | kCamera | kDraws)) {
        drawOrderChanged();
    }
}

void World::setLive(Component& component, bool live) {
    component.live_ = live;
    // Besides asking for a new list, this tells an eachLive() pass that is running to leave its
    // list and walk the slots instead.
    liveSlotsStale_ = true;
    if (component.kinds_ & (kSprite | kCamera | kDraws)) {
        drawOrderChanged();
    }
    if (component.kinds_ & kCamera) {
        // Needed both ways: a camera going off may be the remembered one, and a camera coming on
        // may stand before it in creation order.
        cameraKnown_ = false;
    }
}

// Flags this object alone; moved() is the one that reaches the objects below.
void World::drawChanged(SceneObject& object) {
    object.drawStale_ = true;
    drawChanges_.items = true;
}

void World::moved(SceneObject& object) {
    drawChanges_.items = true;
    auto mark = [](auto&& self, SceneObject& o) -> void {
        o.drawStale_ = true;
        // Relies on everything below a stale object being stale already. Moving the same parent
        // twice before its matrix is read therefore costs one step the second time, not a walk of
        // the whole subtree.
        if (o.worldStale_) {
            return;
        }
        o.worldStale_ = true;
        for (auto& c : o.children_) {
            self(self, *c);
        }
    };
    mark(mark, object);
}

void World::attach(SceneObject& object, std::unique_ptr<Component> owned, Component::Cloner cloner) {
    Component& component = *owned;
    component.owner_ = &object;
    component.cloner_ = cloner;
    object.components_.push_back(std::move(owned));
    add(component);
    // Comes last, since it reads the owner set above and may run awake() and onEnable(), which may
    // destroy the component. Nothing here touches it afterwards.
    refresh(component);
}

// Brings one component's hooks in line with its object's state and its own
// enabled flag. Inside a batch the work waits for the batch to close.
void World::refresh(Component& component) {
    // What is being destroyed gets no more hooks from here; destroyNow() calls its onDisable() and
    // onDestroy() itself.
    if (component.destroying_ || component.owner_->destroying_) {
        return;
    }
    if (batchDepth_ > 0) {
        // The same component may be queued more than once; a later refresh finds its flags in line
        // and calls no hook.
        toWake_.emplace_back(&component);
        return;
    }
    Ref<Component> alive(&component);
    SceneObject& object = *component.owner_;
    if (object.activeInHierarchy_ && !component.awoken_) {
        // Set before the call, so that an awake() leading back into refresh() is not run a second
        // time. The enabled flag is not asked: a disabled component on an active object still
        // wakes.
        component.awoken_ = true;
        component.awake();
        if (!alive || component.destroying_) {
            return;
        }
    }
    // Worked out after awake(), which may have changed the flags. If awake() disables its own
    // component, the nested refresh finds it neither live nor due to be and calls nothing; back
    // here enabled_ is false, so onEnable() is not called either.
    const bool shouldLive = object.activeInHierarchy_ && component.enabled_ && component.awoken_;
    if (shouldLive && !component.live_) {
        setLive(component, true);
        // A component switched on, off and on again before its start is queued twice;
        // startPending() checks started_ and starts it once.
        if (!component.started_) {
            toStart_.push_back(alive);
        }
        // This hook or onDisable() may destroy the component, which is why `alive` is asked again
        // before the component is read below.
        component.onEnable();
    } else if (!shouldLive && component.live_) {
        setLive(component, false);
        component.onDisable();
    }
    // Routines run only on active objects, whether their component is enabled or not.
    if (alive && !component.owner_->activeInHierarchy_) {
        engine_.routines().stopAll(component);
    }
}

void World::endBatch() {
    // Batches nest, and the inner ones only count down: a clone made during a scene build wakes
    // when the build closes.
    if (--batchDepth_ > 0) {
        return;
    }
    std::vector<Ref<Component>> batch;
    // Emptied before any hook runs, so the loop walks a list that cannot grow. A hook that clones
    // something opens and closes a batch of its own, and those copies wake inside that hook, ahead
    // of the rest of this batch.
    batch.swap(toWake_);
    for (auto& ref : batch) {
        if (Component* component = ref.get()) {
            refresh(*component);
        }
    }
}

void World::refreshTree(std::vector<Ref<SceneObject>>& changed) {
    for (auto& ref : changed) {
        if (SceneObject* object = ref.get()) {
            // Listed when the object's turn comes, so components added to it by hooks of earlier
            // objects are included.
            for (auto& component : componentRefs(*object)) {
                if (component) {
                    refresh(*component);
                }
            }
        }
    }
}

void World::setActive(SceneObject& object, bool active) {
    if (object.activeSelf_ == active) {
        return;
    }
    object.activeSelf_ = active;
    // Under an inactive parent only the object's own flag changes. It takes effect when the parent
    // comes on, since propagate() goes down through the children whose own flag is set.
    const bool parentActive = !object.parent_ || object.parent_->activeInHierarchy_;
    if (parentActive) {
        propagate(object, active);
    }
}

void World::propagate(SceneObject& object, bool active) {
    // Flags first, for the whole subtree, so every hook sees the final state.
    std::vector<Ref<SceneObject>> changed;
    auto mark = [&](auto&& self, SceneObject& o) -> void {
        o.activeInHierarchy_ = active;
        changed.emplace_back(&o);
        for (auto& c : o.children_) {
            // A child switched off itself is inactive before and after, and so is all below it.
            // With A on top, B off under it and C on under B, activating A reaches neither B nor
            // C.
            if (c->activeSelf_) {
                self(self, *c);
            }
        }
    };
    mark(mark, object);
    refreshTree(changed);
}

void World::setEnabled(Component& component, bool enabled) {
    if (component.enabled_ == enabled) {
        return;
    }
    component.enabled_ = enabled;
    refresh(component);
}

// Returns the list that owns the object. A root not found among the persistent ones is taken for a
// scene root, so the object must belong to this world.
std::vector<std::unique_ptr<SceneObject>>& World::siblingsOf(const SceneObject& object) {
    if (object.parent_) {
        return object.parent_->children_;
    }
    for (const auto& root : persistentRoots_) {
        if (root.get() == &object) {
            return persistentRoots_;
        }
    }
    return sceneRoots_;
}

// Persistence belongs to the root: a child is persistent exactly when the top of its tree is.
bool World::isPersistent(const SceneObject& object) const {
    const SceneObject* root = &object;
    while (root->parent_) {
        root = root->parent_;
    }
    return std::any_of(persistentRoots_.begin(), persistentRoots_.end(),
                       [root](const auto& r) { return r.get() == root; });
}

// Hands ownership to the caller, who must store the object or let it be freed. The list is found
// through parent_, so this has to run before parent_ is changed, and parent_ still names the old
// parent afterwards.
std::unique_ptr<SceneObject> World::detach(SceneObject& object) {
    auto& siblings = siblingsOf(object);
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& s) { return s.get() == &object; });
    std::unique_ptr<SceneObject> owned = std::move(*it);
    siblings.erase(it);
    return owned;
}

void World::setParent(SceneObject& object, SceneObject* parent, bool keepWorldPosition) {
    if (parent == object.parent_) {
        return;
    }
    // Such a move would leave a ring of objects owning each other, reachable from no root.
    if (parent && (parent == &object || parent->isChildOf(object))) {
        Log::error("cannot make " + object.path() + " a child of its own descendant " + parent->path());
        return;
    }
    // A destroy in progress takes the whole tree it began with, and only that.
    if (object.destroying_ || (parent && parent->destroying_)) {
        Log::error("cannot move " + object.path() + (parent ? " under " + parent->path() : " to the root") +
                   ": " + (object.destroying_ ? "it" : "the new parent") + " is being destroyed");
        return;
    }
    // Both answers depend on the old chain of parents, so they are taken before the object is
    // detached.
    const Affine world = object.worldMatrix();
    const bool persistent = isPersistent(object);
    drawOrderChanged();
    std::unique_ptr<SceneObject> owned = detach(object);
    object.parent_ = parent;
    if (parent) {
        parent->children_.push_back(std::move(owned));
    } else if (persistent) {
        // A child cut loose from a persistent tree becomes a persistent root itself, so
        // unloadScene() still spares it.
        persistentRoots_.push_back(std::move(owned));
    } else {
        sceneRoots_.push_back(std::move(owned));
    }
    if (keepWorldPosition) {
        const Affine parentWorld = parent ? parent->worldMatrix() : Affine{};
        // Local values are worked out again so that the object stays put under the new parent. A
        // world rotation of 90 under a parent turned by 30 gives 60; a world scale of 6 under a
        // parent scaled by 2 gives 3. On an axis where the parent's scale is 0 there is nothing to
        // divide by, and the old local scale stays.
        object.localPosition_ = parentWorld.invert(world.position(), object.localPosition_);
        object.localRotation_ = world.rotationDegrees() - parentWorld.rotationDegrees();
        const Vec3 ws = world.scale();
        const Vec3 ps = parentWorld.scale();
        object.localScale_ = {ps.x != 0.f ? ws.x / ps.x : object.localScale_.x,
                              ps.y != 0.f ? ws.y / ps.y : object.localScale_.y,
                              ps.z != 0.f ? ws.z / ps.z : object.localScale_.z};
    }
    // Needed even when the object stays in place, since its matrix was worked out through the old
    // parent.
    moved(object);
    // Left to the end because propagate() runs hooks, which should find the object in its new
    // place. An active object moved under an inactive parent has its live components disabled
    // here.
    const bool nowActive = object.activeSelf_ && (!parent || parent->activeInHierarchy_);
    if (nowActive != object.activeInHierarchy_) {
        propagate(object, nowActive);
    }
}

// Moves the whole tree the object hangs in, not just the object, because persistence is decided at
// the root. No hooks run.
void World::makePersistent(SceneObject& object) {
    SceneObject* root = &object;
    while (root->parent_) {
        root = root->parent_;
    }
    if (isPersistent(*root)) {
        return;
    }
    std::unique_ptr<SceneObject> owned = detach(*root);
    persistentRoots_.push_back(std::move(owned));
    drawOrderChanged();
}

// The original's tree as it was before any copy existed: a copy made inside
// the original must not be copied in turn.
struct World::Shape {
    explicit Shape(const SceneObject& o) : object(o) {
        for (const SceneObject* child : o.children()) {
            children.emplace_back(*child);
        }
    }
    // A reference, so the original must outlive the shape; clone() keeps the shape for a single
    // copyTree() call.
    const SceneObject& object;
    std::vector<Shape> children;
};

// Copies depth first, an object's components before its children, so `made` lists a parent's
// components ahead of those below. `map` pairs each original with its copy; references inside the
// copies are left alone until the tree is complete.
SceneObject& World::copyTree(const Shape& shape, SceneObject* parent, CloneMap& map, std::vector<Component*>& made) {
    const SceneObject& original = shape.object;
    SceneObject& copy = create(original.name_, parent);
    map.add(original, copy);
    copy.activeSelf_ = original.activeSelf_;
    // Replaces what create() set from the parent alone: the copy of an object that was switched
    // off starts inactive too.
    copy.activeInHierarchy_ = original.activeSelf_ && (!parent || parent->activeInHierarchy_);
    copy.localPosition_ = original.localPosition_;
    copy.localRotation_ = original.localRotation_;
    copy.localScale_ = original.localScale_;
    for (const auto& component : original.components_) {
        std::unique_ptr<Component> owned = component->cloner_(*component);
        Component& c = *owned;
        c.owner_ = &copy;
        // Passed on so that the copy can itself be cloned.
        c.cloner_ = component->cloner_;
        copy.components_.push_back(std::move(owned));
        add(c);
        map.add(*component, c);
        made.push_back(&c);
    }
    for (const Shape& child : shape.children) {
        copyTree(child, &copy, map, made);
    }
    return copy;
}

// The open batch holds the hooks back until the copy is whole. References are remapped only when
// every pair is in the map, since a component at the top may refer to one far below; then the
// components are queued and the batch closes, so awake() sees references already remapped. Inside
// an outer batch the copies wait for that one to close.
SceneObject& World::clone(const SceneObject& original, SceneObject* parent) {
    beginBatch();
    CloneMap map;
    std::vector<Component*> made;
    const Affine world = original.worldMatrix();
    SceneObject& copy = copyTree(Shape(original), parent, map, made);
    copy.name_ += "(Clone)";
    // A copy without a parent takes the original's world placement as its local one: an original
    // at x 2 under a plain parent at x 10 gives a copy at x 12. With a parent given, the local
    // values are kept as copied.
    if (!parent) {
        copy.localPosition_ = world.position();
        copy.localRotation_ = world.rotationDegrees();
        copy.localScale_ = world.scale();
    }
    for (Component* component : made) {
        component->remapRefs(map);
    }
    for (Component* component : made) {
        refresh(*component);
    }
    endBatch();
    return copy;
}

// Queued as a Ref, so asking twice, or destroying the object by another way first, does no harm:
// flushDestroys() skips what is gone.
void World::destroyLater(SceneObject& object) { objectsToDestroy_.emplace_back(&object); }

void World::destroyLater(Component& component) { componentsToDestroy_.emplace_back(&component); }

// Marks the tree, runs every onDisable(), then every onDestroy(), and only then frees anything, so
// a hook can still reach the other objects of the tree. The reference passed in is dead on return
// unless the destroy had to wait.
void World::destroyNow(SceneObject& object) {
    if (object.destroying_) {
        return;
    }
    if (destroyDepth_ > 0) {
        // A hook of a dying object asked for this: it waits until that one is gone.
        nestedObjectDestroys_.emplace_back(&object);
        return;
    }
    ++destroyDepth_;
    std::vector<SceneObject*> tree;
    collectTree(object, tree);
    // Set before the first hook, so refresh() passes these components by and no hook can switch
    // one back on through setActive() or setEnabled().
    for (SceneObject* o : tree) {
        o->destroying_ = true;
    }
    // Nothing of the tree is freed or moved while its hooks run (destroys wait,
    // moves are refused), but a hook may add components and children: walk
    // copies, and take what was added along at the end.
    for (SceneObject* o : tree) {
        for (auto& c : componentRefs(*o)) {
            if (c && c->live_) {
                setLive(*c, false);
                c->onDisable();
            }
        }
    }
    for (SceneObject* o : tree) {
        for (auto& c : componentRefs(*o)) {
            // A component that never woke, such as one on an object that was never active, goes
            // without onDestroy().
            if (c && c->awoken_) {
                c->onDestroy();
            }
        }
    }
    tree.clear();
    collectTree(object, tree);
    for (SceneObject* o : tree) {
        o->destroying_ = true;
        for (const auto& c : o->components_) {
            c->destroying_ = true;
            engine_.routines().stopAll(*c);
            // Blanked, not erased: the other slot numbers stay right, and a pass that is under way
            // finds nullptr here.
            components_[c->slot_] = nullptr;
        }
    }
    compactNeeded_ = true;
    drawOrderChanged();
    // The pointer handed back is dropped at once, which frees the object and all below it. The
    // depth is still raised, so a destroy asked for meanwhile waits.
    detach(object).reset();
    --destroyDepth_;
    runNestedDestroys();
}

void World::destroyNow(Component& component) {
    if (component.destroying_) {
        return;
    }
    if (destroyDepth_ > 0) {
        nestedComponentDestroys_.emplace_back(&component);
        return;
    }
    ++destroyDepth_;
    // Set before the hooks, so one that destroys or disables this component again finds nothing to
    // do. A hook that destroys the owner object has to wait until the component is gone.
    component.destroying_ = true;
    if (component.live_) {
        setLive(component, false);
        component.onDisable();
    }
    if (component.awoken_) {
        component.onDestroy();
    }
    engine_.routines().stopAll(component);
    components_[component.slot_] = nullptr;
    compactNeeded_ = true;
    // Fetched before the erase, which frees the component.
    auto& list = component.owner_->components_;
    std::erase_if(list, [&](const auto& c) { return c.get() == &component; });
    --destroyDepth_;
    runNestedDestroys();
}

void World::runNestedDestroys() {
    if (destroyDepth_ > 0) {
        return;
    }
    while (!nestedObjectDestroys_.empty() || !nestedComponentDestroys_.empty()) {
        std::vector<Ref<SceneObject>> objects;
        // Taken out of the queues first, because each destroyNow() below ends by running this
        // method again. What a hook asks for is thus done before the rest of this round, and
        // targets that went with an earlier tree are skipped.
        objects.swap(nestedObjectDestroys_);
        std::vector<Ref<Component>> components;
        components.swap(nestedComponentDestroys_);
        for (auto& c : components) {
            if (c) {
                destroyNow(*c);
            }
        }
        for (auto& o : objects) {
            if (o) {
                destroyNow(*o);
            }
        }
    }
}

void World::unloadScene() {
    // A copy, since each destroy takes its root out of sceneRoots_ and hooks may destroy others. A
    // root made by a hook on the way is not in it and stays.
    std::vector<Ref<SceneObject>> roots;
    for (const auto& root : sceneRoots_) {
        roots.emplace_back(root.get());
    }
    for (auto& root : roots) {
        if (root) {
            destroyNow(*root);
        }
    }
}

void World::unloadAll() {
    // Hooks may make new objects on the way out; those go in the next round.
    // A hook that makes one every time it dies would never let this end.
    constexpr int kRounds = 16;
    for (int round = 0; round < kRounds && !(sceneRoots_.empty() && persistentRoots_.empty()); ++round) {
        // Scene objects go first, so their hooks can still reach the persistent ones.
        unloadScene();
        std::vector<Ref<SceneObject>> roots;
        for (const auto& root : persistentRoots_) {
            roots.emplace_back(root.get());
        }
        for (auto& root : roots) {
            if (root) {
                destroyNow(*root);
            }
        }
    }
    if (!sceneRoots_.empty() || !persistentRoots_.empty()) {
        Log::error("objects were still being made while the engine shut down; they go without their hooks");
    }
}

void World::startPending() {
    // Runs until the queue stays empty, so a component that comes alive during another's start()
    // is started in this same call.
    while (!toStart_.empty()) {
        std::vector<Ref<Component>> batch;
        batch.swap(toStart_);
        for (auto& ref : batch) {
            Component* component = ref.get();
            // One switched off before its start is dropped here; refresh() queues it again when it
            // is next enabled.
            if (component && component->live_ && !component->started_) {
                component->started_ = true;
                component->start();
            }
        }
    }
}

// A scene holds thousands of components of which a few hundred are live
// (the level select's far pages are off): a pass visits those. One that comes
// alive during a pass is still called in it when it comes later in creation
// order, as a pass over every component would: from the first change on, the
// pass goes through every component.
template <class Pass>
void World::eachLive(Pass pass) {
    if (liveSlotsStale_) {
        liveSlots_.clear();
        for (std::size_t i = 0; i < components_.size(); ++i) {
            if (components_[i] && components_[i]->live_) {
                liveSlots_.push_back(i);
            }
        }
        liveSlotsStale_ = false;
    }
    // Slots added during the pass lie beyond this and wait for the next one.
    const std::size_t n = components_.size();
    std::size_t next = 0;  // the first slot not visited yet
    for (std::size_t k = 0; k < liveSlots_.size() && !liveSlotsStale_; ++k) {
        const std::size_t slot = liveSlots_[k];
        next = slot + 1;
        Component* component = components_[slot];
        if (component && component->live_ && component->started_) {
            pass(*component);
        }
    }
    if (!liveSlotsStale_) {
        return;
    }
    // Takes over where the list was left. With live slots 2, 5 and 9, if the component in 5
    // switches on the one in 7, `next` is 6 and slots 6 to 9 are walked, so 7 is called if it has
    // started. Had it switched on 3, that one would wait for the next pass.
    for (std::size_t i = next; i < n && i < components_.size(); ++i) {
        Component* component = components_[i];
        if (component && component->live_ && component->started_) {
            pass(*component);
        }
    }
}

void World::updateAll() {
    eachLive([](Component& component) { component.update(); });
}

void World::lateUpdateAll() {
    eachLive([](Component& component) { component.lateUpdate(); });
}

void World::flushDestroys() {
    std::vector<Ref<Component>> components;
    components.swap(componentsToDestroy_);
    for (auto& c : components) {
        if (c) {
            destroyNow(*c);
        }
    }
    // Taken only after the components are done, so objects their hooks asked to destroy still go
    // in this flush. A destroyLater() from an object's hook waits for the next.
    std::vector<Ref<SceneObject>> objects;
    objects.swap(objectsToDestroy_);
    for (auto& o : objects) {
        if (o) {
            destroyNow(*o);
        }
    }
    if (compactNeeded_) {
        // Closes the gaps and renumbers: of A, nullptr, C the last moves from slot 2 to slot 1.
        // The live list holds old slot numbers and must be taken again.
        std::erase(components_, nullptr);
        for (std::size_t i = 0; i < components_.size(); ++i) {
            components_[i]->slot_ = i;
        }
        compactNeeded_ = false;
        liveSlotsStale_ = true;
    }
}

// Searches depth first, scene roots before persistent ones, and returns the first match or
// nullptr. An inactive object hides everything under it.
SceneObject* World::find(std::string_view name) const {
    auto search = [&](auto&& self, const SceneObject& o) -> SceneObject* {
        if (!o.activeInHierarchy_) {
            return nullptr;
        }
        if (o.name_ == name) {
            return const_cast<SceneObject*>(&o);
        }
        for (const auto& c : o.children_) {
            if (SceneObject* found = self(self, *c)) {
                return found;
            }
        }
        return nullptr;
    };
    for (const auto* roots : {&sceneRoots_, &persistentRoots_}) {
        for (const auto& root : *roots) {
            if (SceneObject* found = search(search, *root)) {
                return found;
            }
        }
    }
    return nullptr;
}

// Unlike find(), includes inactive objects.
std::vector<SceneObject*> World::objects() const {
    std::vector<SceneObject*> out;
    for (const auto* roots : {&sceneRoots_, &persistentRoots_}) {
        for (const auto& root : *roots) {
            collectTree(*root, out);
        }
    }
    return out;
}

// T must be the class that add() tested for this bit: that test is what makes the static_cast
// valid.
template <class T>
std::vector<T*> World::live(Kind kind) const {
    std::vector<T*> out;
    for (Component* component : components_) {
        if (component && (component->kinds_ & kind) && component->live_) {
            out.push_back(static_cast<T*>(component));
        }
    }
    return out;
}

std::vector<Sprite*> World::liveSprites() const { return live<Sprite>(kSprite); }

std::vector<Collider*> World::liveColliders() const { return live<Collider>(kCollider); }

// Remembers a missing camera too: nullptr with cameraKnown_ set is an answer and costs no scan. A
// live camera passes through setLive() before it is freed, which clears the flag, so the
// remembered pointer is not used after that.
Camera* World::firstLiveCamera() const {
    if (cameraKnown_) {
        return camera_;
    }
    camera_ = nullptr;
    for (Component* component : components_) {
        if (component && (component->kinds_ & kCamera) && component->live_) {
            camera_ = static_cast<Camera*>(component);
            break;
        }
    }
    cameraKnown_ = true;
    return camera_;
}

}  // namespace engine

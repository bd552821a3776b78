/*
 * Keeps one node's place in the hierarchy, its cached transform and its messages to components.
 * Activation, parenting, attaching and sibling lists go through world_, which owns the rules for
 * them. The world-space setters turn their argument into a local value and end in the local
 * setters, which report each real change to world_.moved. worldMatrix then rebuilds on demand,
 * when worldStale_ is set.
 */
#include "engine/SceneObject.h"

#include <algorithm>

#include "engine/World.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string name) : world_(world), name_(std::move(name)) {}

// Children and components go with their object; their anchors clear as they do.
SceneObject::~SceneObject() = default;

Engine& SceneObject::engine() const { return world_.engine(); }

std::string SceneObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

void SceneObject::setActive(bool active) { world_.setActive(*this, active); }

bool SceneObject::persistent() const { return world_.isPersistent(*this); }

void SceneObject::setParent(SceneObject* parent, bool keepWorldPosition) {
    world_.setParent(*this, parent, keepWorldPosition);
}

std::vector<SceneObject*> SceneObject::children() const {
    std::vector<SceneObject*> out;
    out.reserve(children_.size());
    for (const auto& c : children_) {
        out.push_back(c.get());
    }
    return out;
}

SceneObject* SceneObject::findChild(std::string_view path) const {
    const std::size_t slash = path.find('/');
    // Without a slash, npos makes head the whole path. "Canvas/lb_tip" gives head "Canvas", and
    // the recursive call receives "lb_tip".
    const std::string_view head = path.substr(0, slash);
    for (const auto& c : children_) {
        if (c->name_ == head) {
            if (slash == std::string_view::npos) {
                return c.get();
            }
            // Siblings may share a name, so a failed descent goes on to the next match instead of
            // giving up.
            if (SceneObject* found = c->findChild(path.substr(slash + 1))) {
                return found;
            }
        }
    }
    return nullptr;
}

int SceneObject::siblingIndex() const {
    const auto& siblings = world_.siblingsOf(*this);
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& s) { return s.get() == this; });
    // Equals the list's size if the object is not in it; setSiblingIndex uses the result as a
    // valid index, so the list must hold this object.
    return static_cast<int>(it - siblings.begin());
}

void SceneObject::setSiblingIndex(int index) {
    auto& siblings = world_.siblingsOf(*this);
    const int from = siblingIndex();
    // The target is the index after removal: in A B C D, moving A to 2 gives B C A D.
    const int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    // Ownership leaves the slot before the erase, which would otherwise destroy this object.
    std::unique_ptr<SceneObject> self = std::move(siblings[static_cast<std::size_t>(from)]);
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + to, std::move(self));
    world_.drawOrderChanged();
}

bool SceneObject::isChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* o = parent_; o; o = o->parent_) {
        if (o == &ancestor) {
            return true;
        }
    }
    return false;
}

void SceneObject::setLocalPosition(Vec3 position) {
    if (position == localPosition_) {
        return;
    }
    localPosition_ = position;
    world_.moved(*this);
}

void SceneObject::setLocalRotation(float degrees) {
    if (degrees == localRotation_) {
        return;
    }
    localRotation_ = degrees;
    world_.moved(*this);
}

void SceneObject::setLocalScale(Vec3 scale) {
    if (scale == localScale_) {
        return;
    }
    localScale_ = scale;
    world_.moved(*this);
}

const Affine& SceneObject::worldMatrix() const {
    if (worldStale_) {
        // The recursion refreshes stale ancestors first, so the parent's matrix is current when
        // multiplied.
        worldMatrix_ = parent_ ? parent_->worldMatrix() * localMatrix() : localMatrix();
        worldStale_ = false;
    }
    return worldMatrix_;
}

void SceneObject::setPosition(Vec3 world) {
    setLocalPosition(parent_ ? parent_->worldMatrix().invert(world, localPosition_) : world);
}

void SceneObject::setRotation(float worldDegrees) {
    // With the parent at 30 degrees, asking for 90 sets a local 60.
    setLocalRotation(parent_ ? worldDegrees - parent_->rotation() : worldDegrees);
}

void SceneObject::translate(Vec3 delta) {
    const Affine world = worldMatrix();
    // With an x scale of 2, a delta of 3 becomes 1.5 and applyVector stretches it back to 3. A
    // zero scale gives no step on that axis instead of a division by zero.
    const Vec3 s = world.scale();
    // Own axes, unit length: the scale must not stretch the step.
    const Vec2 along = world.applyVector({s.x != 0.f ? delta.x / s.x : 0.f, s.y != 0.f ? delta.y / s.y : 0.f});
    const Vec3 p = world.position();
    setPosition({p.x + along.x, p.y + along.y, p.z + delta.z});
}

void SceneObject::attach(std::unique_ptr<Component> component, Component::Cloner cloner) {
    world_.attach(*this, std::move(component), cloner);
}

void SceneObject::sendMessage(std::string_view message) {
    // Handlers may add or destroy components, so the loop runs over a list of references taken
    // beforehand; components added meanwhile miss this message.
    std::vector<Ref<Component>> targets;
    for (const auto& c : components_) {
        targets.emplace_back(c.get());
    }
    for (auto& target : targets) {
        if (target && target->isActiveAndEnabled()) {
            target->onMessage(message);
        }
    }
}

}  // namespace engine

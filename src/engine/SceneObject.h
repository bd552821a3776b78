#pragma once
// A named node of the scene: active flag, parent and ordered children, a
// transform (local position, z rotation in degrees, local scale; world values
// derived) and components. Objects are created, cloned and destroyed through
// the Engine; they belong to the scene they were made in, or to the
// persistent root once marked with Engine::dontDestroyOnLoad.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Affine.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Engine;
class World;

class SceneObject final : public Object {
public:
    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;

    Engine& engine() const;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // Names from the root down, joined by "/".
    std::string path() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    // Survives scene loads (see Engine::dontDestroyOnLoad).
    bool persistent() const;

    // Hierarchy. A null parent makes the object a root of its scene.
    SceneObject* parent() const { return parent_; }
    void setParent(SceneObject* parent, bool keepWorldPosition = true);
    std::size_t childCount() const { return children_.size(); }
    SceneObject& child(std::size_t index) const { return *children_[index]; }
    std::vector<SceneObject*> children() const;
    // A direct child by name, or a descendant by a path of names
    // ("Canvas/lb_tip"); inactive ones are found too. Nullptr when there is none.
    SceneObject* findChild(std::string_view path) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    bool isChildOf(const SceneObject& ancestor) const;

    // Transform.
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 position);
    float localRotation() const { return localRotation_; }
    void setLocalRotation(float degrees);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 scale);
    Affine localMatrix() const { return Affine::trs(localPosition_, localRotation_, localScale_); }
    // Kept from the last call until this object or an ancestor moves.
    const Affine& worldMatrix() const;
    Vec3 position() const { return worldMatrix().position(); }
    void setPosition(Vec3 world);
    float rotation() const { return worldMatrix().rotationDegrees(); }
    void setRotation(float worldDegrees);
    Vec3 lossyScale() const { return worldMatrix().scale(); }
    // Moves along the object's own (rotated) axes by world units.
    void translate(Vec3 delta);

    // Components, in the order they were added. On an active object outside
    // a scene build the new component wakes before addComponent returns; if
    // its awake destroys it, the returned reference must not be used.
    template <class T, class... Args>
    T& addComponent(Args&&... args);
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    // This object first, then its descendants depth first; inactive objects
    // are skipped unless asked for.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    // This object first, then its ancestors.
    template <class T>
    T* getComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls onMessage(message) on every live component of this object.
    void sendMessage(std::string_view message);

private:
    friend class World;
    friend class DrawListBuilder;

    SceneObject(World& world, std::string name);
    void attach(std::unique_ptr<Component> component, Component::Cloner cloner);
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    World& world_;
    std::string name_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPosition_;
    float localRotation_ = 0.f;
    Vec3 localScale_{1.f, 1.f, 1.f};
    // A stale world matrix means stale ones below it too, so marking a moved
    // subtree stops where it finds one already stale.
    mutable Affine worldMatrix_;
    mutable bool worldStale_ = true;
    // What this object draws has changed since the draw list last took it.
    // Never cleared while the world matrix is stale.
    bool drawStale_ = true;
};

template <class T, class... Args>
T& SceneObject::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    static_assert(std::is_copy_constructible_v<T>, "a component must be copyable so clones can copy it");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& result = *component;
    attach(std::move(component), [](const Component& original) -> std::unique_ptr<Component> {
        return std::make_unique<T>(static_cast<const T&>(original));
    });
    return result;
}

template <class T>
T* SceneObject::getComponent() const {
    for (const auto& component : components_) {
        if (auto* match = dynamic_cast<T*>(component.get())) {
            return match;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponents() const {
    std::vector<T*> out;
    for (const auto& component : components_) {
        if (auto* match = dynamic_cast<T*>(component.get())) {
            out.push_back(match);
        }
    }
    return out;
}

template <class T>
void SceneObject::collectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy_) {
        return;
    }
    for (const auto& component : components_) {
        if (auto* match = dynamic_cast<T*>(component.get())) {
            out.push_back(match);
            if (firstOnly) {
                return;
            }
        }
    }
    for (const auto& c : children_) {
        c->collectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) {
            return;
        }
    }
}

template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* SceneObject::getComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (T* match = o->getComponent<T>()) {
            return match;
        }
    }
    return nullptr;
}

}  // namespace engine

#pragma once
// Hands the pointer's presses to the scene. A press goes to the topmost UI
// raycast target under the pointer; if there is none, to the nearest
// collider under it (onPointerDown on its object's components). The release
// always reaches whoever took the press: a button or toggle clicks when the
// release is over it too, and the collider's object gets onPointerUp
// wherever the pointer is by then. A cancelled contact ends the press the
// same way but clicks nothing (Pointer::cancelled tells onPointerUp).
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class Engine;
class SceneObject;
class Selectable;

class PointerDispatcher {
public:
    explicit PointerDispatcher(Engine& engine) : engine_(engine) {}

    // Called by the engine after input was read.
    void dispatch();
    // See Engine::dragTookThePress.
    void dragTookThePress();

private:
    struct UiHit {
        bool blocked = false;
        Selectable* selectable = nullptr;
    };

    UiHit hitUi(Vec2 point) const;
    void pressWorld(Vec2 point);
    void notify(SceneObject& object, bool down);

    Engine& engine_;
    Ref<Selectable> pressedWidget_;
    Ref<SceneObject> pressedObject_;
};

}  // namespace engine

/*
 * Turns the interactable and pressed flags into one tint on the target graphic: each setter
 * changes its state, then calls applyTint, which works from the current flags alone.
 */
#include "engine/Selectable.h"

#include "engine/SceneObject.h"

namespace engine {

void Selectable::setInteractable(bool interactable) {
    interactable_ = interactable;
    if (!interactable) {
        pressed_ = false;
        pressHidden_ = false;
    }
    applyTint();
}

void Selectable::setTargetGraphic(Graphic* graphic) {
    target_ = Ref<Graphic>(graphic);
    applyTint();
}

void Selectable::awake() {
    if (!target_) {
        target_ = Ref<Graphic>(sceneObject().getComponent<Graphic>());
    }
    applyTint();
}

void Selectable::onDisable() { setPressed(false); }

void Selectable::remapRefs(const CloneMap& map) { map.remap(target_); }

void Selectable::setPressed(bool pressed) {
    pressed_ = pressed;
    pressHidden_ = false;
    applyTint();
}

void Selectable::hidePress() {
    pressHidden_ = true;
    applyTint();
}

void Selectable::applyTint() {
    if (Graphic* graphic = target_.get()) {
        // Disabled wins over pressed, and a hidden press shows the default Color although pressed_
        // stays true.
        graphic->setStateTint(!interactable_ ? kDisabledTint : pressed_ && !pressHidden_ ? kPressedTint : Color{});
    }
}

}  // namespace engine

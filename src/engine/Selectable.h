#pragma once
// What Button and Toggle share: whether the player can use it, and a target
// graphic that shows it (dimmed when not interactable, darker while held).
// The target is the graphic on the same object unless one is set.
#include "engine/CloneMap.h"
#include "engine/Component.h"
#include "engine/Graphic.h"
#include "engine/Ref.h"

namespace engine {

class Selectable : public Component {
public:
    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable);
    Graphic* targetGraphic() const { return target_.get(); }
    void setTargetGraphic(Graphic* graphic);
    bool pressed() const { return pressed_; }

    // A click as the player makes it: nothing happens unless the widget is
    // interactable and live.
    virtual void click() = 0;

    static constexpr Color kPressedTint{0.78f, 0.78f, 0.78f, 1.f};
    static constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};

protected:
    Selectable() = default;
    Selectable(const Selectable&) = default;

    bool usable() const { return interactable_ && isActiveAndEnabled(); }
    void awake() override;
    void onDisable() override;
    void remapRefs(const CloneMap& map) override;

private:
    friend class PointerDispatcher;
    void setPressed(bool pressed);
    // Until the press ends it is not shown.
    void hidePress();
    void applyTint();

    Ref<Graphic> target_;
    bool interactable_ = true;
    bool pressed_ = false;
    bool pressHidden_ = false;
};

}  // namespace engine

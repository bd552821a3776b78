#pragma once
// A switch with an on state. Its listeners hear about a change only: setting
// the state it already has notifies no one. Its graphic (a check mark) shows
// while it is on.
#include "engine/CloneMap.h"
#include "engine/Event.h"
#include "engine/Graphic.h"
#include "engine/Ref.h"
#include "engine/Selectable.h"

namespace engine {

class Toggle final : public Selectable {
public:
    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);
    Event<Toggle&>& onValueChanged() { return onValueChanged_; }

    Graphic* graphic() const { return graphic_.get(); }
    void setGraphic(Graphic* graphic);

    // Flips the state.
    void click() override;

protected:
    void awake() override;
    void remapRefs(const CloneMap& map) override;

private:
    void showState();

    Event<Toggle&> onValueChanged_;
    Ref<Graphic> graphic_;
    bool isOn_ = false;
};

}  // namespace engine

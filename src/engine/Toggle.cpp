/*
 * Holds the on state, shows it through the graphic's tint and calls listeners after both state and
 * graphic have changed.
 */
#include "engine/Toggle.h"

namespace engine {

void Toggle::setIsOn(bool on) {
    if (on == isOn_) {
        return;
    }
    isOn_ = on;
    showState();
    onValueChanged_.invoke(*this);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    // No early return here: the graphic is refreshed even when the value is unchanged.
    isOn_ = on;
    showState();
}

void Toggle::setGraphic(Graphic* graphic) {
    graphic_ = Ref<Graphic>(graphic);
    showState();
}

void Toggle::click() {
    if (usable()) {
        setIsOn(!isOn_);
    }
}

void Toggle::awake() {
    Selectable::awake();
    showState();
}

void Toggle::remapRefs(const CloneMap& map) {
    Selectable::remapRefs(map);
    map.remap(graphic_);
}

void Toggle::showState() {
    if (Graphic* graphic = graphic_.get()) {
        graphic->setStateTint(isOn_ ? Color{} : Color{1.f, 1.f, 1.f, 0.f});
    }
}

}  // namespace engine

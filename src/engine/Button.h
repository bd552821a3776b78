#pragma once
// A button: a press and a release over it, while it is interactable, is a
// click, and the click listeners run with the button. It makes no sound of
// its own.
#include "engine/Event.h"
#include "engine/Selectable.h"

namespace engine {

class Button final : public Selectable {
public:
    // Listeners are copied with a clone; each gets the button that was
    // clicked, so a copy's listener acts on the copy.
    Event<Button&>& onClick() { return onClick_; }

    void click() override;

private:
    Event<Button&> onClick_;
};

}  // namespace engine

/*
 * Runs the click listeners, but only while the button is usable.
 */
#include "engine/Button.h"

namespace engine {

void Button::click() {
    if (usable()) {
        onClick_.invoke(*this);
    }
}

}  // namespace engine

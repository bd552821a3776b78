#pragma once
// The boot component: the app's first scene opens the main menu at once.
#include "engine/Component.h"

namespace onestroke {

class StartSplash final : public engine::Component {
protected:
    void start() override;
};

}  // namespace onestroke

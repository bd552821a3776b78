#pragma once
// A link of the board: untravelled (0), travelled once (1), or travelled
// again (2), which fails the level. It sits on the link's bar, beside the
// sprite it colours.
#include "engine/Component.h"
#include "engine/Math.h"

namespace onestroke {

class VornLink final : public engine::Component {
public:
    int state = 0;

    void changeState(int state_);
    void OnUpdateTween(engine::Color value);

    void describe(nlohmann::json& out) const override;
};

}  // namespace onestroke

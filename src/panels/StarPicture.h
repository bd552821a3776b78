#pragma once
// One picture of the win panel's stars, drawn from a few shapes: the
// picture's own image is its backing, and the stars on it show exactly
// while that image is switched on, as one picture would.
#include "engine/Component.h"

namespace onestroke {

class StarPicture final : public engine::Component {
public:
    void describe(nlohmann::json& out) const override;

protected:
    void lateUpdate() override;
};

}  // namespace onestroke

#pragma once
// Points a player whose stroke has failed at the way out: while the level in
// play has failed, the retry button it sits on glows and gently beats.
#include "engine/Component.h"
#include "engine/Math.h"

namespace onestroke {

class RetryCue final : public engine::Component {
public:
    RetryCue(engine::Color idle, engine::Color alert) : idle_(idle), alert_(alert) {}

    void describe(nlohmann::json& out) const override;

protected:
    void update() override;

private:
    engine::Color idle_;
    engine::Color alert_;
    float beat_ = 0.f;  // seconds since the failure
    bool showing_ = false;
};

}  // namespace onestroke

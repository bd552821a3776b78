#pragma once
// A burst of paper over the board when the level is won, on the scene's
// "particle" object: the pieces fly up from the board's middle, tumble down
// past the bottom of the screen and are gone a few seconds later.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"

namespace onestroke {

class WinConfetti final : public engine::Component {
public:
    static constexpr int kPieces = 48;
    static constexpr float kSeconds = 2.5f;

    explicit WinConfetti(int drawOrder = 0) : order_(drawOrder) {}
    // A copy starts without pieces of its own.
    WinConfetti(const WinConfetti& other) : Component(other), order_(other.order_) {}

    void describe(nlohmann::json& out) const override;

protected:
    void update() override;

private:
    struct Piece {
        engine::Ref<engine::SceneObject> object;
        engine::Vec2 velocity;
        float spin = 0.f;
    };

    void burst();
    void fly(float dt);
    void clear();
    // The same burst every run: scripts compare their dumps.
    float random(float low, float high);

    int order_;
    std::vector<Piece> pieces_;
    float age_ = 0.f;
    bool burst_ = false;
    std::uint32_t seed_ = 0x9e3779b9u;
};

}  // namespace onestroke

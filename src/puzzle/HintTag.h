#pragma once
// The hint's move numbers on a node, on the node's label "lb_tip". A node
// the stroke passes several times collects several numbers ("10,14,18"),
// more than its disc can hold, and the disc's colour changes as it is
// played; so the numbers carry a light backing of their own, grown to fit
// them, two numbers to a row, with dark text that reads on it whatever lies
// under it.
#include <vector>

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace onestroke {

class HintTag final : public engine::Component {
public:
    // In the units of the node's label canvas (hundredths of a board unit).
    // One row reads large; two or more rows take a smaller size so that the
    // tag stays about the size of a node and clear of its neighbours' tags.
    static constexpr int kOneRowFont = 32;
    static constexpr int kRowsFont = 27;
    static constexpr int kNumbersPerRow = 2;
    static constexpr engine::Vec2 kPadding{8.f, 4.f};

    static constexpr engine::Color kText{0.08f, 0.10f, 0.20f, 1.f};
    static constexpr engine::Color kBacking{1.f, 0.89f, 0.55f, 1.f};

    // Set on the component: the backing, drawn just before the label.
    engine::Ref<engine::Image> backing;

    // Adds one move's number after those already shown, and shows the tag.
    void addMove(int move);

protected:
    void remapRefs(const engine::CloneMap& map) override;

private:
    void fit();

    std::vector<int> moves_;
};

}  // namespace onestroke

#include "puzzle/HintTag.h"

#include <algorithm>
#include <string>

#include "engine/CloneMap.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/Text.h"

namespace onestroke {

namespace {

// Advances and line height of the game's font (DejaVu Sans), in ems: the
// tags hold only digits and commas.
constexpr float kDigitEm = 0.636f;
constexpr float kCommaEm = 0.318f;
constexpr float kLineEm = 1.164f;
// Corners rounder than the padding would cut into the numbers.
constexpr float kCornerRadius = 6.f;

float widthEm(const std::string& row) {
    float em = 0.f;
    for (const char c : row) em += c == ',' ? kCommaEm : kDigitEm;
    return em;
}

}  // namespace

void HintTag::addMove(int move) {
    moves_.push_back(move);
    fit();
}

void HintTag::fit() {
    auto* label = sceneObject().getComponent<engine::Text>();
    if (!label) return;
    std::string text;
    float widestEm = 0.f;
    int rows = 0;
    for (std::size_t i = 0; i < moves_.size(); i += kNumbersPerRow) {
        std::string row;
        for (std::size_t k = i; k < std::min(moves_.size(), i + kNumbersPerRow); ++k) {
            if (!row.empty()) row += ",";
            row += std::to_string(moves_[k]);
        }
        // A row that goes on below keeps its comma, so the numbers read as one list.
        if (i + kNumbersPerRow < moves_.size()) row += ",";
        widestEm = std::max(widestEm, widthEm(row));
        text += (text.empty() ? "" : "\n") + row;
        ++rows;
    }
    const float font = static_cast<float>(rows > 1 ? kRowsFont : kOneRowFont);
    const float height = static_cast<float>(rows) * kLineEm * font + 2.f * kPadding.y;
    const engine::Vec2 size{std::max(widestEm * font + 2.f * kPadding.x, height), height};

    label->setText(text);
    label->setFontSize(static_cast<int>(font));
    label->setEnabled(true);
    // Room to spare across, so a font a little wider than planned never
    // breaks a row in two.
    if (auto* rect = sceneObject().getComponent<engine::RectTransform>()) rect->setSize({2.f * size.x, size.y});
    if (engine::Image* back = backing.get()) {
        back->setShape(engine::ShapeKind::RoundedRect, 2.f * kCornerRadius / std::min(size.x, size.y));
        if (auto* rect = back->sceneObject().getComponent<engine::RectTransform>()) rect->setSize(size);
        back->setEnabled(true);
    }
}

void HintTag::remapRefs(const engine::CloneMap& map) { map.remap(backing); }

}  // namespace onestroke

#pragma once
// Keeps a scene caption in the selected language: it sets its UI text to the
// text of `key` whenever a language is selected and whenever it becomes
// active.
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Text.h"

namespace onestroke {

class TextLocalizer final : public engine::Component {
public:
    TextLocalizer() = default;
    explicit TextLocalizer(std::string textKey) : key(std::move(textKey)) {}
    // A copy subscribes on its own when it wakes.
    TextLocalizer(const TextLocalizer& other) : Component(other), key(other.key) {}

    std::string key;
    engine::Ref<engine::Text> text;

    void OnLocalize();

    void describe(nlohmann::json& out) const override;

protected:
    void awake() override;
    void onEnable() override;
};

}  // namespace onestroke

/*
 * On waking it finds its UI text and subscribes to language changes; enabling and each later
 * selection then write the text looked up for the key.
 */
#include "services/TextLocalizer.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "services/Localization.h"

namespace onestroke {

void TextLocalizer::awake() {
    text = sceneObject().getComponent<engine::Text>();
    // Either one missing leaves nothing to translate, so the component goes before it subscribes.
    if (!text || key.empty()) {
        engine().destroy(*this);
        return;
    }
    if (Localization* localization = Localization::Instance(engine())) {
        localization->onLocalize.connect(*this, &TextLocalizer::OnLocalize);
    }
}

void TextLocalizer::onEnable() {
    if (text && !key.empty()) OnLocalize();
}

void TextLocalizer::OnLocalize() {
    if (text) text->setText(Localization::Get(engine(), key));
}

void TextLocalizer::describe(nlohmann::json& out) const { out["key"] = key; }

}  // namespace onestroke

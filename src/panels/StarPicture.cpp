/*
 * Copies the on or off state of the object's own image to its direct children's images, and
 * reports how many stars are lit.
 */
#include "panels/StarPicture.h"

#include <nlohmann/json.hpp>

#include "engine/Image.h"
#include "engine/SceneObject.h"

namespace onestroke {

void StarPicture::lateUpdate() {
    auto* backing = sceneObject().getComponent<engine::Image>();
    // Without a backing image the stars are switched off too.
    const bool shown = backing && backing->enabled();
    for (engine::SceneObject* star : sceneObject().children()) {
        if (auto* image = star->getComponent<engine::Image>()) image->setEnabled(shown);
    }
}

void StarPicture::describe(nlohmann::json& out) const {
    int lit = 0;
    for (engine::SceneObject* star : sceneObject().children()) lit += star->name().starts_with("lit") ? 1 : 0;
    out["stars"] = lit;
}

}  // namespace onestroke

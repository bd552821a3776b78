/*
 * Lays the page copies side by side: the width of "bg", read once before the copying, is the step,
 * and each copy stands at its number times that width.
 */
#include "menus/LevelMenu.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"

namespace onestroke {

void LevelMenu::beforePageCopies() {
    const engine::SceneObject* bg = sceneObject().findChild("bg");
    const auto* rect = bg ? bg->getComponent<engine::RectTransform>() : nullptr;
    if (!rect) {
        engine::Log::error("level select: no \"bg\" rectangle under \"" + name() + "\"; the pages lie on each other");
    }
    width_ = rect ? rect->size().x : 0.f;
    levelButton->setLocalScale({1.f, 1.f, 1.f});
}

engine::SceneObject& LevelMenu::copyPage(engine::SceneObject& first, int c) {
    engine::SceneObject& copy = engine().clone(first, first.parent());
    // With a width of 700, copy 2 stands at x 1400; with a width of 0 each copy stands at 0.
    copy.setLocalPosition({width_ * static_cast<float>(c), 0.f, 0.f});
    return copy;
}

void LevelMenu::scaleButton(engine::SceneObject& button, engine::SceneObject&) { button.setLocalScale({1.f, 1.f, 1.f}); }

}  // namespace onestroke

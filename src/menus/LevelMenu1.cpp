#include "menus/LevelMenu1.h"

#include "engine/Engine.h"
#include "engine/Screen.h"

namespace onestroke {

LevelMenu1::LevelMenu1() : LevelSelect(8, false), gap(static_cast<float>(engine::Screen::kWidth) / 8.5f) {}

void LevelMenu1::beforePageCopies() { gContainer.front()->setLocalScale({1.f, 1.f, 1.f}); }

// Copy c sits gap x (c x perpage + 1) along the first page's own x axis:
// one gap more than the levels before it.
engine::SceneObject& LevelMenu1::copyPage(engine::SceneObject& first, int c) {
    engine::SceneObject& copy = engine().clone(first);
    copy.setRotation(0.f);
    copy.translate({gap * static_cast<float>(c * perpage + 1), 0.f, 0.f});
    copy.setParent(first.parent(), true);
    return copy;
}

void LevelMenu1::scaleButton(engine::SceneObject& button, engine::SceneObject& container) {
    button.setLocalScale({2.f, 2.f, 1.f});
    container.setLocalScale({1.f, 1.f, 1.f});
}

}  // namespace onestroke

#include "scenes/GameScene.h"

#include "puzzle/MainScript.h"
#include "scenes/UiKit.h"

namespace onestroke {

void GameScene::build(engine::Engine& engine) {
    ui::localization(engine);
    engine::SceneObject& canvas = ui::canvas(engine);
    ui::backdrop(canvas);
    auto& controller = engine.createObject("MainScript").addComponent<MainScript>();

    ui::bindObjectClick(ui::button(canvas, "btnMain", {-150.f, 340.f}, {140.f, 60.f}, "btnReturn", ui::kPanel),
                        controller, &MainScript::buttonHandler);
    ui::bindObjectClick(ui::button(canvas, "btnMenu", {150.f, 340.f}, {140.f, 60.f}, "btnLevels", ui::kPanel),
                        controller, &MainScript::buttonHandler);

    controller.mask = &ui::fadeMask(canvas);
}

}  // namespace onestroke

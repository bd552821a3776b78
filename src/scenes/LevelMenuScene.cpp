#include "scenes/LevelMenuScene.h"

#include "menus/LevelMenu.h"
#include "scenes/UiKit.h"
#include "services/TextLocalizer.h"

namespace onestroke {

void LevelMenuScene::build(engine::Engine& engine) {
    ui::localization(engine);
    engine::SceneObject& canvas = ui::canvas(engine);
    ui::backdrop(canvas);
    auto& controller = canvas.addComponent<LevelMenu>();

    ui::label(canvas, "title", {0.f, 270.f}, {440.f, 70.f}, 40, "", ui::kAccent)
        .sceneObject()
        .addComponent<TextLocalizer>("selectLevel");
    // LevelMenu writes the continue caption itself when it starts.
    ui::bindClick(ui::button(canvas, "confirm", {0.f, -250.f}, {260.f, 80.f}, ""), controller, &LevelMenu::continueLevel);
    ui::bindClick(ui::button(canvas, "btnBack", {-170.f, 340.f}, {110.f, 56.f}, "btnBack", ui::kPanel), controller,
                  &LevelMenu::backMain);

    controller.mask = &ui::fadeMask(canvas);
}

}  // namespace onestroke

#include "scenes/MainMenuScene.h"

#include "menus/AppExit.h"
#include "menus/PanelMain.h"
#include "scenes/UiKit.h"
#include "services/TextLocalizer.h"

namespace onestroke {

void MainMenuScene::build(engine::Engine& engine) {
    ui::localization(engine);
    engine::SceneObject& canvas = ui::canvas(engine);
    ui::backdrop(canvas);

    engine::SceneObject& panel = engine.createObject("PanelMain", &canvas);
    auto& controller = panel.addComponent<PanelMain>();
    ui::label(panel, "title", {0.f, 220.f}, {440.f, 90.f}, 56, "", ui::kAccent)
        .sceneObject()
        .addComponent<TextLocalizer>("title");

    // PanelMain writes the caption itself when it starts.
    ui::bindObjectClick(ui::button(panel, "btnStart", {0.f, -20.f}, {260.f, 84.f}, ""), controller, &PanelMain::OnClick);

    engine.createObject("PanelFade", &canvas).addComponent<AppExit>();
    controller.mask = &ui::fadeMask(canvas);
}

}  // namespace onestroke

#include "scenes/BootScene.h"

#include "menus/StartSplash.h"
#include "scenes/UiKit.h"
#include "services/musicScript.h"

namespace onestroke {

void BootScene::build(engine::Engine& engine) {
    engine.createObject("music").addComponent<musicScript>();
    engine.createObject("StartSplash").addComponent<StartSplash>();
    // Black until the main menu replaces it, a frame later.
    ui::backdrop(ui::canvas(engine), {0.f, 0.f, 0.f, 1.f});
}

}  // namespace onestroke

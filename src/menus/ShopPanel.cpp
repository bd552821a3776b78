/*
 * Closes the shop window with a click by switching its own object off.
 */
#include "menus/ShopPanel.h"

#include "engine/SceneObject.h"
#include "services/GameManager.h"

namespace onestroke {

void ShopPanel::close() {
    GameManager::getInstance().playSfx("click");
    sceneObject().setActive(false);
}

}  // namespace onestroke

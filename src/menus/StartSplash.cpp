/*
 * Loads the main menu as soon as the component starts.
 */
#include "menus/StartSplash.h"

#include "engine/SceneManager.h"

namespace onestroke {

void StartSplash::start() { scenes().loadScene("MainMenu"); }

}  // namespace onestroke

/*
 * Quits the game on the message "exit" and ignores every other message.
 */
#include "menus/AppExit.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace onestroke {

void AppExit::onMessage(std::string_view message) {
    if (message != "exit") return;
    engine::Log::info("exit: closing the game");
    engine().requestQuit();
}

}  // namespace onestroke

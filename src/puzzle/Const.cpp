/*
 * Copies the app number out of the settings; a missing or wrongly typed entry is logged there and
 * leaves 0.
 */
#include "puzzle/Const.h"

#include "platform/Settings.h"

namespace onestroke {

void Const::configure(const platform::Settings& settings) { appid = settings.getInt("appid"); }

}  // namespace onestroke

#pragma once
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "platform/Settings.h"

namespace onestroke {

// The game scene's two panels, "PanelWin" and "PanelTip", built under the
// scene's screen canvas out of view, with their buttons bound, and the
// scene's hint button "btnTip" bound to the hint panel; the hint panel's
// developer keys follow the setting "developerKeys".
class GamePanels {
public:
    static void build(engine::Engine& engine, engine::SceneObject& canvas, const platform::Settings& settings);
};

}  // namespace onestroke

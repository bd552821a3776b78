#pragma once
#include "engine/Engine.h"
#include "engine/SceneObject.h"

namespace onestroke {

// The game scene's two panels, "PanelWin" and "PanelTip", built under the
// scene's screen canvas out of view, with their buttons bound, and the
// scene's hint button "btnTip" bound to the hint panel.
class GamePanels {
public:
    static void build(engine::Engine& engine, engine::SceneObject& canvas);
};

}  // namespace onestroke

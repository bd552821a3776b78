#pragma once
// Sits on the main menu's "PanelFade": the back key there sends it "exit",
// and the game closes the way a phone app does from its first screen.
#include "engine/Component.h"

namespace onestroke {

class AppExit final : public engine::Component {
protected:
    void onMessage(std::string_view message) override;
};

}  // namespace onestroke

#pragma once
// The main menu's screen controller: loads the saved progress once, reveals
// the menu, shows the stored state of the music and sound switches, and
// answers the menu's buttons and switches. A ticked switch silences its
// channel.
#include <string>

#include "common/ScreenFade.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/Toggle.h"
#include "menus/StoreLinks.h"

namespace onestroke {

class PanelMain final : public ScreenFade {
public:
    // The running-platform setting's value on Windows Phone 8, where the
    // store search is not offered.
    static constexpr const char* kWindowsPhone8 = "WP8Player";

    PanelMain() : ScreenFade(engine::Clock::Scaled) {}

    engine::Ref<engine::Toggle> toggleMusic;
    engine::Ref<engine::Toggle> toggleSFX;
    // mask: see ScreenFade.
    engine::Ref<engine::SceneObject> panelShop;

    StoreLinks links;
    std::string runningPlatform = "Android";

    // The click of every menu button, told apart by the button's name.
    void OnClick(engine::SceneObject& g);
    // The value change of both switches, told apart by the switch's name.
    void OnToggle(engine::Toggle& toggle);

    void describe(nlohmann::json& out) const override;

protected:
    void start() override;
    void remapRefs(const engine::CloneMap& map) override;

private:
    void openLink(const std::optional<std::string>& url);
};

}  // namespace onestroke

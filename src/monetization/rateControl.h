#pragma once
// The rate prompt of the main menu: counts its starts in
// "processCount_rate" and opens the rate window on the seventh start and
// every sixth after the last prompt, until the player has pressed rate once.
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "services/BackClosable.h"

namespace onestroke {

class rateControl final : public engine::Component, public BackClosable {
public:
    // Set on the component.
    engine::Ref<engine::SceneObject> window_rate;
    int processCount = 0;
    std::string storeDetailsLink;  // settings
    std::string ratePackage;

    void popUpRate();
    void goRate();
    // The window's close control.
    void closeRate();

    engine::SceneObject* openWindow() const override { return window_rate.get(); }
    void closeWindow() override { closeRate(); }

    void describe(nlohmann::json& out) const override;

protected:
    void start() override;
};

}  // namespace onestroke

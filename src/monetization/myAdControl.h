#pragma once
// The house-ad panel of the menus: counts its starts in "myAdCount" and on
// every third start from the fifth on opens the panel with one of the
// promotional pictures, picked at random. Pressing the picture opens the
// promoted app's store page and closes the panel.
#include <random>
#include <string>
#include <vector>

#include "engine/CloneMap.h"
#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "services/BackClosable.h"

namespace onestroke {

class myAdControl final : public engine::Component, public BackClosable {
public:
    // Set on the component.
    std::vector<engine::Ref<engine::SceneObject>> image_ad;
    engine::Ref<engine::SceneObject> adGroup;
    engine::Ref<engine::Image> imagePan;
    std::vector<std::string> url_ad;
    int adNum = 0;
    int adCount = 0;

    void adShow();
    void goAdUrl();
    void close();

    engine::SceneObject* openWindow() const override { return adGroup.get(); }
    void closeWindow() override { close(); }

    void describe(nlohmann::json& out) const override;

protected:
    void start() override;

private:
    std::mt19937 pick_{std::random_device{}()};
};

}  // namespace onestroke

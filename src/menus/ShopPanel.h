#pragma once
// The main menu's shop window. The menu only opens it; the window closes
// itself from its own close button.
#include "engine/Component.h"
#include "services/BackClosable.h"

namespace onestroke {

class ShopPanel final : public engine::Component, public BackClosable {
public:
    void close();

    engine::SceneObject* openWindow() const override { return &sceneObject(); }
    void closeWindow() override { close(); }
};

}  // namespace onestroke

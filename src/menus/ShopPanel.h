#pragma once
// The main menu's shop window. The menu only opens it; the window closes
// itself from its own close button.
#include "engine/Component.h"

namespace onestroke {

class ShopPanel final : public engine::Component {
public:
    void close();
};

}  // namespace onestroke

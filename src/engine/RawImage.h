#pragma once
// A UI texture shown as it is (a player's picture); nothing drawn until one is set.
#include <string>
#include <utility>

#include "engine/Graphic.h"

namespace engine {

class RawImage final : public Graphic {
public:
    RawImage() : Graphic(true) {}

    const std::string& texture() const { return texture_; }
    void setTexture(std::string path) { setDrawn(texture_, std::move(path)); }

protected:
    bool fill(DrawItem& item, float pixelScale) const override;

private:
    std::string texture_;
};

}  // namespace engine

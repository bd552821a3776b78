#pragma once
// A window of the game's own over a scene (the shop, the house ad, the rate
// prompt) that the back key closes before it does anything else, as the
// window's own close control would.
namespace engine {
class SceneObject;
}  // namespace engine

namespace onestroke {

class BackClosable {
public:
    // What shows while the window is open; none, or an inactive object, while
    // it is closed.
    virtual engine::SceneObject* openWindow() const = 0;
    virtual void closeWindow() = 0;

protected:
    ~BackClosable() = default;
};

}  // namespace onestroke

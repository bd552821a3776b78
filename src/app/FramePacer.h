#pragma once
// When the player's loop runs its next frame. While something moves, at the
// frame rate (the display's vsync paces a frame that was shown). When nothing
// will change before input or the engine's next timed event, not until then,
// however long that is: nothing is painted or shown meanwhile, so an idle
// window or page costs next to nothing. The frame that ends a rest advances
// the game by all of it (Time::restUntil), so game time keeps pace with the
// wall clock. Under a fixed step (--fixed-dt) frames keep their rate: the run
// repeats exactly.
namespace engine {
class Engine;
}  // namespace engine

namespace sdl {
class SdlBackend;
}  // namespace sdl

namespace app {

class FramePacer {
public:
    static constexpr double kFrameBudget = 1.0 / 60.0;

    FramePacer(sdl::SdlBackend& backend, engine::Engine& engine);

    // How long from now the loop may be left alone: 0 when a frame is due
    // (input waits, or the rest is over), the rest that is left otherwise,
    // which input cuts short, and infinity while the window is away (only
    // its return ends that). A loop called every so often skips its frame
    // meanwhile; one that can stop being called (the browser's) stops.
    double restSeconds();
    // After each frame: how long the game may rest from now.
    void frameRan();
    // The desktop loop's pause between frames; input cuts a rest short.
    void wait();

private:
    double restLeft();

    sdl::SdlBackend& backend_;
    engine::Engine& engine_;
    double next_;       // the frame rate's next frame, on the backend's clock
    double restUntil_;  // no frame before this unless input comes
    bool restingForInput_ = false;
};

}  // namespace app

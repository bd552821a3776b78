#pragma once
// When the player's loop runs its next frame. While something moves, at the
// frame rate (the display's vsync paces a frame that was shown). When nothing
// will change before input or the engine's next timed event, not until then:
// nothing is painted or shown meanwhile, so an idle window or page costs next
// to nothing. A rest is a quarter second at most (Time::kMaxDelta), so game
// time keeps pace with the wall clock. Under a fixed step (--fixed-dt) frames
// keep their rate: the run repeats exactly.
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

    FramePacer(sdl::SdlBackend& backend, const engine::Engine& engine);

    // Whether a frame is due now: input waits, or the rest is over. A host
    // that calls the loop every so often (the browser) skips it otherwise.
    bool due();
    // After each frame: how long the game may rest from now.
    void frameRan();
    // The desktop loop's pause between frames; input cuts a rest short.
    void wait();

private:
    sdl::SdlBackend& backend_;
    const engine::Engine& engine_;
    double next_;       // the frame rate's next frame, on the backend's clock
    double restUntil_;  // no frame before this unless input comes
};

}  // namespace app

#pragma once
// How long the player's loop rests after a frame. While something moves,
// until the next frame is due (the display's vsync does that when the frame
// was shown). When nothing will change before input or the engine's next
// timed event, until then: nothing is painted or shown meanwhile, so an idle
// window costs next to nothing. A rest is a quarter second at most
// (Time::kMaxDelta), so game time keeps pace with the wall clock. Under a
// fixed step (--fixed-dt) frames keep their rate: the run repeats exactly.
namespace engine {
class Engine;
}  // namespace engine

namespace sdl {
class SdlBackend;
}  // namespace sdl

namespace app {

class FramePacer {
public:
    FramePacer(sdl::SdlBackend& backend, const engine::Engine& engine);

    // Seconds the game may rest from now on, input aside: 0 when a frame is
    // due at once. A host that owns the frame loop skips frames that long.
    double restSeconds();
    // Rests as long as it may; input ends the rest.
    void afterFrame();

    static constexpr double kFrameBudget = 1.0 / 60.0;

private:
    sdl::SdlBackend& backend_;
    const engine::Engine& engine_;
    double next_;  // when the next frame is due, on the backend's clock
};

}  // namespace app

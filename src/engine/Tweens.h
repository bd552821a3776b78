#pragma once
// Tweens: a float or colour value carried from one value to another, or an
// object's local position moved, over a duration with an easing curve. Every
// tween names its clock when it is made.
//
// A tween lives on a host object: it waits while the host is inactive and
// ends, without completing, when the host is destroyed. It takes its first
// step in the frame after it was started. The last step delivers exactly the
// target value; then the completion callback runs, once. A new tween of the
// same kind (value, colour, move) on the same host replaces a running one, so
// the later request always decides where the value ends.
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>

#include "engine/Ease.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class SceneObject;
class Time;

enum class Clock { Scaled, Real };

struct TweenSettings {
    TweenSettings(float seconds, Clock clockUsed, Ease easeUsed = Ease::OutExpo)
        : duration(seconds), clock(clockUsed), ease(easeUsed) {}
    float duration;
    Clock clock;
    Ease ease;
};

// The axes a move sets; the others are left to whatever else moves them.
struct MoveTarget {
    static MoveTarget alongX(float x) { return {x, std::nullopt, std::nullopt}; }
    static MoveTarget alongY(float y) { return {std::nullopt, y, std::nullopt}; }
    static MoveTarget to(Vec3 p) { return {p.x, p.y, p.z}; }

    std::optional<float> x;
    std::optional<float> y;
    std::optional<float> z;
};

using TweenId = long;

class Tweens {
public:
    explicit Tweens(const Time& time) : time_(time) {}

    TweenId value(SceneObject& host, float from, float to, TweenSettings settings,
                  std::function<void(float)> onUpdate, std::function<void()> onComplete = {});
    TweenId color(SceneObject& host, Color from, Color to, TweenSettings settings,
                  std::function<void(Color)> onUpdate, std::function<void()> onComplete = {});
    TweenId moveLocal(SceneObject& host, MoveTarget to, TweenSettings settings,
                      std::function<void()> onComplete = {});

    // Ends a tween where it is, without completing it.
    void stop(TweenId id);
    void stopAll(const SceneObject& host);
    bool isRunning(TweenId id) const;
    std::size_t count() const;

    // Called by the engine once a frame.
    void step();

private:
    enum class Kind { Value, Color, Move };
    struct Tween {
        TweenId id;
        Kind kind;
        Ref<SceneObject> host;
        float from[4];
        float to[4];
        std::optional<float> axes[3];  // Move only
        TweenSettings settings;
        std::function<void(float)> onValue;
        std::function<void(Color)> onColor;
        std::function<void()> onComplete;
        double elapsed = 0.0;
        long startFrame = 0;
        bool ended = false;
    };

    TweenId add(Tween tween);
    void deliver(Tween& tween, float eased);

    const Time& time_;
    // A deque, so tweens started from a callback never move the running one.
    std::deque<Tween> tweens_;
    TweenId nextId_ = 1;
};

}  // namespace engine

#pragma once
// Tweens: a float or colour value carried from one value to another, or an
// object's local position moved, over a duration with an easing curve. Every
// tween names its clock when it is made.
//
// A tween lives on a host object: it waits while the host is inactive and
// ends, without completing, when the host is destroyed. It takes its first
// step in the frame after it was started. The last step delivers exactly the
// target value; then the completion callback runs, once.
//
// A tween may have an owner, the component its callbacks belong to: once the
// owner is destroyed the tween ends and none of its callbacks run, wherever
// the host is. What a component starts through its tweens() is owned by it,
// since its callbacks almost always capture it; a tween meant to outlive the
// component that starts it says unowned(), and then its callbacks must not
// touch that component.
//
// Tweens on one host run side by side unless they drive the same thing:
//   - a move takes the axes it sets from the host's running moves; a move left
//     with no axis of its own is replaced;
//   - a value or colour tween replaces a running tween of the same kind on the
//     same host only when both name the same channel; without a channel it
//     never replaces anything, since only the caller knows what its handler
//     drives.
// So the later request decides where a driven value ends. A replaced tween's
// completion is not lost: it runs when the tween that replaced it completes,
// just before that one's own (and, like it, not at all if that one is stopped
// or loses its host or owner).
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Ease.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class Component;
class SceneObject;
class Time;

enum class Clock { Scaled, Real };

struct TweenSettings {
    TweenSettings(float seconds, Clock clockUsed, Ease easeUsed = Ease::OutExpo)
        : duration(seconds), clock(clockUsed), ease(easeUsed) {}
    // What the handler drives ("color", "alpha"): a later tween of the same
    // kind and channel on the same host replaces this one.
    TweenSettings& inChannel(std::string name);
    // Not ended by the destruction of the component that starts it.
    TweenSettings& unowned();

    float duration;
    Clock clock;
    Ease ease;
    std::string channel;
    // The component whose callbacks these are: its destruction ends the
    // tween. Filled in by the starting component's tweens().
    std::optional<Ref<Component>> owner;
    bool ownerless = false;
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
    // A completion handed over by a tween this one replaced.
    struct Completion {
        std::optional<Ref<Component>> owner;
        std::function<void()> callback;
    };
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
        std::vector<Completion> inherited = {};  // oldest first
        double elapsed = 0.0;
        long startFrame = 0;
        bool ended = false;
    };

    TweenId add(Tween tween);
    // Whether `later` takes over from `running` (for moves: takes its axes).
    static bool takesOver(Tween& running, const Tween& later);
    void deliver(Tween& tween, float eased);
    void complete(Tween& tween);
    // Not ended, and its host and owner (if it names one) still there.
    static bool live(const Tween& tween);

    const Time& time_;
    // A deque, so tweens started from a callback never move the running one.
    std::deque<Tween> tweens_;
    TweenId nextId_ = 1;
};

// The engine's tweens as one component starts them (Component::tweens()):
// each is owned by that component unless its settings say unowned().
class OwnedTweens {
public:
    OwnedTweens(Tweens& tweens, Component& owner) : tweens_(tweens), owner_(owner) {}

    TweenId value(SceneObject& host, float from, float to, TweenSettings settings,
                  std::function<void(float)> onUpdate, std::function<void()> onComplete = {});
    TweenId color(SceneObject& host, Color from, Color to, TweenSettings settings,
                  std::function<void(Color)> onUpdate, std::function<void()> onComplete = {});
    TweenId moveLocal(SceneObject& host, MoveTarget to, TweenSettings settings,
                      std::function<void()> onComplete = {});
    void stop(TweenId id) { tweens_.stop(id); }
    void stopAll(const SceneObject& host) { tweens_.stopAll(host); }

private:
    TweenSettings owned(TweenSettings settings) const;

    Tweens& tweens_;
    Component& owner_;
};

}  // namespace engine

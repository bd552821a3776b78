/*
 * Animates numbers, colours and local positions on scene objects over time. add ends the running
 * tweens that a new one replaces, takes over their completions and appends it; step advances each
 * tween, delivers the eased value and completes it at its end. Ended tweens stay in the list as
 * flagged entries until step erases them after its loop, so stopping or replacing one from a
 * callback does not shift the indices. OwnedTweens forwards to a Tweens with its component filled
 * in as owner. A tween whose host or named owner is destroyed ends without calling its
 * completions.
 */
#include "engine/Tweens.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

namespace engine {
namespace {
// Sums of frame steps land a hair short of the duration; a 1 s tween at 60
// frames a second must still end on frame 60.
constexpr double kSlack = 1e-6;

// An owner was named and has been destroyed since.
bool ownerGone(const std::optional<Ref<Component>>& owner) { return owner && !*owner; }
}  // namespace

bool Tweens::live(const Tween& tween) { return !tween.ended && tween.host && !ownerGone(tween.settings.owner); }

TweenSettings& TweenSettings::inChannel(std::string name) {
    channel = std::move(name);
    return *this;
}

TweenSettings& TweenSettings::unowned() {
    ownerless = true;
    return *this;
}

// Tells whether the later tween ends the running one, and for moves also strips the axes the later
// one drives. A new move on x leaves an older x and y move running on y alone; a new move on both
// ends it. Channels matter only to the other kinds, where an empty channel replaces nothing.
bool Tweens::takesOver(Tween& running, const Tween& later) {
    if (running.ended || running.kind != later.kind || running.host != later.host) {
        return false;
    }
    if (later.kind != Kind::Move) {
        return !later.settings.channel.empty() && running.settings.channel == later.settings.channel;
    }
    bool axesLeft = false;
    for (int axis = 0; axis < 3; ++axis) {
        if (later.axes[axis]) {
            running.axes[axis].reset();
        }
        axesLeft = axesLeft || running.axes[axis].has_value();
    }
    return !axesLeft;
}

TweenId Tweens::add(Tween tween) {
    tween.id = nextId_++;
    tween.startFrame = time_.frameCount();
    for (Tween& other : tweens_) {
        if (takesOver(other, tween)) {
            other.ended = true;
            // The completions it carried, then its own, in the order they were asked for.
            for (Completion& completion : other.inherited) {
                tween.inherited.push_back(std::move(completion));
            }
            if (other.onComplete) {
                // The owner travels with its callback, so a completion is dropped when the
                // component that asked for it is gone, whoever owns the new tween.
                tween.inherited.push_back({other.settings.owner, std::move(other.onComplete)});
            }
        }
    }
    tweens_.push_back(std::move(tween));
    return tweens_.back().id;
}

TweenId Tweens::value(SceneObject& host, float from, float to, TweenSettings settings,
                      std::function<void(float)> onUpdate, std::function<void()> onComplete) {
    return add(Tween{0, Kind::Value, Ref<SceneObject>(&host), {from}, {to}, {}, settings, std::move(onUpdate), {},
                     std::move(onComplete)});
}

TweenId Tweens::color(SceneObject& host, Color from, Color to, TweenSettings settings,
                      std::function<void(Color)> onUpdate, std::function<void()> onComplete) {
    return add(Tween{0, Kind::Color, Ref<SceneObject>(&host), {from.r, from.g, from.b, from.a},
                     {to.r, to.g, to.b, to.a}, {}, settings, {}, std::move(onUpdate), std::move(onComplete)});
}

TweenId Tweens::moveLocal(SceneObject& host, MoveTarget to, TweenSettings settings,
                          std::function<void()> onComplete) {
    // The start is read now, not at the first step. An axis left unset gets equal ends and stays
    // empty in axes, so deliver does not write it.
    const Vec3 p = host.localPosition();
    return add(Tween{0, Kind::Move, Ref<SceneObject>(&host), {p.x, p.y, p.z},
                     {to.x.value_or(p.x), to.y.value_or(p.y), to.z.value_or(p.z)}, {to.x, to.y, to.z}, settings, {},
                     {}, std::move(onComplete)});
}

void Tweens::stop(TweenId id) {
    for (Tween& tween : tweens_) {
        if (tween.id == id) {
            // Its own and inherited completions are dropped with it. Once complete has begun, the
            // callbacks it has taken out still run.
            tween.ended = true;
        }
    }
}

void Tweens::stopAll(const SceneObject& host) {
    for (Tween& tween : tweens_) {
        if (tween.host == &host) {
            tween.ended = true;
        }
    }
}

bool Tweens::isRunning(TweenId id) const {
    // A tween waiting on an inactive host still counts as running.
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [id](const Tween& t) { return t.id == id && live(t); });
}

std::size_t Tweens::count() const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return live(t); }));
}

void Tweens::deliver(Tween& tween, float eased) {
    float v[4];
    for (int i = 0; i < 4; ++i) {
        // From 10 to 20, an eased 0.5 gives 15. At 1 or above the target is used as it is, so
        // rounding cannot leave the end value slightly off.
        v[i] = eased >= 1.f ? tween.to[i] : tween.from[i] + (tween.to[i] - tween.from[i]) * eased;
    }
    switch (tween.kind) {
    case Kind::Value:
        if (tween.onValue) {
            tween.onValue(v[0]);
        }
        break;
    case Kind::Color:
        if (tween.onColor) {
            tween.onColor(Color{v[0], v[1], v[2], v[3]});
        }
        break;
    case Kind::Move: {
        SceneObject& host = *tween.host;
        // Read afresh at each step, so axes this tween does not drive keep what others wrote to
        // them.
        Vec3 p = host.localPosition();
        if (tween.axes[0]) {
            p.x = v[0];
        }
        if (tween.axes[1]) {
            p.y = v[1];
        }
        if (tween.axes[2]) {
            p.z = v[2];
        }
        host.setLocalPosition(p);
        break;
    }
    }
}

void Tweens::step() {
    const long frame = time_.frameCount();
    // Callbacks may start tweens (appended, first step next frame) or stop any.
    for (std::size_t i = 0, n = tweens_.size(); i < n; ++i) {
        Tween& tween = tweens_[i];
        if (tween.ended || tween.startFrame >= frame) {
            continue;
        }
        if (!tween.host || ownerGone(tween.settings.owner)) {
            tween.ended = true;
            continue;
        }
        // An inactive host freezes the tween: elapsed stands still and goes on from there once the
        // host is active again.
        if (!tween.host->activeInHierarchy()) {
            continue;
        }
        tween.elapsed += tween.settings.clock == Clock::Scaled ? time_.deltaTime() : time_.unscaledDeltaTime();
        const double duration = tween.settings.duration;
        // A duration of zero or less finishes on the first step.
        const double progress = duration > 0.0 ? tween.elapsed / duration : 1.0;
        const float t = progress + kSlack >= 1.0 ? 1.f : static_cast<float>(progress);
        deliver(tween, evaluate(tween.settings.ease, t));
        // The callback in deliver may have stopped or replaced this tween, or destroyed its host
        // or owner, so all of that is checked again.
        if (t >= 1.f && !tween.ended && tween.host && !ownerGone(tween.settings.owner)) {
            complete(tween);
        }
    }
    std::erase_if(tweens_, [](const Tween& t) { return t.ended; });
}

// The completions are taken out first: a callback may start, replace or stop
// tweens of this very host.
void Tweens::complete(Tween& tween) {
    // Set before any callback runs: takesOver ignores ended tweens, so one started from a callback
    // cannot inherit from this one.
    tween.ended = true;
    std::vector<Completion> completions = std::move(tween.inherited);
    completions.push_back({tween.settings.owner, std::move(tween.onComplete)});
    for (Completion& completion : completions) {
        // Checked just before each call, because an earlier callback may have destroyed a later
        // one's owner.
        if (completion.callback && !ownerGone(completion.owner)) {
            completion.callback();
        }
    }
}

TweenSettings OwnedTweens::owned(TweenSettings settings) const {
    // An owner already in the settings is overwritten, unless unowned() was called; then they pass
    // through unchanged.
    if (!settings.ownerless) {
        settings.owner = Ref<Component>(&owner_);
    }
    return settings;
}

TweenId OwnedTweens::value(SceneObject& host, float from, float to, TweenSettings settings,
                           std::function<void(float)> onUpdate, std::function<void()> onComplete) {
    return tweens_.value(host, from, to, owned(std::move(settings)), std::move(onUpdate), std::move(onComplete));
}

TweenId OwnedTweens::color(SceneObject& host, Color from, Color to, TweenSettings settings,
                           std::function<void(Color)> onUpdate, std::function<void()> onComplete) {
    return tweens_.color(host, from, to, owned(std::move(settings)), std::move(onUpdate), std::move(onComplete));
}

TweenId OwnedTweens::moveLocal(SceneObject& host, MoveTarget to, TweenSettings settings,
                               std::function<void()> onComplete) {
    return tweens_.moveLocal(host, to, owned(std::move(settings)), std::move(onComplete));
}

}  // namespace engine

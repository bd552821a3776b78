/*
 * Keeps one persistent object above the game and runs what hangs on it: covers, timers, a screen
 * shake and an end-of-frame hook. Input comes in through routeInput, which first drops the covers
 * that are gone and then hands the keys to the top one. The update runs due timers before it steps
 * the shake, then tells the engine how soon it is needed again. Whether the app is paused follows
 * from the list of covers.
 */
#include "platform/DeviceLayer.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/Canvas.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/Time.h"

namespace platform {

DeviceLayer& DeviceLayer::of(engine::Engine& engine) {
    for (engine::SceneObject* object : engine.objects()) {
        if (object->name() == kName && object->persistent()) {
            if (auto* layer = object->getComponent<DeviceLayer>()) return *layer;
        }
    }
    engine::SceneObject& object = engine.createObject(kName);
    object.addComponent<engine::RectTransform>().setSize(
        {static_cast<float>(engine::Screen::kWidth), static_cast<float>(engine::Screen::kHeight)});
    object.addComponent<engine::Canvas>().setSortingOrder(kSortingOrder);
    engine.dontDestroyOnLoad(object);
    auto& layer = object.addComponent<DeviceLayer>();
    // Reached only when the layer is made; later calls return from the loop above, so the filter
    // is not installed again.
    engine.setInputFilter(engine::bound(layer, &DeviceLayer::routeInput));
    return layer;
}

void DeviceLayer::cover(engine::SceneObject& view, Cover cover) {
    covers_.push_back({engine::Ref<engine::SceneObject>(&view), std::move(cover)});
    pauseApp();
}

// Counts a cover for as long as it is in the list, even one already hidden, so a pause ends when
// dropGoneCovers next prunes the list.
void DeviceLayer::pauseApp() {
    const bool pause = std::any_of(covers_.begin(), covers_.end(), [](const Covering& c) { return c.cover.pausesApp; });
    if (pause == pausing_) return;
    pausing_ = pause;
    engine().setPaused(pause);
}

bool DeviceLayer::Covering::over() const { return !view || !view->activeInHierarchy(); }

bool DeviceLayer::covered() const {
    return std::any_of(covers_.begin(), covers_.end(), [](const Covering& c) { return !c.over(); });
}

void DeviceLayer::dropGoneCovers() {
    std::erase_if(covers_, [](const Covering& c) { return c.over(); });
    pauseApp();
}

void DeviceLayer::routeInput(engine::Input& input) {
    dropGoneCovers();
    if (covers_.empty()) return;
    // Taking the keys out of the input is what hides them from the app; with no cover the input is
    // left as it was.
    const std::vector<std::string> keys = input.takeKeys();
    // Its actions may close it, open another or destroy the layer: hold copies.
    const std::function<void(const std::string&)> typed = covers_.back().cover.key;
    if (typed) {
        for (const std::string& key : keys) {
            if (key != "Escape") typed(key);
        }
    }
    if (std::find(keys.begin(), keys.end(), "Escape") == keys.end()) return;
    const std::function<void()> back = covers_.back().cover.back;
    if (back) back();
}

void DeviceLayer::addTimer(double seconds, std::function<void()> fn) {
    timers_.push_back({time().unscaledTime() + std::max(seconds, 0.0), nextOrder_++, std::move(fn)});
}

void DeviceLayer::shake(double seconds, float pixels) {
    if (seconds <= 0.0) return;
    // A new buzz while one runs takes over from it, as a motor would.
    shakeLeft_ = shakeLength_ = seconds;
    shakePixels_ = pixels;
}

void DeviceLayer::start() { startRoutine("endFrames", endFrames()); }

engine::Routine DeviceLayer::endFrames() {
    for (;;) {
        co_await engine::waitEndOfFrame();
        if (frameEnd_) frameEnd_();
    }
}

void DeviceLayer::update() {
    runDueTimers();
    stepShake();
    if (shakeLeft_ > 0.0) engine().wakeWithin(0.0);
    // Timers set during runDueTimers are in this list too; one set with no delay gives 0 here.
    for (const Timer& timer : timers_) engine().wakeWithin(timer.due - time().unscaledTime());
}

void DeviceLayer::runDueTimers() {
    const double now = time().unscaledTime();
    // Due timers leave the list before the first one runs: a callback may call addTimer, and its
    // push_back would invalidate the iterator.
    std::vector<Timer> due;
    for (auto it = timers_.begin(); it != timers_.end();) {
        // The small margin absorbs rounding: ten steps of 0.1 add up to just under 1.0, and a
        // timer due at 1.0 still runs then.
        if (it->due <= now + 1e-9) {
            due.push_back(std::move(*it));
            it = timers_.erase(it);
        } else {
            ++it;
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    // A timer may set new ones; they wait for their own time.
    for (Timer& timer : due) timer.fn();
}

void DeviceLayer::stepShake() {
    if (shakeLeft_ <= 0.0) return;
    shakeLeft_ -= time().unscaledDeltaTime();
    if (shakeLeft_ <= 0.0) {
        shakeLeft_ = 0.0;
        engine().setScreenOffset({});
        return;
    }
    // Side to side every frame, fading out: a buzz, not a slide.
    const float strength = shakePixels_ * static_cast<float>(shakeLeft_ / shakeLength_);
    const float side = time().frameCount() % 2 == 0 ? 1.f : -1.f;
    engine().setScreenOffset({side * strength, -side * strength * 0.4f});
}

void DeviceLayer::onDestroy() {
    // The engine holds the offset, so it would outlast the layer if a shake were cut short here.
    if (shakeLeft_ > 0.0) engine().setScreenOffset({});
    if (pausing_) engine().setPaused(false);
}

void DeviceLayer::describe(nlohmann::json& out) const {
    out["pendingTimers"] = timers_.size();
    out["shaking"] = shaking();
    out["covered"] = covered();
}

}  // namespace platform

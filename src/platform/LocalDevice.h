#pragma once
// The desktop build's phone: local stand-ins for the ad network, the second
// video-ad service, the game services with the social API, and the vibration
// motor. They behave, from the game's side, like the real ones: what a call
// starts is worked out on a service thread after a delay and answered on the
// main thread at the start of a later frame; what they show is drawn on the
// device layer, above the game, and the player can close it.
//
// How they answer (fill rate, delays, sign-in, reward and skip outcomes) comes
// from the settings, so every path can be driven by hand and in tests.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "engine/Bound.h"
#include "engine/Engine.h"
#include "engine/Lifetime.h"
#include "engine/Ref.h"
#include "platform/DeviceLayer.h"
#include "platform/PhoneServices.h"
#include "platform/Settings.h"
#include "platform/Worker.h"

namespace platform {

class LocalAdNetwork;
class LocalGameServices;
class OnlineGameServices;
class LocalSocialApi;
class LocalVibrator;
class LocalVideoAdService;
class SocialRouter;

class LocalDevice {
public:
    struct Config {
        double adFillRate = 1.0;
        double adLoadSeconds = 1.0;
        double adVideoSeconds = 5.0;
        bool adVideoRewards = true;
        bool videoAdsReady = true;
        double videoAdsInitSeconds = 1.0;
        double videoAdsVideoSeconds = 5.0;
        std::string videoAdsOutcome = "finished";  // finished, skipped, failed
        bool signInSucceeds = true;
        double gameServicesSeconds = 0.5;
        double pictureSeconds = 0.5;
        std::string playerName = "Desktop Player";

        static Config from(const Settings& settings);
    };

    // `dataDir` holds the leaderboard file (and the online services' state);
    // empty keeps them in memory. The
    // services work on `worker`, by default the form this build uses.
    LocalDevice(const Settings& settings, std::filesystem::path dataDir,
                std::unique_ptr<Worker> worker = Worker::make());
    ~LocalDevice();
    LocalDevice(const LocalDevice&) = delete;
    LocalDevice& operator=(const LocalDevice&) = delete;

    // Ties the device to the engine that draws it, before the first frame.
    void attach(engine::Engine& engine);

    PhoneServices services();
    // Why `url` cannot be a services address, or nullopt when it can.
    static std::optional<std::string> servicesUrlProblem(const std::string& url);
    // `url` as a message may show it: quoted, unless it holds a login.
    static std::string shownServicesUrl(const std::string& url);
    LocalAdNetwork& adNetwork() { return *ads_; }
    LocalVideoAdService& videoAds() { return *videoAds_; }
    LocalGameServices& gameServices() { return *gameServices_; }
    // The shared leaderboard's services, when the setting "servicesUrl" names
    // a server; then they, not the local stand-in, are the game services.
    OnlineGameServices* onlineServices() { return online_.get(); }
    SocialRouter& social() { return *social_; }
    LocalSocialApi& defaultSocial() { return *defaultSocial_; }
    LocalVibrator& vibrator() { return *vibrator_; }
    const Config& config() const { return config_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    // For the local services. After `seconds` of the engine's unscaled time,
    // `work` runs on the service thread; what it returns runs on the main
    // thread at the start of a later frame. Both are bound to `target` (the
    // service itself, or whatever the answer touches: a component, another
    // life; engine/Bound.h) and to the device: once either is gone the work
    // is not started and an answer on its way does nothing. An answer may use
    // its target freely; the work, on the other thread, holds what it uses.
    using Answer = std::function<void()>;
    template <class T>
    void later(double seconds, T& target, std::function<Answer()> work) {
        Deliver deliver = deliverTo(target);
        DeviceLayer* layer = layer_.get();
        if (!layer || seconds <= 0.0) {
            handOver(*worker_, std::move(deliver), std::move(work));
            return;
        }
        layer->after(seconds, *this,
                     engine::bound(target, [this, deliver = std::move(deliver), work = std::move(work)]() mutable {
                         handOver(*worker_, std::move(deliver), std::move(work));
                     }));
    }
    template <class T>
    void answerLater(double seconds, T& target, Answer answer) {
        later(seconds, target, [answer = std::move(answer)]() mutable { return std::move(answer); });
    }
    // At once, on a thread of its own for the network, so a server slow to
    // answer keeps no other service waiting; answered like `later`.
    template <class T>
    void overNetwork(T& target, std::function<Answer()> work) {
        handOver(*network_, deliverTo(target), std::move(work));
    }
    // Only from inside `work`: a draw of the service's luck.
    bool chance(double probability);
    // Where overlays go; nullptr before attach or after the engine has gone.
    DeviceLayer* layer() const { return layer_.get(); }

    // Blocks until the service threads have nothing left to do.
    void waitIdle() {
        worker_->waitIdle();
        network_->waitIdle();
    }
    // Under a fixed step (scripts, tests) each frame ends by waiting for the
    // service thread, so what it answers lands in the next frame and a run
    // repeats exactly; a player's loop never waits. Off, the services race
    // the frames as they do on a phone.
    void setLockstep(bool lockstep) { lockstep_ = lockstep; }

    // What the answers it hands back are bound to (engine/Bound.h).
    const engine::Lifetime& lifetime() const { return lifetime_; }

private:
    // Runs an answer, made on the main thread while the target lived.
    using Deliver = std::function<void(Answer&)>;
    template <class T>
    Deliver deliverTo(T& target) {
        return engine::bound(*this, engine::bound(target, [](Answer& answer) {
            if (answer) answer();
        }));
    }
    void handOver(Worker& worker, Deliver deliver, std::function<Answer()> work);

    Config config_;
    std::filesystem::path dataDir_;
    engine::Ref<DeviceLayer> layer_;
    bool lockstep_ = true;
    std::mt19937 luck_;  // the service thread's only
    std::unique_ptr<LocalSocialApi> defaultSocial_;
    std::unique_ptr<SocialRouter> social_;
    std::unique_ptr<LocalAdNetwork> ads_;
    std::unique_ptr<LocalVideoAdService> videoAds_;
    std::unique_ptr<LocalGameServices> gameServices_;
    std::unique_ptr<LocalVibrator> vibrator_;
    std::unique_ptr<OnlineGameServices> online_;
    const Settings& settings_;
    engine::Lifetime lifetime_;
    // Last: they are joined first, while everything their jobs touch still exists.
    std::unique_ptr<Worker> worker_;
    std::unique_ptr<Worker> network_ = Worker::make();
};

}  // namespace platform

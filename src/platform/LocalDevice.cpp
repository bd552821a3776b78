#include "platform/LocalDevice.h"

#include "engine/Bound.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "platform/LocalAdNetwork.h"
#include "platform/LocalGameServices.h"
#include "platform/LocalSocialApi.h"
#include "platform/LocalVibrator.h"
#include "platform/LocalVideoAdService.h"
#include "platform/OnlineGameServices.h"
#include "platform/SocialRouter.h"

namespace platform {

LocalDevice::Config LocalDevice::Config::from(const Settings& s) {
    Config c;
    c.adFillRate = s.getFloat("adFillRate");
    c.adLoadSeconds = s.getFloat("adLoadSeconds");
    c.adVideoSeconds = s.getFloat("adVideoSeconds");
    c.adVideoRewards = s.getBool("adVideoRewards");
    c.videoAdsReady = s.getBool("ovrelReady");
    c.videoAdsInitSeconds = s.getFloat("ovrelInitSeconds");
    c.videoAdsVideoSeconds = s.getFloat("ovrelVideoSeconds");
    c.videoAdsOutcome = s.getString("ovrelVideoOutcome");
    // The comparison is exact, so "Finished" with a capital is refused too.
    if (c.videoAdsOutcome != "finished" && c.videoAdsOutcome != "skipped" && c.videoAdsOutcome != "failed") {
        engine::Log::warn("the setting \"ovrelVideoOutcome\" is \"" + c.videoAdsOutcome +
                          "\"; it must be finished, skipped or failed, so videos finish");
        c.videoAdsOutcome = "finished";
    }
    c.signInSucceeds = s.getBool("gameServicesSignIn");
    c.gameServicesSeconds = s.getFloat("gameServicesSeconds");
    c.pictureSeconds = s.getFloat("gameServicesPictureSeconds");
    c.playerName = s.getString("gameServicesPlayerName");
    return c;
}

// Members are built in declaration order, which the services rely on: the router needs the default
// social API, and the game services need the router and dataDir_. The workers come last, so a
// service must not queue work from its constructor. The settings are kept by reference and must
// outlive the device.
LocalDevice::LocalDevice(const Settings& settings, std::filesystem::path dataDir, std::unique_ptr<Worker> worker)
    : config_(Config::from(settings)),
      dataDir_(std::move(dataDir)),
      luck_(std::random_device{}()),
      defaultSocial_(std::make_unique<LocalSocialApi>()),
      social_(std::make_unique<SocialRouter>(*defaultSocial_)),
      ads_(std::make_unique<LocalAdNetwork>(*this)),
      videoAds_(std::make_unique<LocalVideoAdService>(*this)),
      gameServices_(std::make_unique<LocalGameServices>(*this, *social_)),
      vibrator_(std::make_unique<LocalVibrator>(*this)),
      settings_(settings),
      worker_(std::move(worker)) {
    const std::string server = settings.getString("servicesUrl");
    if (server.empty()) return;
    if (auto problem = servicesUrlProblem(server)) {
        engine::Log::error("the setting \"servicesUrl\" is " + shownServicesUrl(server) + ": " + *problem +
                           "; playing with the local stand-in instead");
        return;
    }
    online_ = std::make_unique<OnlineGameServices>(*this, *social_, server);
}

std::string LocalDevice::shownServicesUrl(const std::string& url) {
    // A login written into the address is a secret: it is never repeated.
    if (url.find('@') != std::string::npos) return "an address with a login in it (not shown)";
    return "\"" + url + "\"";
}

std::optional<std::string> LocalDevice::servicesUrlProblem(const std::string& url) {
    const bool web = url.starts_with("http://") || url.starts_with("https://");
    if (!web) return "a services address starts with http:// or https://";
    const std::string rest = url.substr(url.find("://") + 3);
    if (rest.empty() || rest.front() == '/' || rest.front() == ':') return "it names no host";
    for (const char c : url) {
        // Without the cast, a byte above 127 would be negative where char is signed and would
        // count as a control character.
        if (static_cast<unsigned char>(c) <= ' ' || c == '"' || c == '\\' || c == '?' || c == '#' || c == '@') {
            return "it holds a space, a control character or one of \" \\ ? # @";
        }
    }
    return std::nullopt;
}

LocalDevice::~LocalDevice() {
    // Answers still queued for the main thread find the device gone.
    lifetime_.end();
    // A job that finishes during this wait still posts its answer, which the ended lifetime has
    // already silenced.
    waitIdle();
}

void LocalDevice::attach(engine::Engine& engine) {
    // The layer is set before the services start, because later() without a layer drops its delay
    // and hands the work over at once.
    layer_ = &DeviceLayer::of(engine);
    layer_->setFrameEnd(*this, [this, &engine] {
        if (lockstep_ && engine.time().fixedStep()) waitIdle();
    });
    if (online_) {
        online_->start();
    } else {
        gameServices_->start();
    }
}

PhoneServices LocalDevice::services() {
    GameServices& gameServices = online_ ? static_cast<GameServices&>(*online_) : *gameServices_;
    return {*ads_, *videoAds_, gameServices, *social_, *vibrator_, settings_};
}

void LocalDevice::handOver(Worker& worker, Deliver deliver, std::function<Answer()> work) {
    // `deliver` was bound on the main thread; the service thread only carries it.
    worker.run([deliver = std::move(deliver), work = std::move(work)]() mutable {
        // An empty Answer is allowed: deliver checks for it and does nothing.
        Answer answer = work();
        work = nullptr;  // what it held goes here, not on the main thread
        engine::MainThread::post([deliver = std::move(deliver), answer = std::move(answer)]() mutable {
            deliver(answer);
        });
    });
}

bool LocalDevice::chance(double probability) {
    if (probability >= 1.0) return true;
    if (probability <= 0.0) return false;
    return std::uniform_real_distribution<double>(0.0, 1.0)(luck_) < probability;
}

}  // namespace platform

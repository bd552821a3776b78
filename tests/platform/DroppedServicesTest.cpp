// A phone service that goes while something of it is on its way (the game
// drops an ad it asked for, the game services are let go of mid sign-in):
// its answers, a video's end and its controls then do nothing, and nothing it
// showed stays behind. Under the sanitizers' build an answer that still
// reached the service would be a use after free.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/LocalAdNetwork.h"
#include "platform/LocalGameServices.h"
#include "platform/LocalVideoAdService.h"
#include "platform/SocialRouter.h"
#include "Phone.h"

namespace platform {
namespace {

using test::Phone;

const std::string kUnit = "ca-app-pub-3940256099942544/1414213562";

using Heard = std::vector<std::string>;

struct DropCase {
    const char* name;
    // Makes the service, starts something of it, and returns what holds it.
    std::function<std::shared_ptr<void>(Phone&, Heard&)> start;
    double beforeDrop;  // seconds from the start to the drop
    const char* shows;  // what it has on the screen by then, if anything
};

std::shared_ptr<LocalAdNetwork> rewardedLoad(Phone& phone, Heard& heard) {
    auto network = std::make_shared<LocalAdNetwork>(phone.device);
    RewardBasedVideoAd& ad = network->rewardBasedVideo();
    ad.onAdLoaded.addListener([&heard] { heard.push_back("loaded"); });
    ad.onAdRewarded.addListener([&heard](const Reward&) { heard.push_back("rewarded"); });
    ad.onAdClosed.addListener([&heard] { heard.push_back("closed"); });
    ad.loadAd(AdRequest{}, kUnit);
    return network;
}

std::shared_ptr<LocalVideoAdService> videoService(Phone& phone) {
    auto videos = std::make_shared<LocalVideoAdService>(phone.device);
    videos->initialize("3141592", false);
    return videos;
}

template <class Ad>
void listen(Ad& ad, Heard& heard) {
    ad.onAdLoaded.addListener([&heard] { heard.push_back("loaded"); });
    ad.onAdOpened.addListener([&heard] { heard.push_back("opened"); });
    ad.onAdClosed.addListener([&heard] { heard.push_back("closed"); });
}

const DropCase kCases[] = {
    {"RewardedVideoWhileLoading", [](Phone& phone, Heard& heard) { return rewardedLoad(phone, heard); }, 0.5,
     nullptr},
    {"RewardedVideoWhilePlaying",
     [](Phone& phone, Heard& heard) {
         auto network = rewardedLoad(phone, heard);
         phone.wait(1.1);
         network->rewardBasedVideo().show();
         return network;
     },
     1.0, "RewardedVideoAd"},
    {"VideoServiceGettingReady", [](Phone& phone, Heard&) { return videoService(phone); }, 0.5, nullptr},
    {"VideoServicePlaying",
     [](Phone& phone, Heard& heard) {
         auto videos = videoService(phone);
         phone.wait(1.1);
         videos->show("rewardedVideo", {[&heard](ShowResult) { heard.push_back("result"); }});
         return videos;
     },
     1.0, "VideoAd"},
    {"BannerWhileLoading",
     [](Phone& phone, Heard& heard) {
         auto banner = phone.device.adNetwork().createBanner(kUnit, AdSize::banner(), AdPosition::Bottom);
         listen(*banner, heard);
         banner->loadAd(AdRequest{});
         return banner;
     },
     0.5, nullptr},
    {"BannerShown",
     [](Phone& phone, Heard& heard) {
         auto banner = phone.device.adNetwork().createBanner(kUnit, AdSize::banner(), AdPosition::Bottom);
         listen(*banner, heard);
         banner->loadAd(AdRequest{});
         return banner;
     },
     1.1, "BannerAd"},
    {"InterstitialWhileLoading",
     [](Phone& phone, Heard& heard) {
         auto interstitial = phone.device.adNetwork().createInterstitial(kUnit);
         listen(*interstitial, heard);
         interstitial->loadAd(AdRequest{});
         return interstitial;
     },
     0.5, nullptr},
    {"GameServicesSigningIn",
     [](Phone& phone, Heard& heard) {
         auto services = std::make_shared<LocalGameServices>(phone.device, phone.device.social());
         services->authenticate([&heard](bool) { heard.push_back("signed in"); });
         return services;
     },
     0.2, nullptr},
};

class DroppedService : public ::testing::TestWithParam<DropCase> {};

TEST_P(DroppedService, WhatWasOnItsWayDoesNothingAndItsPictureGoes) {
    Phone phone;
    Heard heard;
    std::shared_ptr<void> service = GetParam().start(phone, heard);
    phone.wait(GetParam().beforeDrop);
    if (GetParam().shows) {
        ASSERT_TRUE(phone.shows(GetParam().shows)) << "it was on the screen";
    }
    const Heard before = heard;

    service.reset();
    phone.wait(6.0);
    EXPECT_EQ(heard, before);
    if (GetParam().shows) {
        EXPECT_FALSE(phone.shows(GetParam().shows));
    }
}

INSTANTIATE_TEST_SUITE_P(Services, DroppedService, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform

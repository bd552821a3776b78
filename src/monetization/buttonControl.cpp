/*
 * Passes button presses on to the ad controller or the leaderboard service, looked up anew for
 * each press. If the service is missing, the press ends with the lookup's warning, and the text
 * given to the lookup tells that warning what was skipped. Nothing is stored here, so the buttons
 * hold no pointer that a scene change could leave stale.
 */
#include "monetization/buttonControl.h"

#include "monetization/PlayService.h"
#include "monetization/ServiceLookup.h"
#include "monetization/adControl.h"

namespace onestroke {

void buttonControl::showIntistitial() {
    if (adControl* ads = ServiceLookup::ads(engine(), "the interstitial")) ads->ShowInterstitial();
}

void buttonControl::viewRewardVideo() {
    if (adControl* ads = ServiceLookup::ads(engine(), "the rewarded video")) ads->ViewRewardVideo();
}

void buttonControl::showOvrelRewardVideo() {
    if (adControl* ads = ServiceLookup::ads(engine(), "the rewarded video")) ads->ShowOvrelRewarded();
}

void buttonControl::showOvrelAd() {
    if (adControl* ads = ServiceLookup::ads(engine(), "the video")) ads->ShowOvrelAd();
}

void buttonControl::showLeaderboard() {
    if (PlayService* play = ServiceLookup::play(engine(), "the leaderboard")) play->ShowLeaderboardUI();
}

void buttonControl::reportScore(int val) {
    if (PlayService* play = ServiceLookup::play(engine(), "the score report")) play->reportScore(val);
}

}  // namespace onestroke

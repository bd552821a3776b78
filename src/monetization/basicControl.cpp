/*
 * Carries out button presses in three ways. The leaderboard and video actions look up their
 * service and do nothing more when it is missing. Coins, reset and opt-in work on the stored
 * preferences, while vibration and the page link go straight to the phone or the backend.
 */
#include "monetization/basicControl.h"

#include "engine/Backend.h"
#include "engine/Preferences.h"
#include "engine/SaturatingAdd.h"
#include "monetization/Phone.h"
#include "monetization/PlayService.h"
#include "monetization/ServiceLookup.h"
#include "monetization/adControl.h"

namespace onestroke {

void basicControl::showLeaderboard() {
    if (PlayService* play = ServiceLookup::play(engine(), "the leaderboard")) play->ShowLeaderboardUI();
}

void basicControl::viewRewardVideo() {
    if (adControl* ads = ServiceLookup::ads(engine(), "the rewarded video")) ads->ViewRewardVideo();
}

void basicControl::dataReset() { prefs().deleteAll(); }

// A missing counter starts at 0, and the sum stops at the int limit instead of wrapping round.
void basicControl::addCoin(int val) { prefs().setInt("Coin ammount", engine::saturatingAdd(prefs().getInt("Coin ammount", 0), val)); }

// The opt-in is stored before anything is looked up, so it holds even in a
// scene without the services.
void basicControl::rankButtonOn() {
    // call_playStart signs in only when it reads 1 here, so this write must come first.
    prefs().setInt("rankCheck", 1);
    if (PlayService* play = ServiceLookup::play(engine(), "the sign-in")) play->call_playStart();
    if (PlayService* play = ServiceLookup::play(engine(), "the leaderboard")) play->ShowLeaderboardUI();
}

void basicControl::OnVibrate(int val) { Phone::get().vibrator.vibrate(static_cast<long long>(val), kVibrateAmplitude); }

void basicControl::goFacebook() { backend().openUrl(socialPageLink); }

}  // namespace onestroke

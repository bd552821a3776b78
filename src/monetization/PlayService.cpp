/*
 * Signs the player in to the game services, sends scores to one leaderboard and shows the player's
 * picture. The stored rankCheck gates the automatic path: playStart sets the services up,
 * doAutoLogin authenticates, and a success in AuthenticateCallback starts UserPictureLoad. The
 * picture and the frame that shows it are kept apart, so either may arrive first. The platform
 * objects come from Phone, which has to be bound before they are used.
 */
#include "monetization/PlayService.h"

#include <nlohmann/json.hpp>

#include "engine/Bound.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "monetization/Phone.h"
#include "monetization/adControl.h"
#include "platform/IdentifierForms.h"

namespace onestroke {

using engine::Log;

// A copy of "serviceManager" that came after the surviving one takes no part.
bool PlayService::onItsWayOut() const {
    // The verdict is read from the adControl on the same object, so it holds once that component's
    // awake has run. With no adControl there, this component takes part as usual.
    const auto* controller = sceneObject().getComponent<adControl>();
    return controller && controller->duplicate();
}

void PlayService::awake() {
    if (onItsWayOut()) return;
    // Writes the default only when the key is missing, so an opt-in stored earlier survives a
    // restart.
    if (!prefs().hasKey("rankCheck")) prefs().setInt("rankCheck", 0);
}

void PlayService::start() {
    if (onItsWayOut()) return;
    if (!platform::IdentifierForms::isLeaderboardId(leaderBoardId)) {
        Log::warn("PlayService: leaderBoardId \"" + leaderBoardId +
                  "\" is malformed (wanted 18 letters with one digit and one underscore); scores will not reach "
                  "the right board. Fix the setting \"leaderBoardId\"");
    }
    if (prefs().getInt("rankCheck", 0) >= 1) startSignIn();
}

void PlayService::call_playStart() {
    if (prefs().getInt("rankCheck", 0) == 1) startSignIn();
}

void PlayService::startSignIn() { startRoutine("playStart", playStart()); }

engine::Routine PlayService::playStart() {
    co_await engine::waitSeconds(1.0);
    platform::GameServices& services = Phone::get().gameServices;
    services.initializeInstance(platform::GameServicesConfiguration::Builder().build());
    services.setDebugLogEnabled(true);
    services.activate();
    co_await engine::waitSeconds(0.5);
    doAutoLogin();
}

void PlayService::doAutoLogin() {
    platform::SocialApi& social = Phone::get().social;
    if (bWaitingForAuth || social.isAuthenticated()) return;
    // Set before the request goes out, so another call made while the answer is pending sends no
    // second request.
    bWaitingForAuth = true;
    social.authenticate(engine::bound(*this, &PlayService::AuthenticateCallback));
}

void PlayService::AuthenticateCallback(bool sucess) {
    if (sucess) startRoutine("UserPictureLoad", UserPictureLoad());
}

// Once a frame until the picture is there: the services send it after the
// sign-in, in their own time.
engine::Routine PlayService::UserPictureLoad() {
    platform::SocialApi& social = Phone::get().social;
    std::optional<std::string> image = social.userImage();
    while (!image) {
        co_await engine::nextFrame();
        image = social.userImage();
    }
    // Kept even when a frame shows it right away, because showPictureIn reads it for frames that
    // open later.
    picture_ = image;
    if (myImage) {
        myImage->setTexture(*image);
    } else {
        Log::info("PlayService: the player's picture arrived; it shows when a picture frame opens");
    }
}

void PlayService::showPictureIn(engine::RawImage& image) {
    // Remembered even if no picture is there yet: UserPictureLoad fills whichever frame was handed
    // over last.
    myImage = &image;
    if (picture_) image.setTexture(*picture_);
}

void PlayService::OnBtnLoginClicked() {
    platform::SocialApi& social = Phone::get().social;
    if (social.isAuthenticated()) {
        Log::info(social.userName());
        return;
    }
    social.authenticate([&social](bool success) { Log::info(success ? social.userName() : "Login Fail"); });
}

void PlayService::OnBtnLogoutClicked() {
    platform::GameServices& services = Phone::get().gameServices;
    if (!services.isActive()) {
        Log::info("PlayService: the game services were never made the social platform (the player has not "
                  "opted in with the rank button); there is nothing to sign out of");
        return;
    }
    services.signOut();
}

void PlayService::ShowLeaderboardUI() {
    if (Phone::get().social.isAuthenticated()) Phone::get().gameServices.showLeaderboardUI(leaderBoardId);
}

void PlayService::reportScore(int score) {
    platform::SocialApi& social = Phone::get().social;
    if (!social.isAuthenticated()) {
        Log::info("플레이서비스 인증이 안되어있다.");
        return;
    }
    // The score is captured by value, since the answer may come after this method has returned.
    social.reportScore(static_cast<long long>(score), leaderBoardId, [score](bool success) {
        Log::info(success ? "report score " + std::to_string(score) : "report score fail");
    });
}

void PlayService::describe(nlohmann::json& out) const {
    out["bWaitingForAuth"] = bWaitingForAuth;
    out["leaderBoardId"] = leaderBoardId;
    out["picture"] = picture_.value_or("");
}

}  // namespace onestroke

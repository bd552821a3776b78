#pragma once
// The game's leaderboard, on "serviceManager" beside the ad controller. The
// player opts in with the rank button ("rankCheck" = 1); from then on each
// start activates the game services as the social platform, signs the
// player in, shows the player's picture, and scores go to one leaderboard.
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/RawImage.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "services/ScoreReporter.h"

namespace onestroke {

class PlayService final : public engine::Component, public ScoreReporter {
public:
    // Set on the component.
    engine::Ref<engine::Text> scoreText;
    engine::Ref<engine::RawImage> myImage;
    std::string leaderBoardId;
    bool bWaitingForAuth = false;

    void call_playStart();
    engine::Routine playStart();
    void doAutoLogin();
    void AuthenticateCallback(bool sucess);
    engine::Routine UserPictureLoad();
    void OnBtnLoginClicked();
    void OnBtnLogoutClicked();
    void ShowLeaderboardUI();
    void reportScore(int score) override;

    // Puts the player's picture into `image` (a menu's picture frame, made
    // with its scene): at once if it has arrived, else when it does.
    void showPictureIn(engine::RawImage& image);

    void describe(nlohmann::json& out) const override;

protected:
    void awake() override;
    void start() override;

private:
    bool onItsWayOut() const;
    void startSignIn();

    std::optional<std::string> picture_;
};

}  // namespace onestroke

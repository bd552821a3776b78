#pragma once
// The social API's default platform on the desktop build: a local
// placeholder player who is signed in as soon as sign-in is asked for, with no
// friends, no achievements and no picture; a score report is accepted while
// signed in and goes nowhere.
// Answers are posted to the main thread like a real service's.
#include <string>

#include "platform/SocialApi.h"

namespace platform {

class LocalSocialApi final : public SocialApi {
public:
    explicit LocalSocialApi(std::string playerName = "Local Player") : name_(std::move(playerName)) {}

    void authenticate(std::function<void(bool)> done) override;
    bool isAuthenticated() const override { return authenticated_; }
    std::string userName() const override { return name_; }
    std::optional<std::string> userImage() const override { return std::nullopt; }
    void loadFriends(std::function<void(bool)> done) override;
    void loadAchievements(std::function<void(std::vector<Achievement>)> done) override;
    void loadAchievementDescriptions(std::function<void(std::vector<AchievementDescription>)> done) override;
    void reportProgress(const std::string& achievementId, double progress,
                        std::function<void(bool)> done) override;
    void reportScore(long long score, const std::string& leaderboardId, std::function<void(bool)> done) override;
    void showAchievementsUI() override;
    void showLeaderboardUI() override;

private:
    std::string name_;
    bool authenticated_ = false;
};

}  // namespace platform

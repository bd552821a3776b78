#pragma once
// The desktop build's social API: a local player who is signed in as soon as
// sign-in is asked for, with no friends and no achievements. Answers are
// posted to the main thread like a real service's.
#include <string>

#include "platform/SocialApi.h"

namespace platform {

class LocalSocialApi final : public SocialApi {
public:
    explicit LocalSocialApi(std::string playerName = "Local Player") : name_(std::move(playerName)) {}

    void authenticate(std::function<void(bool)> done) override;
    bool isAuthenticated() const override { return authenticated_; }
    std::string userName() const override { return name_; }
    void loadFriends(std::function<void(bool)> done) override;
    void loadAchievements(std::function<void(std::vector<Achievement>)> done) override;
    void loadAchievementDescriptions(std::function<void(std::vector<AchievementDescription>)> done) override;
    void reportProgress(const std::string& achievementId, double progress,
                        std::function<void(bool)> done) override;
    void showAchievementsUI() override;
    void showLeaderboardUI() override;

private:
    std::string name_;
    bool authenticated_ = false;
};

}  // namespace platform

/*
 * Forwards each social call to one current platform, held as a pointer that can be switched while
 * the game keeps using the same router object. Callbacks are moved on unchanged, so an answer
 * comes straight from the platform that took the call, not through the router.
 */
#pragma once
// The social API as the game sees it: every call goes to the active platform,
// the default one until another (the game-services SDK) activates itself.
#include "platform/SocialApi.h"

namespace platform {

class SocialRouter final : public SocialApi {
public:
    // Taking a reference means there is a target from the start, so the forwarding calls need no
    // null check.
    explicit SocialRouter(SocialApi& defaultPlatform) : active_(&defaultPlatform) {}

    // Affects later calls only: a request already passed on stays with the earlier platform, and
    // sign-in state is then read from the new one.
    void setActive(SocialApi& platform) { active_ = &platform; }
    SocialApi& active() const { return *active_; }

    void authenticate(std::function<void(bool)> done) override { active_->authenticate(std::move(done)); }
    bool isAuthenticated() const override { return active_->isAuthenticated(); }
    std::string userName() const override { return active_->userName(); }
    std::optional<std::string> userImage() const override { return active_->userImage(); }
    void loadFriends(std::function<void(bool)> done) override { active_->loadFriends(std::move(done)); }
    void loadAchievements(std::function<void(std::vector<Achievement>)> done) override {
        active_->loadAchievements(std::move(done));
    }
    void loadAchievementDescriptions(std::function<void(std::vector<AchievementDescription>)> done) override {
        active_->loadAchievementDescriptions(std::move(done));
    }
    void reportProgress(const std::string& achievementId, double progress, std::function<void(bool)> done) override {
        active_->reportProgress(achievementId, progress, std::move(done));
    }
    void reportScore(long long score, const std::string& leaderboardId, std::function<void(bool)> done) override {
        active_->reportScore(score, leaderboardId, std::move(done));
    }
    void showAchievementsUI() override { active_->showAchievementsUI(); }
    void showLeaderboardUI() override { active_->showLeaderboardUI(); }

private:
    // Not owned: the platform pointed to must outlive the router or be replaced first.
    SocialApi* active_;
};

}  // namespace platform

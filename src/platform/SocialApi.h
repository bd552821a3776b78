#pragma once
// The game-centre side of a phone: the local user's sign-in, friends,
// achievements and the platform's own screens. Every answer arrives later, on
// the main thread (through engine::MainThread), never inside the call.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct Achievement {
    std::string id;
    double percentCompleted = 0.0;
};

struct AchievementDescription {
    std::string id;
    std::string title;
};

class SocialApi {
public:
    virtual ~SocialApi() = default;

    virtual void authenticate(std::function<void(bool)> done) = 0;
    virtual bool isAuthenticated() const = 0;
    virtual std::string userName() const = 0;
    // The signed-in player's picture as an image resource, once it has arrived.
    virtual std::optional<std::string> userImage() const = 0;
    virtual void loadFriends(std::function<void(bool)> done) = 0;
    virtual void loadAchievements(std::function<void(std::vector<Achievement>)> done) = 0;
    virtual void loadAchievementDescriptions(std::function<void(std::vector<AchievementDescription>)> done) = 0;
    virtual void reportProgress(const std::string& achievementId, double progress,
                                std::function<void(bool)> done) = 0;
    virtual void reportScore(long long score, const std::string& leaderboardId, std::function<void(bool)> done) = 0;
    virtual void showAchievementsUI() = 0;
    virtual void showLeaderboardUI() = 0;
};

}  // namespace platform

#pragma once
// The desktop build's game services and the social API platform they bring:
// a local player profile whose sign-in succeeds or fails by the settings, a
// picture that arrives a little after the sign-in, a best score per
// leaderboard kept in DATA/leaderboard.json by the service thread, and the
// services' own leaderboard screen. Their answers are bound to them: once
// they are gone an answer on its way does nothing.
#include <memory>
#include <optional>
#include <string>

#include "engine/Lifetime.h"
#include "platform/GameServices.h"
#include "platform/LeaderboardFile.h"
#include "platform/SocialApi.h"

namespace platform {

class LocalDevice;
class SocialRouter;

class LocalGameServices final : public GameServices, public SocialApi {
public:
    static constexpr const char* kPlayerPicture = "images/player";

    LocalGameServices(LocalDevice& device, SocialRouter& router);

    // Reads the leaderboard file on the service thread, so that a damaged one
    // is reported when the game starts, and delivers the score reports an
    // earlier run left on their way.
    void start();

    // GameServices.
    void initializeInstance(const GameServicesConfiguration& configuration) override;
    void setDebugLogEnabled(bool enabled) override { debugLog_ = enabled; }
    void activate() override;
    bool isActive() const override { return active_; }
    void showLeaderboardUI(const std::string& leaderboardId) override;
    void signOut() override;

    // SocialApi.
    void authenticate(std::function<void(bool)> done) override;
    bool isAuthenticated() const override { return authenticated_; }
    std::string userName() const override;
    std::optional<std::string> userImage() const override { return picture_; }
    void loadFriends(std::function<void(bool)> done) override;
    void loadAchievements(std::function<void(std::vector<Achievement>)> done) override;
    void loadAchievementDescriptions(std::function<void(std::vector<AchievementDescription>)> done) override;
    void reportProgress(const std::string& achievementId, double progress, std::function<void(bool)> done) override;
    void reportScore(long long score, const std::string& leaderboardId, std::function<void(bool)> done) override;
    void showAchievementsUI() override;
    // Without a board named, the one the game last used (a game with one
    // leaderboard shows it).
    void showLeaderboardUI() override;

    bool debugLog() const { return debugLog_; }
    // The best score on the board as the main thread last heard it.
    long long bestScore(const std::string& leaderboardId) const;

    const engine::Lifetime& lifetime() const { return lifetime_; }

private:
    void debug(const std::string& line) const;
    void takeScores(LeaderboardFile::Scores scores, const std::vector<std::string>& messages,
                    const std::optional<std::filesystem::path>& keptAside);
    // On the service thread: the board and the messages, for the main thread.
    std::function<void()> scoresAnswer(LeaderboardFile& file);

    LocalDevice& device_;
    SocialRouter& router_;
    // The service thread's; a job holds it, so one under way when the
    // services go still has its file.
    std::shared_ptr<LeaderboardFile> file_;
    LeaderboardFile::Scores scores_;  // the main thread's copy
    bool initialized_ = false;
    bool debugLog_ = false;
    bool active_ = false;
    bool authenticated_ = false;
    std::optional<std::string> picture_;
    std::string lastBoard_;
    int signIns_ = 0;  // a picture on its way belongs to one sign-in
    engine::Lifetime lifetime_;  // last: it ends first
};

}  // namespace platform

#pragma once
// The game services on the shared leaderboard server, chosen when a services
// address is set ("servicesUrl", `--services URL`, the page's configuration).
// To the game they are what the local stand-in is: the platform behind the
// social API once activated, an anonymous sign-in, score reports, and their
// own leaderboard screen. Behind them the ServicesClient sends each won
// level's result to the server and reads the board; its state (with the
// sign-in token) is kept in DATA/services.json, readable by its owner alone,
// written on the services' thread.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Lifetime.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "platform/GameServices.h"
#include "platform/HttpClient.h"
#include "platform/LeaderboardView.h"
#include "platform/LevelResult.h"
#include "platform/ServicesClient.h"
#include "platform/SocialApi.h"

namespace platform {

class LocalDevice;
class SocialRouter;

class OnlineGameServices final : public GameServices, public SocialApi {
public:
    static constexpr const char* kStateFile = "services.json";
    static constexpr const char* kPlayerPicture = "images/player";

    // What the game brings: the digest of the level file it plays on, and
    // the results it keeps beside its best scores.
    struct Game {
        std::string levelDigest;
        std::function<std::vector<LevelResult>()> storedResults;
    };

    // `http` defaults to the build's own (libcurl on the desktop, the
    // browser's fetch in a page).
    OnlineGameServices(LocalDevice& device, SocialRouter& router, std::string server,
                       std::unique_ptr<HttpClient> http = nullptr);
    ~OnlineGameServices() override;

    void setGame(Game game) { game_ = std::move(game); }
    // Reads what an earlier run kept and sends what it left on its way.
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
    bool isAuthenticated() const override;
    std::string userName() const override;
    std::optional<std::string> userImage() const override { return picture_; }
    void loadFriends(std::function<void(bool)> done) override;
    void loadAchievements(std::function<void(std::vector<Achievement>)> done) override;
    void loadAchievementDescriptions(std::function<void(std::vector<AchievementDescription>)> done) override;
    void reportProgress(const std::string& achievementId, double progress, std::function<void(bool)> done) override;
    // The server keeps the total itself, from the results: a report sends
    // every stored result it has not answered for yet.
    void reportScore(long long score, const std::string& leaderboardId, std::function<void(bool)> done) override;
    void showAchievementsUI() override;
    void showLeaderboardUI() override;

    // The player's name on the board; `done(ok, message)`.
    void rename(const std::string& name, std::function<void(bool, std::string)> done);
    // The board's "Your name" control: asks the player, then renames.
    void askName();

    ServicesClient* client() const { return client_.get(); }
    const engine::Lifetime& lifetime() const { return lifetime_; }
    const std::filesystem::path& stateFile() const { return stateFile_; }

private:
    void debug(const std::string& line) const;
    void showPictureLater();
    ServicesState loadState();
    void saveState(const ServicesState& state);
    void showBoard(LeaderboardView::Source source);
    LeaderboardView viewOf(LeaderboardView::Source source) const;

    LocalDevice& device_;
    SocialRouter& router_;
    std::string server_;
    std::unique_ptr<HttpClient> http_;
    std::filesystem::path stateFile_;
    Game game_;
    std::unique_ptr<ServicesClient> client_;
    engine::Ref<engine::SceneObject> shown_;
    std::string note_;  // why the last rename failed, for the next board shown
    bool initialized_ = false;
    bool debugLog_ = false;
    bool active_ = false;
    bool signedOut_ = false;
    std::optional<std::string> picture_;
    engine::Lifetime lifetime_;  // last: it ends first
};

}  // namespace platform

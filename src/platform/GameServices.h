#pragma once
// The game-services SDK: configured and started once, then made the platform
// behind the social API, with its own leaderboard screen and sign-out.
#include <string>

namespace platform {

struct GameServicesConfiguration {
    bool savedGames = false;

    class Builder;
};

class GameServicesConfiguration::Builder {
public:
    Builder& enableSavedGames() {
        config_.savedGames = true;
        return *this;
    }
    GameServicesConfiguration build() const { return config_; }

private:
    GameServicesConfiguration config_;
};

class GameServices {
public:
    virtual ~GameServices() = default;

    virtual void initializeInstance(const GameServicesConfiguration& configuration) = 0;
    virtual void setDebugLogEnabled(bool enabled) = 0;
    // Makes this the social API's active platform.
    virtual void activate() = 0;
    virtual bool isActive() const = 0;
    virtual void showLeaderboardUI(const std::string& leaderboardId) = 0;
    virtual void signOut() = 0;
};

}  // namespace platform

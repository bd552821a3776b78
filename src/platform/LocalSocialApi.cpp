/*
 * Answers the social calls with fixed results and log lines, with no service behind them. The
 * calls that take a callback post it to the main thread, so it does not run inside the call that
 * asked. The one piece of state that changes is authenticated_, set by authenticate and read by
 * reportScore.
 */
#include "platform/LocalSocialApi.h"

#include "engine/Log.h"
#include "engine/MainThread.h"

namespace platform {

void LocalSocialApi::authenticate(std::function<void(bool)> done) {
    // Set before the answer is posted, so isAuthenticated is already true when done runs.
    authenticated_ = true;
    engine::Log::info("Social: signed in as " + name_);
    engine::MainThread::post([done = std::move(done)] { done(true); });
}

void LocalSocialApi::loadFriends(std::function<void(bool)> done) {
    engine::MainThread::post([done = std::move(done)] { done(true); });
}

void LocalSocialApi::loadAchievements(std::function<void(std::vector<Achievement>)> done) {
    engine::MainThread::post([done = std::move(done)] { done({}); });
}

void LocalSocialApi::loadAchievementDescriptions(std::function<void(std::vector<AchievementDescription>)> done) {
    engine::MainThread::post([done = std::move(done)] { done({}); });
}

// The local player has no achievements to advance, so a report is refused.
void LocalSocialApi::reportProgress(const std::string& achievementId, double progress,
                                    std::function<void(bool)> done) {
    engine::Log::info("Social: no achievement \"" + achievementId + "\" to report " + std::to_string(progress) + " to");
    engine::MainThread::post([done = std::move(done)] { done(false); });
}

void LocalSocialApi::reportScore(long long score, const std::string& leaderboardId, std::function<void(bool)> done) {
    engine::Log::info("Social: score " + std::to_string(score) + " for \"" + leaderboardId +
                      "\" taken by the default platform");
    // The flag is copied at the time of the call: a score reported before authenticate is answered
    // with false, even if the sign-in comes before the answer runs.
    engine::MainThread::post([done = std::move(done), ok = authenticated_] { done(ok); });
}

void LocalSocialApi::showAchievementsUI() { engine::Log::info("Social: the local player has no achievements to show"); }

void LocalSocialApi::showLeaderboardUI() { engine::Log::info("Social: the local leaderboard is shown by the game services"); }

}  // namespace platform

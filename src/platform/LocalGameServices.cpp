/*
 * Signs a local player in and keeps best scores in a file that is read and written by jobs on the
 * service thread. Each of those jobs ends in scoresAnswer, which takes a copy of the board and
 * carries it to takeScores on the main thread, where bestScore and the leaderboard screen read it.
 * The callers' callbacks come back through the device, not inside the call that passed them. A
 * player must be signed in before a score is accepted or the leaderboard opens.
 */
#include "platform/LocalGameServices.h"

#include "engine/Log.h"
#include "platform/LeaderboardOverlay.h"
#include "platform/LocalDevice.h"
#include "platform/NoticeOverlay.h"
#include "platform/SocialRouter.h"

namespace platform {

// An empty data directory has to stay an empty path: joined with the file name it would become a
// relative path into the working directory.
LocalGameServices::LocalGameServices(LocalDevice& device, SocialRouter& router)
    : device_(device),
      router_(router),
      file_(std::make_shared<LeaderboardFile>(device.dataDir().empty() ? std::filesystem::path()
                                                                         : device.dataDir() / "leaderboard.json")) {}

void LocalGameServices::start() {
    device_.later(0.0, *this, [this, file = file_] {
        // Leftover reports are delivered before the board is read, so the first scores the main
        // thread hears already count them.
        file->deliverPending();
        return scoresAnswer(*file);
    });
}

// `this` is only carried: the answer runs while the services live.
LocalDevice::Answer LocalGameServices::scoresAnswer(LeaderboardFile& file) {
    // These captures are evaluated on the service thread, so the main thread receives finished
    // values and does not touch the file.
    return [this, scores = file.load(), messages = file.takeMessages(), aside = file.takeKeptAside()] {
        takeScores(scores, messages, aside);
    };
}

void LocalGameServices::takeScores(LeaderboardFile::Scores scores, const std::vector<std::string>& messages,
                                   const std::optional<std::filesystem::path>& keptAside) {
    for (const std::string& message : messages) engine::Log::warn(message);
    scores_ = std::move(scores);
    // The player's own scores are gone from the board: told where they look,
    // not only in a log they never read.
    if (keptAside && device_.layer()) {
        NoticeOverlay::show(*device_.layer(), "Leaderboard reset",
                            "The saved leaderboard could not be read. It was kept as " + keptAside->string() +
                                " and the board starts afresh; your progress in the game is not touched.");
    }
}

void LocalGameServices::debug(const std::string& line) const {
    if (debugLog_) engine::Log::info("Game services: " + line);
}

void LocalGameServices::initializeInstance(const GameServicesConfiguration& configuration) {
    initialized_ = true;
    debug(std::string("initialised") + (configuration.savedGames ? " with saved games" : ""));
}

void LocalGameServices::activate() {
    // Only a warning: the services become active all the same.
    if (!initialized_) engine::Log::warn("Game services: activated before they were initialised");
    active_ = true;
    router_.setActive(*this);
    debug("now the social platform");
}

void LocalGameServices::authenticate(std::function<void(bool)> done) {
    // Already signed in: the answer skips the sign-in delay and starts neither a new sign-in
    // number nor another picture.
    if (authenticated_) {
        device_.answerLater(0.0, *this, [done = std::move(done)] { done(true); });
        return;
    }
    const bool succeeds = device_.config().signInSucceeds;
    device_.answerLater(device_.config().gameServicesSeconds, *this, [this, succeeds, done = std::move(done)] {
        // A failed attempt does not undo a sign-in that already stands.
        authenticated_ = authenticated_ || succeeds;
        debug(succeeds ? "signed in as " + device_.config().playerName : "sign-in failed");
        if (succeeds) {
            // Sign in (1), sign out, sign in again (2): if the first picture arrives now, 1
            // differs from 2 and it is dropped. A plain sign-out is caught by authenticated_
            // instead.
            const int signIn = ++signIns_;
            device_.answerLater(device_.config().pictureSeconds, *this, [this, signIn] {
                if (authenticated_ && signIn == signIns_) picture_ = kPlayerPicture;
            });
        }
        // Called after authenticated_ is set, so the game may report a score from inside it; this
        // sign-in's picture is still on its way.
        done(succeeds);
    });
}

std::string LocalGameServices::userName() const { return authenticated_ ? device_.config().playerName : ""; }

void LocalGameServices::loadFriends(std::function<void(bool)> done) {
    // authenticated_ is read when the answer runs, so a sign-out in between makes it false.
    device_.answerLater(0.0, *this, [this, done = std::move(done)] { done(authenticated_); });
}

void LocalGameServices::loadAchievements(std::function<void(std::vector<Achievement>)> done) {
    device_.answerLater(0.0, *this, [done = std::move(done)] { done({}); });
}

void LocalGameServices::loadAchievementDescriptions(std::function<void(std::vector<AchievementDescription>)> done) {
    device_.answerLater(0.0, *this, [done = std::move(done)] { done({}); });
}

void LocalGameServices::reportProgress(const std::string& achievementId, double, std::function<void(bool)> done) {
    debug("no achievement \"" + achievementId + "\" in this game");
    device_.answerLater(0.0, *this, [done = std::move(done)] { done(false); });
}

void LocalGameServices::reportScore(long long score, const std::string& leaderboardId, std::function<void(bool)> done) {
    // Remembered even if the report is refused below, so the leaderboard opened without a name can
    // still find this board after a later sign-in.
    lastBoard_ = leaderboardId;
    if (!authenticated_) {
        debug("a score report needs a signed-in player");
        device_.answerLater(0.0, *this, [done = std::move(done)] { done(false); });
        return;
    }
    // Queued on disk at once, delivered after the service's delay: a quit in
    // between leaves it for the next start instead of losing it.
    const LeaderboardFile::Report report{leaderboardId, score};
    device_.later(0.0, *this, [this, file = file_, report] {
        file->queue(report);
        return scoresAnswer(*file);
    });
    device_.later(device_.config().gameServicesSeconds, *this,
                  [this, file = file_, report, done = std::move(done)]() mutable {
        // Delivered before scoresAnswer reads the board, so the copy sent back reflects this
        // report.
        const bool saved = file->deliver(report);
        return [answer = scoresAnswer(*file), saved, done = std::move(done)] {
            // The new scores are in place before done runs, so a callback that asks for bestScore
            // gets the updated value.
            answer();
            done(saved);
        };
    });
}

// A board with no entry gives 0, which the caller cannot tell from a best of 0.
long long LocalGameServices::bestScore(const std::string& leaderboardId) const {
    const auto it = scores_.find(leaderboardId);
    return it == scores_.end() ? 0 : it->second;
}

void LocalGameServices::showAchievementsUI() { debug("this game has no achievements to show"); }

void LocalGameServices::showLeaderboardUI(const std::string& leaderboardId) {
    DeviceLayer* layer = device_.layer();
    if (!authenticated_ || !layer) {
        engine::Log::info("Game services: the leaderboard needs a signed-in player");
        return;
    }
    lastBoard_ = leaderboardId;
    // Drawn from the main thread's copy, so a report counts here only once its answer has arrived.
    LeaderboardOverlay::show(*layer, LeaderboardOverlay::localDemo(device_.config().playerName, bestScore(leaderboardId)));
}

void LocalGameServices::showLeaderboardUI() {
    // With no board used yet in this run, the first one among the saved scores stands in; with no
    // scores either, the player is shown with 0.
    if (lastBoard_.empty() && !scores_.empty()) lastBoard_ = scores_.begin()->first;
    showLeaderboardUI(lastBoard_);
}

// The scores, lastBoard_ and signIns_ stay. Were signIns_ reset, a picture from an old sign-in
// could match the number of a new one.
void LocalGameServices::signOut() {
    authenticated_ = false;
    picture_.reset();
    engine::Log::info("Game services: signed out");
}

}  // namespace platform

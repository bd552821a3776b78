/*
 * Connects the game's social calls to a shared leaderboard server through a ServicesClient, and
 * keeps that client's state in a file. start loads the state, builds the client and gives it hooks
 * for delays, saving and the game's stored results; the calls that sign in, rename or fetch the
 * board rely on it having run. Answers come back through LocalDevice or are bound to this object,
 * so they end with it. The board is drawn by showBoard from what viewOf makes of the client's last
 * board, first as updating and then again once the fetch has answered.
 */
#include "platform/OnlineGameServices.h"

#include "engine/AtomicFile.h"
#include "engine/Bound.h"
#include "engine/Engine.h"
#include "engine/FileReader.h"
#include "engine/Log.h"
#include "platform/DeviceLayer.h"
#include "platform/LeaderboardOverlay.h"
#include "platform/LocalDevice.h"
#include "platform/NameEntryOverlay.h"
#include "platform/SocialRouter.h"
#ifdef __EMSCRIPTEN__
#include "platform/FetchHttpClient.h"
#else
#include "platform/CurlHttpClient.h"
#endif

namespace platform {
namespace {

using engine::Log;

// The desktop client hands its jobs to the device's network work in the name of the services; the
// browser's client needs neither argument.
std::unique_ptr<HttpClient> buildsOwnHttp(LocalDevice& device, OnlineGameServices& services) {
#ifdef __EMSCRIPTEN__
    (void)device;
    (void)services;
    return std::make_unique<FetchHttpClient>();
#else
    // The client sends while the services live (they own it); its answers are theirs.
    return std::make_unique<CurlHttpClient>(
        [&device, &services](CurlHttpClient::Job job) { device.overNetwork(services, std::move(job)); });
#endif
}

// "http://127.0.0.1:8081" for the board's subtitle: where it comes from.
std::string hostOf(const std::string& server) {
    const auto scheme = server.find("://");
    std::string host = scheme == std::string::npos ? server : server.substr(scheme + 3);
    return host.substr(0, host.find('/'));
}

}  // namespace

// A client passed in takes the place of the build's own. With no data directory stateFile_ stays
// empty, which makes loadState start afresh and saveState do nothing.
OnlineGameServices::OnlineGameServices(LocalDevice& device, SocialRouter& router, std::string server,
                                       std::unique_ptr<HttpClient> http)
    : device_(device),
      router_(router),
      server_(std::move(server)),
      http_(http ? std::move(http) : buildsOwnHttp(device, *this)),
      stateFile_(device.dataDir().empty() ? std::filesystem::path() : device.dataDir() / kStateFile) {}

OnlineGameServices::~OnlineGameServices() {
    // Its answers, still on their way, find it gone.
    lifetime_.end();
    // Let go while http_, which it was built on, is still alive.
    client_.reset();
}

void OnlineGameServices::debug(const std::string& line) const {
    if (debugLog_) Log::info("Game services: " + line);
}

// Gives the kept state, or a default one that means signing in afresh. A missing file is the
// ordinary first run and passes without a warning; an unreadable file is left alone, and one with
// bad content is moved aside.
ServicesState OnlineGameServices::loadState() {
    if (stateFile_.empty()) return {};
    const engine::AtomicFile::Cleanup cleanup = engine::AtomicFile::removeAbandoned(stateFile_);
    for (const std::filesystem::path& temp : cleanup.removed) {
        Log::info("Game services: removed the unfinished write " + temp.string());
    }
    for (const std::string& message : cleanup.messages) Log::warn("Game services: " + message);
    const engine::FileReader::Result read = engine::FileReader::read(stateFile_);
    if (read.missing) return {};
    if (!read.text) {
        Log::warn("Game services: " + stateFile_.string() + " cannot be read (" + read.error +
                  "); signing in afresh and saving nothing over it in this run");
        // An empty path turns saveState off for this run, so the fresh state cannot replace a file
        // whose content is unknown.
        stateFile_.clear();
        return {};
    }
    // With exceptions turned off, bad text gives a discarded value, which becomes the same kind of
    // error message that fromJson returns.
    const nlohmann::json json = nlohmann::json::parse(*read.text, nullptr, false);
    auto state = json.is_discarded() ? std::variant<ServicesState, std::string>(std::string("does not parse"))
                                     : ServicesState::fromJson(json);
    if (auto* ok = std::get_if<ServicesState>(&state)) return std::move(*ok);
    // stateFile_ keeps its path here, unlike for an unreadable file, so the next save writes a new
    // file in the old place.
    const auto moved = engine::AtomicFile::moveAside(stateFile_);
    const std::string kept = std::holds_alternative<std::filesystem::path>(moved)
                                 ? "kept it as " + std::get<std::filesystem::path>(moved).string()
                                 : std::get<std::string>(moved);
    Log::warn("Game services: " + stateFile_.string() + " " + std::get<std::string>(state) + "; " + kept +
              " and signing in afresh (the won levels are sent again from the saved progress)");
    return {};
}

void OnlineGameServices::saveState(const ServicesState& state) {
    if (stateFile_.empty()) return;
    // The work carries its own copies of the path and the text, so later changes to the state do
    // not reach a write already handed over. A null answer means there is nothing to report.
    device_.later(0.0, *this, [file = stateFile_, text = state.toJson().dump(2) + "\n"]() -> LocalDevice::Answer {
        auto failure = engine::AtomicFile::write(file, text, engine::AtomicFile::Access::OwnerOnly);
        if (!failure) return nullptr;
        return [message = *failure] { Log::warn("Game services: not saved: " + message); };
    });
}

// Must run before authenticate, rename or a board is asked for, as these use client_ without a
// test. The level digest in game_ has to be set by then, because the client receives it here.
void OnlineGameServices::start() {
    ServicesClient::Hooks hooks;
    hooks.after = engine::bound(*this, [this](double seconds, std::function<void()> fn) {
        device_.answerLater(seconds, *this, std::move(fn));
    });
    hooks.save = [this](const ServicesState& state) { saveState(state); };
    // Asks the game each time the client wants the results, so wins saved after start are
    // included. A game that gave no source counts as having none.
    hooks.storedResults = [this] {
        return game_.storedResults ? game_.storedResults() : std::vector<LevelResult>{};
    };
    if (game_.levelDigest.empty()) {
        Log::warn("Game services: the level file's digest is unknown; the server will refuse the results");
    }
    client_ = std::make_unique<ServicesClient>(*http_, server_, game_.levelDigest, loadState(), std::move(hooks));
    Log::info("Game services: the shared board at " + client_->server());
    client_->start();
    // A kept sign-in needs no asking; its picture comes as a new one's does.
    if (client_->signedIn()) showPictureLater();
}

void OnlineGameServices::initializeInstance(const GameServicesConfiguration& configuration) {
    initialized_ = true;
    debug(std::string("initialised") + (configuration.savedGames ? " with saved games" : "") + " for " + server_);
}

// Makes this object the router's target for social calls. Doing so before initializeInstance is
// only warned about, not refused.
void OnlineGameServices::activate() {
    if (!initialized_) Log::warn("Game services: activated before they were initialised");
    active_ = true;
    router_.setActive(*this);
    debug("now the social platform");
}

// Before start there is no client and the answer is false. After signOut the client may still hold
// its sign-in, but signedOut_ hides it.
bool OnlineGameServices::isAuthenticated() const { return !signedOut_ && client_ && client_->signedIn(); }

std::string OnlineGameServices::userName() const { return isAuthenticated() ? client_->state().name : ""; }

void OnlineGameServices::authenticate(std::function<void(bool)> done) {
    // Lowered before the answer comes; otherwise isAuthenticated would stay false even after a
    // successful sign-in.
    signedOut_ = false;
    client_->signIn(engine::bound(*this, [this, done = std::move(done)](bool ok) {
        if (ok) {
            debug("signed in as " + client_->state().name);
            showPictureLater();
        } else {
            debug("sign-in failed");
        }
        if (done) done(ok);
    }));
}

void OnlineGameServices::showPictureLater() {
    // What counts is being signed in when the delay ends: a player who signs out meanwhile gets no
    // picture.
    device_.answerLater(device_.config().pictureSeconds, *this, [this] {
        if (isAuthenticated()) picture_ = kPlayerPicture;
    });
}

void OnlineGameServices::loadFriends(std::function<void(bool)> done) {
    // Sign-in is read when the answer runs, whereas reportScore reads it at the call.
    device_.answerLater(0.0, *this, [this, done = std::move(done)] { done(isAuthenticated()); });
}

void OnlineGameServices::loadAchievements(std::function<void(std::vector<Achievement>)> done) {
    device_.answerLater(0.0, *this, [done = std::move(done)] { done({}); });
}

void OnlineGameServices::loadAchievementDescriptions(std::function<void(std::vector<AchievementDescription>)> done) {
    device_.answerLater(0.0, *this, [done = std::move(done)] { done({}); });
}

void OnlineGameServices::reportProgress(const std::string& achievementId, double, std::function<void(bool)> done) {
    debug("no achievement \"" + achievementId + "\" in this game");
    device_.answerLater(0.0, *this, [done = std::move(done)] { done(false); });
}

// The score and the board's id are not used: the client is told to offer the stored results
// instead. done learns whether the player was signed in, not whether the server took anything.
void OnlineGameServices::reportScore(long long, const std::string&, std::function<void(bool)> done) {
    const bool signedIn = isAuthenticated();
    if (signedIn) client_->offerStored();
    device_.answerLater(0.0, *this, [done = std::move(done), signedIn] { done(signedIn); });
}

void OnlineGameServices::showAchievementsUI() { debug("this game has no achievements to show"); }

void OnlineGameServices::showLeaderboardUI(const std::string&) { showLeaderboardUI(); }

// Draws the board twice: at once from what the client already has, and again when the fetch
// answers. Without a layer nothing is fetched either.
void OnlineGameServices::showLeaderboardUI() {
    if (!device_.layer()) return;
    showBoard(LeaderboardView::Source::Updating);
    client_->fetchBoard(engine::bound(*this, [this](bool fresh) {
        // Closed before the answer came: it stays closed.
        if (!shown_) return;
        showBoard(fresh ? LeaderboardView::Source::Online : LeaderboardView::Source::Offline);
    }));
}

void OnlineGameServices::showBoard(LeaderboardView::Source source) {
    DeviceLayer* layer = device_.layer();
    if (!layer) return;
    // A board is never updated in place. The old one goes at once, so that two do not lie on top
    // of each other.
    if (shown_) shown_->engine().destroyImmediate(*shown_);
    LeaderboardView view = viewOf(source);
    // A note replaces the footer. The updating view only copies it, and the view after the fetch
    // takes it and empties note_, so one refusal is seen through a single refresh and not on later
    // openings.
    if (!note_.empty()) view.footer = source == LeaderboardView::Source::Updating ? note_ : std::exchange(note_, {});
    std::function<void()> onName;
    // Stays empty for a player who is not signed in, so the overlay gets no name action.
    if (isAuthenticated()) onName = engine::bound(*this, &OnlineGameServices::askName);
    shown_ = &LeaderboardOverlay::show(*layer, view, std::move(onName));
    // The passing view is not logged, so a refresh leaves one line, with the rows it ended on.
    if (source == LeaderboardView::Source::Updating) return;
    // What the player sees, for whoever reads the log.
    std::string line = "Game services: the board (" + LeaderboardView::sourceName(source) + "):";
    for (const auto& row : view.rows) {
        line += " #" + std::to_string(row.rank) + " " + row.name + (row.you ? " (you)" : "") + " " +
                std::to_string(row.total) + ";";
    }
    Log::info(line + " " + view.footer);
}

// Turns the client's last board into text and rows. The source decides the subtitle, while the
// rows come from whatever board is held, even an old one when offline.
LeaderboardView OnlineGameServices::viewOf(LeaderboardView::Source source) const {
    LeaderboardView view;
    view.source = source;
    const std::optional<ServicesClient::Board> board = client_->board();
    using Source = LeaderboardView::Source;
    if (source == Source::Online) {
        view.subtitle = "Shared board \u00b7 " + hostOf(client_->server());
    } else if (source == Source::Updating) {
        view.subtitle = "Asking " + hostOf(client_->server()) + " for the board\u2026";
    } else if (board) {
        view.subtitle = "Offline: the server cannot be reached; its last board" +
                        (board->changed.empty() ? std::string() : " (" + board->changed + ")");
    } else {
        view.subtitle = "Offline: the server cannot be reached and has sent no board yet";
    }
    // Without a board there are no rows, and only the offline view has something to say in the
    // footer.
    if (!board) {
        view.footer = source == Source::Offline ? "Your wins are kept and sent when it answers" : "";
        return view;
    }
    auto add = [&view](const ServicesClient::Row& row, bool gapBefore) {
        view.rows.push_back({row.rank, row.name, row.total, row.you, gapBefore});
    };
    bool youOnTop = false;
    for (const auto& row : board->top) {
        add(row, false);
        youOnTop = youOnTop || row.you;
    }
    // Adds the player's surroundings when they are not among the top. With ranks 1 to 3 on top and
    // the player at 10 with 9 and 11 around, the rows are 1, 2, 3, 9, 10, 11, and only 9 is marked
    // with a gap before it.
    if (board->me && !youOnTop) {
        bool first = true;
        bool any = false;
        for (const auto& row : board->around) {
            // Compared by player and not by rank or name, so a row already shown at the top is not
            // repeated.
            const bool inTop = std::any_of(board->top.begin(), board->top.end(),
                                           [&](const ServicesClient::Row& t) { return t.player == row.player; });
            if (inTop) continue;
            add(row, first);
            first = false;
            any = any || row.you;
        }
        // The surroundings did not hold the player's own row, so it is added last. It carries the
        // gap mark only if no other row came before it.
        if (!any) add(*board->me, first);
    }
    if (board->me) {
        view.footer = "You are #" + std::to_string(board->me->rank) + " of " + std::to_string(board->players);
    } else {
        view.footer = isAuthenticated() ? "Win a level to get on the board" : "Sign in with the rank button to join";
    }
    return view;
}

void OnlineGameServices::rename(const std::string& name, std::function<void(bool, std::string)> done) {
    client_->rename(name, std::move(done));
}

void OnlineGameServices::askName() {
    DeviceLayer* layer = device_.layer();
    if (!layer) return;
    // Two answers follow each other here, the player's and then the server's, and each is bound to
    // the services. A player who leaves the name alone starts neither the rename nor a refresh.
    NameEntryOverlay::ask(*layer, client_->state().name, engine::bound(*this, [this](std::string name) {
        rename(name, engine::bound(*this, [this](bool ok, const std::string& message) {
            if (!ok) {
                Log::info("Game services: the name stays " + client_->state().name + ": " + message);
                // Set before the board is shown again, since showBoard reads it there. If the
                // board has been closed meanwhile, the note waits for the next opening.
                note_ = "Name not changed: " + message;
            }
            // The board as it stands now, with the new name on it.
            if (shown_) showLeaderboardUI();
        }));
    }));
}

void OnlineGameServices::signOut() {
    // The player stays known to the server (the token is kept for the next
    // sign-in); this run asks no more of it.
    signedOut_ = true;
    // Cleared here because showPictureLater only ever sets it.
    picture_.reset();
    Log::info("Game services: signed out");
}

}  // namespace platform

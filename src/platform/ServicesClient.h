#pragma once
// The game's side of the shared leaderboard server: signs the player in
// (anonymously; the token is kept, never logged), sends each won level's
// result, oldest first, one at a time, reads the board and sets the
// player's name. Everything runs on the main thread and answers later; no
// call waits for the network.
//
// The rules of delivery. A result leaves the pending list when the server
// has answered for it: taken (200), or refused for good (a 4xx other than
// 401 and 429, written to the log). While the server cannot be reached,
// answers 5xx or asks for a pause (429), the result stays first in line and
// is tried again later, sooner at first and then every half minute. A 401
// means the server no longer knows the token: the player signs in afresh
// and every stored result is offered again, as a new player's would be.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Lifetime.h"
#include "platform/HttpClient.h"
#include "platform/LevelResult.h"
#include "platform/ServicesState.h"

namespace platform {

class ServicesClient {
public:
    static constexpr double kFirstRetrySeconds = 1.0;
    static constexpr double kLastRetrySeconds = 30.0;
    static constexpr int kBoardTop = 10;
    static constexpr int kBoardAround = 2;

    struct Hooks {
        // Runs `fn` on the main thread after `seconds`.
        std::function<void(double seconds, std::function<void()> fn)> after;
        // The state changed: keep it (the token with it).
        std::function<void(const ServicesState&)> save;
        // Every result the game keeps beside its best scores.
        std::function<std::vector<LevelResult>()> storedResults;
    };

    struct Row {
        int rank = 0;
        std::string player;
        std::string name;
        long long total = 0;
        bool you = false;
        bool operator==(const Row&) const = default;
    };
    struct Board {
        std::vector<Row> top;
        std::optional<Row> me;  // the player's own row, when ranked
        std::vector<Row> around;
        int players = 0;
        std::string changed;
    };

    // `server` is the base address ("http://127.0.0.1:8081"); `digest` the
    // SHA-256 (hex) of the level file the game plays on. `state` is what an
    // earlier run kept; a token kept for another server is not sent to this one.
    ServicesClient(HttpClient& http, std::string server, std::string digest, ServicesState state, Hooks hooks);
    ServicesClient(const ServicesClient&) = delete;
    ServicesClient& operator=(const ServicesClient&) = delete;

    // Resumes what an earlier run left: results still on their way go out,
    // and with a kept sign-in the stored results not answered for.
    void start();

    // `done(true)` once the player is signed in (at once, in a later frame,
    // with a kept token), `done(false)` when this try failed; tries go on in
    // the background while there is anything to send.
    void signIn(std::function<void(bool)> done);
    bool signedIn() const { return !state_.token.empty(); }

    // Takes the stored results the server has not answered for into the
    // pending list, and sends.
    void offerStored();

    // Reads the board. `done(true)` with a fresh one in board(); false when
    // the server could not give one (board() is then the last one had).
    void fetchBoard(std::function<void(bool fresh)> done);
    std::optional<Board> board() const;

    // `done(true, "")` once the server took the name; else false and why.
    void rename(const std::string& name, std::function<void(bool, std::string)> done);

    const ServicesState& state() const { return state_; }
    const std::string& server() const { return server_; }
    const engine::Lifetime& lifetime() const { return lifetime_; }

    // The board in a server's answer, with the player `me` marked; nullopt
    // when the answer is not a board.
    static std::optional<Board> boardFrom(const nlohmann::json& json, const std::string& me);

private:
    void deliver();
    void sendFirst();
    void requestSignIn();
    void signedInAs(const HttpResponse& response);
    void resultAnswered(const LevelResult& result, const HttpResponse& response);
    void forgetPlayer();
    void retryLater(const std::string& why, std::optional<double> serverAsked);
    void settle(const std::string& id, const std::string& why);
    void save();
    std::string url(const std::string& path) const { return server_ + path; }
    // Wraps an answer so that it does nothing once this client is gone.
    std::function<void(HttpResponse)> guarded(std::function<void(const HttpResponse&)> fn);

    HttpClient& http_;
    std::string server_;
    std::string digest_;
    ServicesState state_;
    Hooks hooks_;
    bool sending_ = false;     // a result is on its way
    bool signingIn_ = false;   // a sign-in is on its way
    bool waiting_ = false;     // a retry is set
    bool wantPlayer_ = false;  // sign-in was asked for
    bool saidWaiting_ = false; // this run of failures is in the log already
    double retrySeconds_ = kFirstRetrySeconds;
    std::vector<std::function<void(bool)>> signInWaiters_;
    engine::Lifetime lifetime_;  // last: it ends first
};

}  // namespace platform

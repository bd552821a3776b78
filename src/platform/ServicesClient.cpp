/*
 * Queues level results, sends them to the server one at a time and signs in first when there is no
 * token. `deliver` is the hub: starting, signing in, settling a result and the retry timer all
 * lead back to it, and its flags keep a second request or an early retry from starting. Each
 * answer either settles the first result, drops the player or sets the timer. The queue, the
 * sign-in, the settled results and the last board live in `state_`, which goes out through the
 * `save` hook after a change, so a later run can carry on.
 */
#include "platform/ServicesClient.h"

#include <algorithm>

#include "engine/Bound.h"
#include "engine/Log.h"

namespace platform {
namespace {

using engine::Log;

// With exceptions off, a malformed or empty body gives a discarded value, which is neither object
// nor array. Callers therefore have to check the type before they read a field.
nlohmann::json parsed(const HttpResponse& response) {
    return nlohmann::json::parse(response.body, nullptr, false);
}

// "422 not_a_solution: the stroke misses link 2-3", or as much as the server said.
std::string refusal(const HttpResponse& response) {
    std::string text = std::to_string(response.status);
    const nlohmann::json body = parsed(response);
    // Both parts are optional: a 502 with an HTML page for a body gives just "502".
    if (body.is_object()) {
        if (body.contains("error") && body["error"].is_string()) text += " " + body["error"].get<std::string>();
        if (body.contains("message") && body["message"].is_string()) {
            text += ": " + body["message"].get<std::string>();
        }
    }
    return text;
}

// No answer, 429 and 5xx may pass with time, so the result stays queued. Any other refusal would
// meet the same result again.
bool worthRetrying(const HttpResponse& response) {
    return !response.answered() || response.status == 429 || response.status >= 500;
}

std::string why(const HttpResponse& response) {
    if (!response.answered()) return "the server cannot be reached (" + response.failure + ")";
    return "the server answered " + refusal(response);
}

// Each field is checked for presence and type before it is read, because indexing a const JSON
// object by a missing key is undefined. An empty `me` marks no row as the player's own.
std::optional<ServicesClient::Row> rowFrom(const nlohmann::json& j, const std::string& me) {
    if (!j.is_object() || !j.contains("rank") || !j["rank"].is_number_integer() || !j.contains("player") ||
        !j["player"].is_string() || !j.contains("name") || !j["name"].is_string() || !j.contains("total") ||
        !j["total"].is_number_integer()) {
        return std::nullopt;
    }
    ServicesClient::Row row;
    row.rank = j["rank"].get<int>();
    row.player = j["player"].get<std::string>();
    row.name = j["name"].get<std::string>();
    row.total = j["total"].get<long long>();
    row.you = !me.empty() && row.player == me;
    return row;
}

}  // namespace

// Trailing slashes go before the comparison, so the same address written with and without one
// keeps its sign-in. On a change of server, `pending` is kept: results still waiting go to the new
// one.
ServicesClient::ServicesClient(HttpClient& http, std::string server, std::string digest, ServicesState state,
                               Hooks hooks)
    : http_(http), server_(std::move(server)), digest_(std::move(digest)), state_(std::move(state)),
      hooks_(std::move(hooks)) {
    while (!server_.empty() && server_.back() == '/') server_.pop_back();
    if (state_.server != server_) {
        // The token proves who the player is to the server that made it, and
        // to no other: it is never sent anywhere else.
        if (!state_.token.empty()) {
            Log::info("Game services: the kept sign-in belongs to " + state_.server + ", not " + server_ +
                      "; signing in afresh there");
        }
        forgetPlayer();
        state_.board = nullptr;
        state_.server = server_;
    }
}

// The handlers capture a raw `this`, so each answer from `http_` is bound to this object here.
std::function<void(HttpResponse)> ServicesClient::guarded(std::function<void(const HttpResponse&)> fn) {
    return engine::bound(*this, [fn = std::move(fn)](HttpResponse response) { fn(response); });
}

void ServicesClient::save() {
    // `save` and `storedResults` may be left empty, but `hooks_.after` is called without a check
    // and has to be set.
    if (hooks_.save) hooks_.save(state_);
}

void ServicesClient::start() {
    if (!state_.pending.empty()) {
        Log::info("Game services: " + std::to_string(state_.pending.size()) +
                  " result(s) from an earlier run are on their way to " + server_);
    }
    // A kept sign-in is the player's opt-in: wins stored since the last
    // answer (a run that ended first) go too.
    if (signedIn()) {
        offerStored();
    } else {
        // Without a sign-in only results already queued count: if there are some, `deliver` signs
        // in for them, otherwise nothing is sent.
        deliver();
    }
}

void ServicesClient::signIn(std::function<void(bool)> done) {
    // Remembered beyond this call, so that the retry timer signs in again even when no result is
    // waiting.
    wantPlayer_ = true;
    if (signedIn()) {
        hooks_.after(0.0, engine::bound(*this, [done = std::move(done)] {
            if (done) done(true);
        }));
        return;
    }
    // Callers that arrive while a request is out share its answer. A failure tells them all false
    // at once, though the timer goes on trying.
    if (done) signInWaiters_.push_back(std::move(done));
    requestSignIn();
}

void ServicesClient::requestSignIn() {
    if (signingIn_ || signedIn()) return;
    signingIn_ = true;
    http_.send({"POST", url("/v1/players"), "{}", ""}, guarded([this](const HttpResponse& response) {
                   // Cleared before the answer is handled, since a waiter may call `signIn` again
                   // and `requestSignIn` would return early.
                   signingIn_ = false;
                   signedInAs(response);
               }));
}

void ServicesClient::signedInAs(const HttpResponse& response) {
    const nlohmann::json body = parsed(response);
    const bool ok = (response.status == 200 || response.status == 201) && body.is_object() &&
                    body.contains("player") && body["player"].is_string() && body.contains("token") &&
                    body["token"].is_string() && !body["token"].get<std::string>().empty();
    // The list is emptied before any waiter runs, so one that signs in again joins a new list
    // instead of changing the one being walked.
    auto waiters = std::exchange(signInWaiters_, {});
    if (!ok) {
        const std::string reason = response.answered() && response.status < 300
                                       ? "the server's answer is not a player and a token"
                                       : why(response);
        // Any failed sign-in is tried again, whatever its status, unlike a result, which can be
        // refused for good.
        retryLater("sign-in failed: " + reason, response.retryAfter);
        for (auto& done : waiters) done(false);
        return;
    }
    state_.token = body["token"].get<std::string>();
    state_.player = body["player"].get<std::string>();
    state_.name = body.contains("name") && body["name"].is_string() ? body["name"].get<std::string>() : "";
    save();
    retrySeconds_ = kFirstRetrySeconds;
    saidWaiting_ = false;
    Log::info("Game services: signed in to " + server_ + " as " + state_.name + " (player " + state_.player + ")");
    for (auto& done : waiters) done(true);
    offerStored();
}

void ServicesClient::offerStored() {
    if (!hooks_.storedResults) return;
    bool added = false;
    for (LevelResult& result : hooks_.storedResults()) {
        const auto settled = state_.settled.find(result.level);
        // `settled` holds, per level, the id last answered for. If level 5 is settled with "a", a
        // stored "a" is skipped, while a newer "b" for level 5 is queued.
        if (settled != state_.settled.end() && settled->second == result.id) continue;
        const bool queued = std::any_of(state_.pending.begin(), state_.pending.end(),
                                        [&](const LevelResult& p) { return p.id == result.id; });
        if (queued) continue;
        state_.pending.push_back(std::move(result));
        added = true;
    }
    if (added) save();
    // Runs even when nothing was added, because results from before may still be queued.
    deliver();
}

void ServicesClient::deliver() {
    // One result is out at a time, and none goes while the retry timer runs. Each settled result
    // calls here again, which drains the queue in order.
    if (sending_ || waiting_ || state_.pending.empty()) return;
    if (!signedIn()) {
        // Results to send are reason enough to sign in, whoever asked first.
        wantPlayer_ = true;
        requestSignIn();
        return;
    }
    sendFirst();
}

void ServicesClient::sendFirst() {
    // A copy, because the queue can grow and move its elements while the request is out.
    const LevelResult result = state_.pending.front();
    const nlohmann::json body{{"id", result.id},         {"level", result.level}, {"digest", digest_},
                              {"stroke", result.stroke}, {"steps", result.steps}, {"clock", result.clock}};
    sending_ = true;
    http_.send({"POST", url("/v1/results"), body.dump(), state_.token},
               guarded([this, result](const HttpResponse& response) {
                   // Has to be cleared first: `resultAnswered` calls `deliver`, which does nothing
                   // while this is set.
                   sending_ = false;
                   resultAnswered(result, response);
               }));
}

void ServicesClient::resultAnswered(const LevelResult& result, const HttpResponse& response) {
    const std::string level = "level " + std::to_string(result.level);
    if (response.status == 200) {
        const nlohmann::json body = parsed(response);
        std::string standing;
        if (body.is_object() && body.contains("rank") && body.contains("players") && body.contains("total")) {
            standing = ": rank " + body["rank"].dump() + " of " + body["players"].dump() + ", total " +
                       body["total"].dump();
        }
        retrySeconds_ = kFirstRetrySeconds;
        saidWaiting_ = false;
        settle(result.id, "the result of " + level + " is on the board" + standing);
        deliver();
        return;
    }
    // Must come before the final refusal below, or a lost sign-in would drop the result. It stays
    // in `pending`, and `deliver` signs in anew because the token is gone.
    if (response.status == 401) {
        Log::info("Game services: the server no longer knows this player; signing in afresh and sending the "
                  "stored results again");
        forgetPlayer();
        save();
        deliver();
        return;
    }
    if (worthRetrying(response)) {
        retryLater("the result of " + level + " waits: " + why(response), response.retryAfter);
        return;
    }
    // A refused result is settled like an accepted one, so its id is recorded and `offerStored`
    // does not queue it again.
    settle(result.id, "the server refused the result of " + level + " (" + refusal(response) + "); it is dropped");
    deliver();
}

void ServicesClient::settle(const std::string& id, const std::string& message) {
    const auto it = std::find_if(state_.pending.begin(), state_.pending.end(),
                                 [&](const LevelResult& p) { return p.id == id; });
    if (it != state_.pending.end()) {
        // The level is read through `it`, so this has to precede the erase that invalidates it.
        state_.settled[it->level] = id;
        state_.pending.erase(it);
    }
    save();
    Log::info("Game services: " + message);
}

// Leaves `pending` and the board alone and does not save; the handlers of a 401 save right after
// it.
void ServicesClient::forgetPlayer() {
    state_.token.clear();
    state_.player.clear();
    state_.name.clear();
    // A new player has none of the old one's results: all of them go again.
    state_.settled.clear();
}

void ServicesClient::retryLater(const std::string& reason, std::optional<double> serverAsked) {
    // The longer wait wins: with 8 seconds due and 30 asked by the server, it waits 30, and the
    // next own wait is 16, if the cap allows. The cap limits only the doubling, not what the
    // server asks.
    const double seconds = std::max(retrySeconds_, serverAsked.value_or(0.0));
    // One line per spell of trouble; a successful sign-in or an accepted result arms it again.
    if (!saidWaiting_) {
        const std::string waiting =
            state_.pending.empty() ? "" : std::to_string(state_.pending.size()) + " result(s) wait; ";
        Log::info("Game services: " + reason + "; " + waiting + "trying again while the game goes on");
        saidWaiting_ = true;
    }
    retrySeconds_ = std::min(kLastRetrySeconds, retrySeconds_ * 2.0);
    // A timer already running is left as it is, so a second failure only lengthens the wait after
    // it.
    if (waiting_) return;
    waiting_ = true;
    hooks_.after(seconds, engine::bound(*this, [this] {
        waiting_ = false;
        // `deliver` signs in only when results are queued, so a sign-in that was asked for with an
        // empty queue is repeated here.
        if (!signedIn() && wantPlayer_) {
            requestSignIn();
            return;
        }
        deliver();
    }));
}

void ServicesClient::fetchBoard(std::function<void(bool)> done) {
    const std::string path =
        "/v1/leaderboard?top=" + std::to_string(kBoardTop) + "&around=" + std::to_string(kBoardAround);
    http_.send({"GET", url(path), "", state_.token}, guarded([this, done = std::move(done)](const HttpResponse& r) {
                   const nlohmann::json body = parsed(r);
                   // The answer is stored only once it reads as a board, so a bad one leaves the
                   // last good board in place. It is kept as raw JSON, which `board` reads again.
                   if (r.status == 200 && boardFrom(body, state_.player)) {
                       state_.board = body;
                       save();
                       if (done) done(true);
                       return;
                   }
                   // Without a token a 401 says nothing about a kept player, so there is none to
                   // forget.
                   if (r.status == 401 && signedIn()) {
                       Log::info("Game services: the server no longer knows this player; signing in afresh");
                       forgetPlayer();
                       save();
                       wantPlayer_ = true;
                       requestSignIn();
                   } else {
                       Log::info("Game services: no board from the server: " +
                                 (r.status == 200 ? std::string("its answer is not a board") : why(r)));
                   }
                   if (done) done(false);
               }));
}

std::optional<ServicesClient::Board> ServicesClient::board() const {
    if (state_.board.is_null()) return std::nullopt;
    // Read afresh with the current player id, so the player's own row is marked correctly after a
    // new sign-in.
    return boardFrom(state_.board, state_.player);
}

std::optional<ServicesClient::Board> ServicesClient::boardFrom(const nlohmann::json& j, const std::string& me) {
    if (!j.is_object() || !j.contains("top") || !j["top"].is_array()) return std::nullopt;
    Board board;
    for (const auto& entry : j["top"]) {
        auto row = rowFrom(entry, me);
        // One bad row in `top` rejects the whole board, while a bad row in `around` is merely left
        // out.
        if (!row) return std::nullopt;
        board.top.push_back(std::move(*row));
    }
    if (j.contains("around") && j["around"].is_array()) {
        for (const auto& entry : j["around"]) {
            if (auto row = rowFrom(entry, me)) board.around.push_back(std::move(*row));
        }
    }
    if (j.contains("me")) board.me = rowFrom(j["me"], me);
    // The server's own `me` entry is the player by definition, even if the id comparison did not
    // mark it.
    if (board.me) board.me->you = true;
    if (j.contains("players") && j["players"].is_number_integer()) board.players = j["players"].get<int>();
    if (j.contains("changed") && j["changed"].is_string()) board.changed = j["changed"].get<std::string>();
    return board;
}

void ServicesClient::rename(const std::string& name, std::function<void(bool, std::string)> done) {
    if (!signedIn()) {
        // Needs no binding to this object, as it uses only `done`, which must be callable here.
        hooks_.after(0.0, [done = std::move(done)] { done(false, "not signed in to the server yet"); });
        return;
    }
    const nlohmann::json body{{"name", name}};
    http_.send({"PUT", url("/v1/players/me"), body.dump(), state_.token},
               guarded([this, done = std::move(done)](const HttpResponse& r) {
                   const nlohmann::json answer = parsed(r);
                   if (r.status == 200 && answer.is_object() && answer.contains("name") && answer["name"].is_string()) {
                       // Takes the name the server answers with, which may differ from the one
                       // sent.
                       state_.name = answer["name"].get<std::string>();
                       save();
                       Log::info("Game services: the name on the board is now " + state_.name);
                       done(true, "");
                       return;
                   }
                   // The new sign-in does not repeat the rename: `done` still gets false and the
                   // caller has to ask again.
                   if (r.status == 401) {
                       forgetPlayer();
                       save();
                       wantPlayer_ = true;
                       requestSignIn();
                   }
                   std::string message = r.answered() ? refusal(r) : "the server cannot be reached";
                   // The server's own sentence replaces the status and error code when there is
                   // one.
                   if (answer.is_object() && answer.contains("message") && answer["message"].is_string()) {
                       message = answer["message"].get<std::string>();
                   }
                   done(false, message);
               }));
}

}  // namespace platform

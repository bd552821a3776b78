/*
 * Answers the game's HTTP API in JSON: sign-up, renaming, results, the leaderboard and a health
 * check. A request passes the pre-routing handler, which starts its clock and charges its address,
 * then its route's handler, which works through the store. Handlers refuse by throwing ApiError,
 * which guarded() turns into a JSON error, as it does a StoreError; other exceptions go to the
 * exception handler. Writes by a signed-in player keep one order: token, player limit, content
 * type, body, store. The installed handlers hold a pointer to this object, so it must outlive
 * their use.
 */
#include "server/Api.h"

#include <httplib.h>

#include <chrono>
#include <cmath>

#include <nlohmann/json.hpp>

#include "server/ApiError.h"
#include "server/DisplayName.h"
#include "server/RequestFields.h"
#include "server/Secrets.h"
#include "server/ServerLog.h"

namespace server {

namespace {

using nlohmann::json;

void answer(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

void answerError(httplib::Response& res, int status, const std::string& code, const std::string& message) {
    answer(res, status, {{"error", code}, {"message", message}});
}

json entry(const BoardEntry& e) { return {{"rank", e.rank}, {"player", e.player}, {"name", e.name}, {"total", e.total}}; }

json entries(const std::vector<BoardEntry>& list) {
    // Starts as an array because a default json is null: an empty list must come out as [].
    json out = json::array();
    for (const BoardEntry& e : list) out.push_back(entry(e));
    return out;
}

void requireJson(const httplib::Request& req) {
    const std::string type = req.get_header_value("Content-Type");
    // Tests the beginning only, so "application/json; charset=utf-8" passes. A missing header
    // reads as an empty string and is refused.
    if (type.rfind("application/json", 0) != 0) {
        throw ApiError(415, "unsupported_media_type", "the body must be sent as application/json");
    }
}

// A query parameter as a whole number in range, or its default.
int queryNumber(const httplib::Request& req, const char* name, int fallback, int least, int most) {
    if (!req.has_param(name)) return fallback;
    const std::string text = req.get_param_value(name);
    const std::string what = std::string("parameter \"") + name + "\" must be " + std::to_string(least) + " to " +
                             std::to_string(most);
    // Digits only, so signs, spaces and fractions are refused, and at most six of them, so
    // std::stoi cannot overflow. "1000000" fails here, while "0" for top gets through and fails
    // the range test below.
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) {
        throw ApiError(400, "malformed", what);
    }
    const int n = std::stoi(text);
    if (n < least || n > most) throw ApiError(400, "malformed", what);
    return n;
}

// The time a request came in, kept by the thread that serves it for the log.
thread_local std::chrono::steady_clock::time_point requestStart;

}  // namespace

// Members are built in the order the class declares them, not in the order of this list: settings_
// must stay declared before check_, addresses_ and players_, which read it. The second figure for
// players is five times the rate but at least 10: a rate of 1 gives 10, a rate of 3 gives 15.
Api::Api(Store& store, const LevelBook& book, ApiSettings settings)
    : store_(store),
      book_(book),
      settings_(std::move(settings)),
      check_(book, settings_.minStepMs),
      addresses_(settings_.addressRate, settings_.addressRate * 2),
      players_(settings_.playerRate, std::max(10.0, settings_.playerRate * 5)) {}

// Any client can send X-Real-IP, so it counts only when the direct peer is a listed proxy. The
// address limit and the request log both go by the result.
std::string Api::clientAddress(const httplib::Request& req) const {
    for (const std::string& proxy : settings_.trustedProxies) {
        if (proxy == req.remote_addr && req.has_header("X-Real-IP")) return req.get_header_value("X-Real-IP");
    }
    return req.remote_addr;
}

// Only an exact match with the configured origin gets the header; with none configured nobody
// does. Vary tells caches that the answer depends on who asked.
void Api::allowOrigin(const httplib::Request& req, httplib::Response& res) const {
    if (settings_.siteOrigin.empty() || !req.has_header("Origin")) return;
    if (req.get_header_value("Origin") != settings_.siteOrigin) return;
    res.set_header("Access-Control-Allow-Origin", settings_.siteOrigin);
    res.set_header("Vary", "Origin");
}

// Only a missing header means an anonymous caller. One that is present but malformed or unknown
// still ends in a 401, so a client with a stale token learns of it.
std::optional<Player> Api::maybeSignedIn(const httplib::Request& req) {
    if (!req.has_header("Authorization")) return std::nullopt;
    return signedIn(req);
}

Player Api::signedIn(const httplib::Request& req) {
    const std::string header = req.get_header_value("Authorization");
    constexpr std::string_view kBearer = "Bearer ";
    if (header.empty()) throw ApiError(401, "unauthorized", "sign in first: the Authorization header is missing");
    // The header must be exactly 71 characters: the 7 of "Bearer " and 64 lowercase hex digits.
    // Anything else is refused before the store is asked.
    if (header.rfind(kBearer, 0) != 0 || header.size() != kBearer.size() + 64 ||
        header.find_first_not_of("0123456789abcdef", kBearer.size()) != std::string::npos) {
        throw ApiError(401, "unauthorized", "the Authorization header must be \"Bearer\" and a token");
    }
    // The store is searched by the token's hash, the same form signUp() hands it.
    std::optional<Player> player = store_.playerByToken(Secrets::tokenHash(header.substr(kBearer.size())));
    if (!player) throw ApiError(401, "unauthorized", "the token is not known here; sign in again");
    return *player;
}

// Needs the id of a signed-in player, and is called before the body is read, so malformed writes
// count against the limit too. The wait goes out twice: in the message, and through ApiError as
// the Retry-After header that guarded() sets.
void Api::limitPlayer(const Player& player) {
    int retry = 1;
    if (!players_.allow(player.id, retry)) {
        throw ApiError(429, "rate_limited", "too many writes at once; try again in " + std::to_string(retry) + " s",
                       retry);
    }
}

void Api::signUp(const httplib::Request& req, httplib::Response& res) {
    requireJson(req);
    // Never read afterwards: it is built for what its constructor does with the body, given an
    // empty list of fields.
    const RequestFields fields(req.body, {});
    const std::string id = Secrets::newPlayerId();
    const std::string token = Secrets::newToken();
    const std::string name = "Player " + id.substr(0, 6);
    const Player player = store_.createPlayer(id, Secrets::tokenHash(token), name, ServerLog::nowMs());
    ServerLog::info("player_created", {{"player", player.id}});
    // The only answer that carries the token itself. The store was given just its hash, so no
    // handler can repeat it to a client that lost it.
    answer(res, 201, {{"player", player.id}, {"token", token}, {"name", player.name}});
}

void Api::rename(const httplib::Request& req, httplib::Response& res) {
    const Player player = signedIn(req);
    limitPlayer(player);
    requireJson(req);
    const RequestFields fields(req.body, {"name"});
    std::string why;
    const std::optional<std::string> name = DisplayName::check(fields.text("name", 400), why);
    if (!name) throw ApiError(400, "malformed", "field \"name\": " + why);
    // Stores and answers the name as DisplayName::check() returned it, not the raw field.
    store_.rename(player.key, *name, ServerLog::nowMs());
    answer(res, 200, {{"player", player.id}, {"name", *name}});
}

void Api::result(const httplib::Request& req, httplib::Response& res) {
    const Player player = signedIn(req);
    limitPlayer(player);
    requireJson(req);
    Result result = check_.check(req.body, player.key);
    // The time is the server's own, set after the body was checked, so the client's clock has no
    // say in it.
    result.takenAtMs = ServerLog::nowMs();
    const Taken taken = store_.take(result);
    if (taken.kind == Taken::Kind::Replay) {
        throw ApiError(409, "replay", "this play was taken already, under another request id");
    }
    // A duplicate is still answered with 200 and the scores, only marked as such, so a client that
    // sends a request again can treat the answer as a success. A replay has already left with a
    // 409.
    const bool duplicate = taken.kind == Taken::Kind::Duplicate;
    // Read after take(), so that rank and player count are those after this result. Both list
    // sizes are 0 because only those two are used.
    const Board board = store_.board(0, 0, player.key);
    ServerLog::info(duplicate ? "result_duplicate" : "result_taken",
                    {{"player", player.id}, {"level_number", result.level}, {"score", taken.score}, {"best", taken.best},
                     {"total", taken.total}});
    answer(res, 200,
           {{"accepted", true}, {"duplicate", duplicate}, {"score", taken.score}, {"best", taken.best},
            {"total", taken.total}, {"rank", board.me ? json(board.me->rank) : json(nullptr)},
            {"players", board.players}});
}

void Api::leaderboard(const httplib::Request& req, httplib::Response& res) {
    const int top = queryNumber(req, "top", 10, 1, 100);
    const int around = queryNumber(req, "around", 2, 0, 25);
    // An unknown name is an error rather than ignored: "topp=5" would otherwise quietly give the
    // default ten.
    for (const auto& [key, value] : req.params) {
        if (key != "top" && key != "around") throw ApiError(400, "malformed", "unknown parameter " + json(key).dump());
    }
    const std::optional<Player> me = maybeSignedIn(req);
    const Board board = store_.board(top, around, me ? std::optional<std::int64_t>(me->key) : std::nullopt);
    answer(res, 200,
           {{"top", entries(board.top)}, {"around", entries(board.around)},
            {"me", board.me ? entry(*board.me) : json(nullptr)}, {"players", board.players},
            {"changed", ServerLog::isoTime(board.changedMs)}});
}

void Api::health(const httplib::Request&, httplib::Response& res) {
    // The schema is asked of the store, so a StoreError there makes this a 503 instead of "ok".
    answer(res, 200, {{"status", "ok"}, {"schema", store_.schema()}});
}

void Api::install(httplib::Server& http) {
    // Wraps a member function as a route handler. An ApiError carries its own status and text to
    // the client; a StoreError's reason goes to the log only, and the client gets a general 503.
    const auto guarded = [this](void (Api::*handler)(const httplib::Request&, httplib::Response&)) {
        return [this, handler](const httplib::Request& req, httplib::Response& res) {
            try {
                (this->*handler)(req, res);
            } catch (const ApiError& e) {
                if (e.retryAfter() > 0) res.set_header("Retry-After", std::to_string(e.retryAfter()));
                answerError(res, e.status(), e.code(), e.what());
            } catch (const StoreError& e) {
                ServerLog::error("store_failed", {{"path", req.path}, {"why", e.what()}});
                answerError(res, 503, "unavailable", "the server cannot do this now; try again later");
            }
        };
    };
    http.Post("/v1/players", guarded(&Api::signUp));
    http.Put("/v1/players/me", guarded(&Api::rename));
    http.Post("/v1/results", guarded(&Api::result));
    http.Get("/v1/leaderboard", guarded(&Api::leaderboard));
    http.Get("/v1/health", guarded(&Api::health));
    http.Options(R"(/v1/.*)", [this](const httplib::Request& req, httplib::Response& res) {
        res.status = 204;
        allowOrigin(req, res);
        // The header doubles as allowOrigin()'s verdict: a preflight from any other origin gets a
        // 204 without permissions, and the browser then holds the real request back.
        if (res.has_header("Access-Control-Allow-Origin")) {
            res.set_header("Access-Control-Allow-Methods", "GET, POST, PUT, OPTIONS");
            res.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type");
            res.set_header("Access-Control-Max-Age", "600");
        }
    });

    // Runs before a route is chosen, so unknown paths and preflights use up the address's
    // allowance too. The origin header is set before the limit is tested, so that the site's page
    // can read a 429 as well. Handled ends the request there.
    http.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        requestStart = std::chrono::steady_clock::now();
        allowOrigin(req, res);
        int retry = 1;
        if (!addresses_.allow(clientAddress(req), retry)) {
            res.set_header("Retry-After", std::to_string(retry));
            answerError(res, 429, "rate_limited", "too many requests; try again in " + std::to_string(retry) + " s");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // Statuses the routes do not answer themselves (no such path, a body
    // over the cap) get the same error shape.
    http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // Also called for error statuses the handlers set themselves; a body means that
        // answerError() has already written the more exact reason, which must stay.
        if (!res.body.empty()) return;
        if (res.status == 404) answerError(res, 404, "not_found", "there is no such path in this API");
        else if (res.status == 413) answerError(res, 413, "too_large", "the body is larger than " + std::to_string(kMaxBody) + " bytes");
        else if (res.status == 405) answerError(res, 405, "method_not_allowed", "this path does not take that method");
        else if (res.status >= 500) answerError(res, res.status, "internal", "the server could not answer this");
        else answerError(res, res.status, "bad_request", "the request could not be read");
    });
    // Takes what guarded() does not catch. Rethrowing is the way to get at the message inside an
    // exception_ptr; something not derived from std::exception is logged as "unknown".
    http.set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
        std::string why = "unknown";
        try {
            std::rethrow_exception(ep);
        } catch (const std::exception& e) {
            why = e.what();
        } catch (...) {
        }
        ServerLog::error("request_failed", {{"path", req.path}, {"why", why}});
        answerError(res, 500, "internal", "the server could not answer this");
    });
    http.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        // With request logging off, answers of 500 and above are still logged.
        if (!settings_.logRequests && res.status < 500) return;
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - requestStart).count();
        // Paths only: no query values, headers or bodies, where secrets could be.
        ServerLog::info("request", {{"method", req.method}, {"path", req.path}, {"status", res.status},
                                    {"ms", std::round(ms * 100) / 100}, {"address", clientAddress(req)}});
    });
}

}  // namespace server

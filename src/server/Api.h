#pragma once
// The game-services HTTP API, version 1 (docs/SERVICES-API.md): sign-in,
// names, results and the board, over a store and the server's level file.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/LevelBook.h"
#include "server/RateLimiter.h"
#include "server/ResultCheck.h"
#include "server/Store.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace server {

struct ApiSettings {
    // The one site whose pages may call the API from a browser; empty: none.
    std::string siteOrigin;
    // Requests a second, per client address and per player's writes.
    double addressRate = 20;
    double playerRate = 2;
    int minStepMs = ResultCheck::kMinStepMs;
    // Peers whose X-Real-IP header names the client (a reverse proxy).
    std::vector<std::string> trustedProxies;
    // A log line for every request, or only for those that failed inside.
    bool logRequests = true;
};

class Api {
public:
    static constexpr std::size_t kMaxBody = 16 * 1024;

    Api(Store& store, const LevelBook& book, ApiSettings settings);

    // Routes, limits, CORS, errors and the request log on `http`.
    void install(httplib::Server& http);

private:
    void signUp(const httplib::Request& req, httplib::Response& res);
    void rename(const httplib::Request& req, httplib::Response& res);
    void result(const httplib::Request& req, httplib::Response& res);
    void leaderboard(const httplib::Request& req, httplib::Response& res);
    void health(const httplib::Request& req, httplib::Response& res);

    // The player the request's token names; 401 without one.
    Player signedIn(const httplib::Request& req);
    std::optional<Player> maybeSignedIn(const httplib::Request& req);
    void limitPlayer(const Player& player);
    std::string clientAddress(const httplib::Request& req) const;
    void allowOrigin(const httplib::Request& req, httplib::Response& res) const;

    Store& store_;
    const LevelBook& book_;
    ApiSettings settings_;
    ResultCheck check_;
    RateLimiter addresses_;
    RateLimiter players_;
};

}  // namespace server

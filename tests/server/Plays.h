#pragma once
// Players and plays for the server's suites: signing in over HTTP, and
// results of the shipped levels, won by their own answers at a pace a
// finger keeps, each unlike every other.
#include <httplib.h>

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace testing_support {

struct Answer {
    int status = 0;
    nlohmann::json body;
};

class TestPlayer {
public:
    // Signs a new player in on the server at `url`.
    explicit TestPlayer(const std::string& url);

    // Talks to the server at `url` from now on (another process on the same
    // board, or the same one after a restart on a new port).
    void connect(const std::string& url);

    Answer get(const std::string& path, bool signedIn = true);
    Answer post(const std::string& path, const std::string& body, bool signedIn = true);
    Answer put(const std::string& path, const std::string& body);

    std::string token;
    std::string id;

private:
    httplib::Headers headers(bool signedIn) const;
    std::unique_ptr<httplib::Client> http_;
};

class Plays {
public:
    // The digest of the shipped level file.
    static std::string digest();
    // A winning result of level `level` (from 1): its answer, a step every
    // `stepMs` from `startMs`, the clock as the game would show it.
    static nlohmann::json win(int level, std::int64_t startMs = 1000, int stepMs = 200);
    static std::string requestId();
};

}  // namespace testing_support

#pragma once
// A leaderboard server played by the test: every request waits until the
// test answers it, oldest first.
#include <deque>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/HttpClient.h"

namespace platform::test {

// Holds every request until the test answers it.
class ScriptedServer final : public HttpClient {
public:
    struct Exchange {
        HttpRequest request;
        std::function<void(HttpResponse)> done;
    };
    void send(HttpRequest request, std::function<void(HttpResponse)> done) override {
        waiting.push_back({std::move(request), std::move(done)});
    }
    // Answers the oldest request still waiting.
    HttpRequest answer(int status, nlohmann::json body = nlohmann::json::object()) {
        EXPECT_FALSE(waiting.empty());
        Exchange e = std::move(waiting.front());
        waiting.pop_front();
        HttpResponse r;
        r.status = status;
        r.body = body.dump();
        if (status == 0) r.failure = "Connection refused";
        e.done(r);
        return e.request;
    }
    HttpRequest signIn(const std::string& player = "p1", const std::string& token = "secret-1") {
        return answer(201, {{"player", player}, {"token", token}, {"name", "Player " + player}});
    }
    std::deque<Exchange> waiting;
};

}  // namespace platform::test

// The client's rules for talking to the leaderboard server, against a server
// played by the test: which results go, in which order, what each answer
// does to them, and what a lost token or another server leads to.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "platform/HttpClient.h"
#include "platform/ServicesClient.h"
#include "ScriptedServer.h"

namespace platform {
namespace {

using test::ScriptedServer;

// Nothing is sent over a network, because ScriptedServer holds the requests in a queue. The
// address matters as text: it starts the expected URLs, and a state's server must equal it for the
// kept token to be used.
const std::string kServer = "http://127.0.0.1:9";
const std::string kDigest = std::string(64, 'a');

// The stroke, steps and clock are the same for every level, so level and id alone tell two results
// apart in these tests.
LevelResult result(int level, const std::string& id) {
    return {level, id, {1, 2, 3, 1}, {0, 400, 800, 1200}, 118};
}

// Plays the client's surroundings without real time, network or disk. Requests wait in server,
// delays in timers, the last saved state in saved, and the test moves each of them on by hand. The
// hooks capture this, so a client must not be used after its fixture is gone.
class Client : public ::testing::Test {
protected:
    ServicesClient::Hooks hooks() {
        ServicesClient::Hooks h;
        // The delay is recorded and not waited for; the callback runs when the test calls
        // runTimers().
        h.after = [this](double seconds, std::function<void()> fn) { timers.push_back({seconds, std::move(fn)}); };
        h.save = [this](const ServicesState& s) { saved = s; };
        // Reads stored at the time of the call, so a test can change the list after the client is
        // made and offer it again.
        h.storedResults = [this] { return stored; };
        return h;
    }
    // With no argument the client starts from an empty state, with no token, and has to sign in
    // before it can send results.
    std::unique_ptr<ServicesClient> make(ServicesState state = {}) {
        return std::make_unique<ServicesClient>(server, kServer, kDigest, std::move(state), hooks());
    }
    // Runs every timer set so far; the delays they asked for.
    std::vector<double> runTimers() {
        std::vector<double> delays;
        // The list is emptied before a callback runs, since a callback may set a new timer. That
        // one lands in timers for the next call and cannot disturb this loop.
        auto due = std::move(timers);
        timers.clear();
        for (auto& [seconds, fn] : due) {
            delays.push_back(seconds);
            fn();
        }
        return delays;
    }
    static std::string levelOf(const HttpRequest& r) {
        return std::to_string(nlohmann::json::parse(r.body).at("level").get<int>());
    }

    ScriptedServer server;
    std::vector<std::pair<double, std::function<void()>>> timers;
    ServicesState saved;
    std::vector<LevelResult> stored;
};

TEST_F(Client, SignsInOnceAndSendsEveryStoredResultOldestFirstOneAtATime) {
    stored = {result(1, "id1"), result(2, "id2"), result(3, "id3")};
    auto client = make();
    // Empty until the callback runs, so the comparison with true below also fails if the client
    // never reports back.
    std::optional<bool> signedIn;
    client->signIn([&](bool ok) { signedIn = ok; });
    ASSERT_EQ(server.waiting.size(), 1u);
    const HttpRequest signIn = server.signIn();
    EXPECT_EQ(signIn.method, "POST");
    EXPECT_EQ(signIn.url, kServer + "/v1/players");
    EXPECT_EQ(signIn.bearer, "");
    EXPECT_EQ(signedIn, true);
    EXPECT_EQ(saved.token, "secret-1");
    // Answering one result makes the client send the next from inside the callback. ScriptedServer
    // removes the answered request first, so each round finds exactly one waiting.
    for (const char* level : {"1", "2", "3"}) {
        ASSERT_EQ(server.waiting.size(), 1u) << "one result at a time";
        const HttpRequest sent = server.answer(200, {{"accepted", true}, {"rank", 1}, {"players", 1}, {"total", 9}});
        EXPECT_EQ(levelOf(sent), level);
        EXPECT_EQ(sent.bearer, "secret-1");
        EXPECT_EQ(sent.url, kServer + "/v1/results");
        const nlohmann::json body = nlohmann::json::parse(sent.body);
        EXPECT_EQ(body.at("digest"), kDigest);
        EXPECT_EQ(body.at("stroke"), nlohmann::json({1, 2, 3, 1}));
        EXPECT_EQ(body.at("steps"), nlohmann::json({0, 400, 800, 1200}));
        EXPECT_EQ(body.at("clock"), 118);
        EXPECT_EQ(body.at("id"), "id" + std::string(level));
    }
    EXPECT_TRUE(server.waiting.empty());
    EXPECT_TRUE(saved.pending.empty());
    // Offering again sends nothing: the server has answered for all three.
    client->offerStored();
    EXPECT_TRUE(server.waiting.empty());
    // A better result of level 2 goes; the others do not.
    stored[1] = result(2, "id2b");
    // Level 2 differs from what was settled by its id alone, id2b against id2, and that is enough
    // to make it go again.
    client->offerStored();
    ASSERT_EQ(server.waiting.size(), 1u);
    EXPECT_EQ(levelOf(server.answer(200)), "2");
}

TEST_F(Client, EachAnswerKeepsOrDropsTheResultByTheRules) {
    struct Case {
        int status;
        bool kept;       // still first in line, tried again later
        bool signsInAgain;
    };
    const Case cases[] = {
        {200, false, false}, {400, false, false}, {404, false, false}, {409, false, false}, {413, false, false},
        {422, false, false}, {401, true, true},   {429, true, false},  {500, true, false},  {502, true, false},
        {503, true, false},  {0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // Callbacks left from an earlier case would belong to a client that no longer exists.
        timers.clear();
        stored = {result(1, "first"), result(2, "second")};
        ServicesState state;
        state.server = kServer;
        state.token = "secret-1";
        state.player = "p1";
        auto client = make(state);
        client->offerStored();
        ASSERT_EQ(server.waiting.size(), 1u);
        server.answer(c.status, {{"error", "x"}, {"message", "why"}});
        if (c.signsInAgain) {
            // A 401 leads to a new sign-in at once, with no timer to run first.
            ASSERT_EQ(server.waiting.size(), 1u);
            EXPECT_EQ(server.waiting.front().request.url, kServer + "/v1/players");
            EXPECT_EQ(saved.token, "") << "the old token is forgotten at once";
            server.signIn("p2", "secret-2");
        } else if (c.kept) {
            EXPECT_TRUE(server.waiting.empty()) << "nothing more until the retry";
            ASSERT_EQ(timers.size(), 1u);
            // Both results are still pending: the first was not dropped, and the second does not
            // overtake it.
            EXPECT_EQ(saved.pending.size(), 2u);
            runTimers();
        }
        ASSERT_EQ(server.waiting.size(), 1u);
        const HttpRequest next = server.waiting.front().request;
        // After a 409 the first result is gone and level 2 is next; after a 503 and its timer,
        // level 1 goes again.
        EXPECT_EQ(levelOf(next), c.kept ? "1" : "2");
        if (c.signsInAgain) {
            EXPECT_EQ(next.bearer, "secret-2");
        }
        // The request still waiting holds a callback of this case's client, and the next case
        // counts requests from an empty queue.
        server.waiting.clear();
    }
}

TEST_F(Client, AFreshSignInAfterA401SendsEveryStoredResultAgain) {
    stored = {result(1, "a"), result(2, "b"), result(3, "c")};
    auto client = make();
    client->signIn(nullptr);
    server.signIn();
    server.answer(200);
    server.answer(200);
    server.answer(200);
    // All three are settled, so without the new sign-in they would not be sent again.
    ASSERT_EQ(saved.settled.size(), 3u);
    // The server was reset: it knows the token no more.
    stored.push_back(result(4, "d"));
    client->offerStored();
    server.answer(401);
    server.signIn("p2", "secret-2");
    std::vector<std::string> levels;
    while (!server.waiting.empty()) levels.push_back(levelOf(server.answer(200)));
    // Level 4 met the 401 and keeps its place at the front. The new sign-in forgets what was
    // settled, so 1, 2 and 3 follow from the stored results.
    EXPECT_EQ(levels, (std::vector<std::string>{"4", "1", "2", "3"}));
    EXPECT_EQ(saved.player, "p2");
}

TEST_F(Client, WaitingRetriesBackOffAndHonourTheServersPause) {
    stored = {result(1, "a")};
    ServicesState state;
    state.server = kServer;
    state.token = "t";
    auto client = make(state);
    client->start();
    // The first failure sets the first timer, so each round of the loop has one to run.
    server.answer(0);
    std::vector<double> delays;
    for (int i = 0; i < 7; ++i) {
        delays.push_back(runTimers().at(0));
        server.answer(i == 3 ? 503 : 0);
    }
    // The delay doubles from 1 and stops at 30, where the next doubling would give 32. The 503
    // answered after the wait of 8 is followed by 16, so a different kind of failure does not
    // start the series anew.
    EXPECT_EQ(delays, (std::vector<double>{1, 2, 4, 8, 16, 30, 30}));
    // A 429 waits at least as long as the server asked.
    runTimers();
    // Built by hand because answer() has no way to set retryAfter.
    HttpResponse pause;
    pause.status = 429;
    pause.retryAfter = 45;
    server.waiting.front().done(pause);
    server.waiting.pop_front();
    // The back-off had already reached its limit of 30, so 45 can only come from the server's
    // pause.
    EXPECT_EQ(runTimers().at(0), 45);
    server.answer(200);
    EXPECT_TRUE(saved.pending.empty());
}

TEST_F(Client, WhatAnEarlierRunKeptGoesOnWithoutANewSignIn) {
    stored = {result(1, "a"), result(2, "b")};
    {
        auto client = make();
        client->signIn(nullptr);
        server.signIn();
        server.answer(0);  // level 1 waits; the game ends
    }
    server.waiting.clear();
    ASSERT_EQ(saved.pending.size(), 2u);
    const ServicesState kept = saved;
    // Goes through text, as a saved file would, so a field lost in writing or reading shows up in
    // the comparison below.
    auto again = ServicesState::fromJson(nlohmann::json::parse(kept.toJson().dump()));
    ASSERT_TRUE(std::holds_alternative<ServicesState>(again));
    EXPECT_EQ(std::get<ServicesState>(again), kept);
    auto client = make(std::get<ServicesState>(again));
    // The kept token is enough: the client counts as signed in before any request is made.
    EXPECT_TRUE(client->signedIn());
    client->start();
    ASSERT_EQ(server.waiting.size(), 1u);
    const HttpRequest first = server.answer(200);
    EXPECT_EQ(levelOf(first), "1");
    EXPECT_EQ(first.bearer, "secret-1");
    EXPECT_EQ(levelOf(server.answer(200)), "2");
}

TEST_F(Client, AKeptTokenGoesToTheServerThatMadeItAndNoOther) {
    ServicesState state;
    state.server = "http://elsewhere.example:8081";
    state.token = "secret-elsewhere";
    state.player = "p9";
    // The id equals the stored result's, so with the same server this result would count as
    // settled and stay unsent.
    state.settled[1] = "a";
    stored = {result(1, "a")};
    auto client = make(state);
    EXPECT_FALSE(client->signedIn());
    client->signIn(nullptr);
    const HttpRequest signIn = server.signIn();
    // The token kept for the other address must not travel with the sign-in to this one.
    EXPECT_EQ(signIn.bearer, "");
    // The new server has none of the results: they all go.
    ASSERT_EQ(server.waiting.size(), 1u);
    EXPECT_EQ(levelOf(server.waiting.front().request), "1");
}

TEST_F(Client, TheTokenIsNeverInTheLog) {
    engine::Log::Capture log;
    stored = {result(1, "a")};
    auto client = make();
    client->signIn(nullptr);
    server.signIn("p1", "very-secret-token");
    // The answers lead through a retry, a lost token, a second sign-in and a refusal, so the log
    // is checked over the failure paths as well.
    server.answer(500);
    runTimers();
    server.answer(401);
    server.signIn("p2", "other-secret-token");
    server.answer(422, {{"error", "not_a_solution"}, {"message", "the stroke misses a link"}});
    EXPECT_TRUE(log.contains("the server refused the result of level 1 (422 not_a_solution: the stroke misses a link)"));
    for (const std::string& line : log.lines()) {
        // Both tokens contain the word "secret", so one search finds either of them, even in part.
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
    }
}

TEST_F(Client, TheBoardMarksThePlayerAndTheLastOneStaysForOffline) {
    ServicesState state;
    state.server = kServer;
    state.token = "t";
    state.player = "me";
    auto client = make(state);
    // The entries carry no mark for the player; the client has to find it by comparing each
    // entry's player with its own, "me". The empty list is written as array() because bare braces
    // would become null.
    const nlohmann::json board = {
        {"top", {{{"rank", 1}, {"player", "x"}, {"name", "Ann"}, {"total", 300}},
                 {{"rank", 2}, {"player", "me"}, {"name", "Bo"}, {"total", 200}}}},
        {"around", nlohmann::json::array()},
        {"me", {{"rank", 2}, {"player", "me"}, {"name", "Bo"}, {"total", 200}}},
        {"players", 2},
        {"changed", "2027-01-04T08:00:00Z"}};
    std::optional<bool> fresh;
    client->fetchBoard([&](bool f) { fresh = f; });
    const HttpRequest asked = server.answer(200, board);
    EXPECT_EQ(asked.method, "GET");
    EXPECT_EQ(asked.url, kServer + "/v1/leaderboard?top=10&around=2");
    EXPECT_EQ(fresh, true);
    auto shown = client->board();
    ASSERT_TRUE(shown);
    EXPECT_FALSE(shown->top[0].you);
    EXPECT_TRUE(shown->top[1].you);
    EXPECT_EQ(shown->me->rank, 2);
    client->fetchBoard([&](bool f) { fresh = f; });
    server.answer(0);
    // The callback reports false for an unreachable server, while board() still returns the one
    // fetched before.
    EXPECT_EQ(fresh, false);
    ASSERT_TRUE(client->board());
    EXPECT_EQ(client->board()->players, 2);
    // An answer that is not a board changes nothing.
    client->fetchBoard([&](bool f) { fresh = f; });
    server.answer(200, {{"top", "nobody"}});
    // Status 200 is not enough to count as fresh: "top" is a text here, so the two earlier entries
    // stay.
    EXPECT_EQ(fresh, false);
    EXPECT_EQ(client->board()->top.size(), 2u);
}

TEST(ServicesStateFile, DamagedStatesAreToldApart) {
    // Each text is valid JSON, so parsing succeeds and the complaint has to come from fromJson()
    // itself. It returns either a state or a message, and the second column is the part of the
    // message that names the damage.
    const std::pair<const char*, const char*> cases[] = {
        {"[]", "is not a JSON object"},
        {R"({"token": 5})", "\"token\" that is not a text"},
        {R"({"pending": {}})", "\"pending\" that is not a list"},
        {R"({"pending": [{"level": 1}]})", "pending result"},
        {R"({"settled": {"x": "a"}})", "settled level \"x\""},
    };
    for (const auto& [text, message] : cases) {
        auto state = ServicesState::fromJson(nlohmann::json::parse(text));
        ASSERT_TRUE(std::holds_alternative<std::string>(state)) << text;
        EXPECT_NE(std::get<std::string>(state).find(message), std::string::npos) << std::get<std::string>(state);
    }
}

}  // namespace
}  // namespace platform

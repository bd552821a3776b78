// Whatever a client sends, a bad request gets a clear 4xx that says what is
// wrong, and nothing of it is stored.
#include <gtest/gtest.h>

#include "server/Plays.h"
#include "server/ServerProcess.h"

namespace testing_support {
namespace {

using nlohmann::json;

struct Bad {
    const char* what;
    const char* method;
    std::string path;
    std::string body;
    std::string authorization;  // "" for none; "me" for the player's own token
    int status;
    const char* says;  // part of the message
};

class BadInput : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server_ = new ServerProcess(ServerProcess::Options{{}, {}, {"--player-rate", "1000", "--address-rate", "1000"}}); }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    static ServerProcess* server_;
};
ServerProcess* BadInput::server_ = nullptr;

std::string withField(const char* name, const json& value) {
    json body = Plays::win(1);
    body[name] = value;
    return body.dump();
}

TEST_F(BadInput, EachGetsAClear4xxAndNothingIsStored) {
    TestPlayer player(server_->url());
    const std::string name = "/v1/players/me";
    const std::vector<Bad> cases = {
        {"broken JSON", "POST", "/v1/results", R"({"id": "ab", "level": )", "me", 400, "not JSON"},
        {"a body that is not an object", "POST", "/v1/results", "[1, 2]", "me", 400, "JSON object"},
        {"a huge body", "POST", "/v1/results", std::string(64 * 1024, ' ') + "{}", "me", 413, "larger than"},
        {"a level that is text", "POST", "/v1/results", withField("level", "1"), "me", 400, "\"level\""},
        {"a level out of range", "POST", "/v1/results", withField("level", -3), "me", 400, "\"level\""},
        {"a stroke of texts", "POST", "/v1/results", withField("stroke", {"1", "2"}), "me", 400, "\"stroke\""},
        {"a fractional clock", "POST", "/v1/results", withField("clock", 110.5), "me", 400, "\"clock\""},
        {"a huge number", "POST", "/v1/results", withField("clock", 1e300), "me", 400, "\"clock\""},
        {"steps not one per node", "POST", "/v1/results", withField("steps", {1000, 2000}), "me", 400, "\"steps\""},
        {"an unknown field", "POST", "/v1/results", withField("bonus", 5), "me", 400, "unknown field \"bonus\""},
        {"a field given twice", "POST", "/v1/results",
         [] { std::string b = Plays::win(1).dump(); return b.substr(0, b.size() - 1) + R"(,"level":2})"; }(), "me", 400,
         "\"level\" is given twice"},
        {"a missing field", "POST", "/v1/results", [] { json b = Plays::win(1); b.erase("digest"); return b.dump(); }(),
         "me", 400, "\"digest\" is missing"},
        {"SQL in the request id", "POST", "/v1/results", withField("id", "1' OR '1'='1"), "me", 400, "\"id\""},
        {"no token", "POST", "/v1/results", Plays::win(1).dump(), "", 401, "Authorization"},
        {"a wrong token", "POST", "/v1/results", Plays::win(1).dump(), "Bearer " + std::string(64, 'f'), 401,
         "not known"},
        {"SQL as the token", "POST", "/v1/results", Plays::win(1).dump(), "Bearer ' OR 1=1 --", 401, "Authorization"},
        {"a name with a control character", "PUT", name, R"({"name": "Mina\u0007"})", "me", 400, "cannot be shown"},
        {"a name with a zero-width space", "PUT", name, R"({"name": "Mi\u200bna"})", "me", 400, "cannot be shown"},
        {"a name that turns text around", "PUT", name, R"({"name": "\u202eaniM"})", "me", 400, "cannot be shown"},
        {"a very long name", "PUT", name, json{{"name", std::string(21, 'x')}}.dump(), "me", 400, "longer than 20"},
        {"a name of spaces", "PUT", name, R"({"name": "   "})", "me", 400, "empty"},
        {"a name that is a number", "PUT", name, R"({"name": 7})", "me", 400, "\"name\""},
        {"a rename without a token", "PUT", name, R"({"name": "Mina"})", "", 401, "Authorization"},
        {"SQL in the board's query", "GET", "/v1/leaderboard?top=1;DROP%20TABLE%20players", "", "", 400, "\"top\""},
        {"a board too long", "GET", "/v1/leaderboard?top=101", "", "", 400, "\"top\""},
        {"an unknown parameter", "GET", "/v1/leaderboard?sort=name", "", "", 400, "unknown parameter"},
        {"no such path", "GET", "/v1/players", "", "", 404, "no such path"},
    };
    httplib::Client http(server_->url());
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.what);
        httplib::Headers headers;
        if (c.authorization == "me") {
            headers.emplace("Authorization", "Bearer " + player.token);
        } else if (!c.authorization.empty()) {
            headers.emplace("Authorization", c.authorization);
        }
        httplib::Result r = std::string(c.method) == "POST"  ? http.Post(c.path, headers, c.body, "application/json")
                            : std::string(c.method) == "PUT" ? http.Put(c.path, headers, c.body, "application/json")
                                                             : http.Get(c.path, headers);
        ASSERT_TRUE(r) << "no answer";
        EXPECT_EQ(r->status, c.status) << r->body;
        const json body = json::parse(r->body, nullptr, false);
        ASSERT_TRUE(body.is_object()) << r->body;
        EXPECT_NE(body.value("message", "").find(c.says), std::string::npos) << r->body;
        EXPECT_FALSE(body.value("error", "").empty());
    }
    // Nothing was stored: no result, the default name.
    const Answer board = player.get("/v1/leaderboard");
    EXPECT_TRUE(board.body["me"].is_null()) << board.body.dump();
    EXPECT_EQ(board.body["players"], 0);
}

TEST_F(BadInput, ANameWithSqlInItIsKeptAsWrittenAndHarmsNothing) {
    TestPlayer player(server_->url());
    ASSERT_EQ(player.post("/v1/results", Plays::win(5).dump()).status, 200);
    const std::string name = "  O'Brien\"; --  ";
    const Answer a = player.put("/v1/players/me", json{{"name", name}}.dump());
    ASSERT_EQ(a.status, 200) << a.body.dump();
    EXPECT_EQ(a.body["name"], "O'Brien\"; --");
    const Answer board = player.get("/v1/leaderboard");
    EXPECT_EQ(board.body["me"]["name"], "O'Brien\"; --");
    const Answer hangul = player.put("/v1/players/me", R"({"name": "미나 🙂"})");
    EXPECT_EQ(hangul.status, 200) << hangul.body.dump();
}

TEST_F(BadInput, TheLogHoldsNoToken) {
    TestPlayer player(server_->url());
    player.post("/v1/results", Plays::win(6).dump());
    player.get("/v1/leaderboard");
    EXPECT_EQ(server_->log().find(player.token), std::string::npos);
}

}  // namespace
}  // namespace testing_support

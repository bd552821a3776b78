// Only a result that wins its level, as the game would have, moves the board.
#include <gtest/gtest.h>

#include "server/Plays.h"
#include "server/ServerProcess.h"

namespace testing_support {
namespace {

using nlohmann::json;

class Verification : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server_ = new ServerProcess(ServerProcess::Options{{}, {}, {"--player-rate", "1000", "--address-rate", "1000"}}); }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    static ServerProcess* server_;
};
ServerProcess* Verification::server_ = nullptr;

struct Case {
    const char* what;
    std::function<json()> body;
    int status;
    const char* code;   // the refusal's code, or "" for a taken result
    int totalAfter;     // the player's total on the board afterwards
};

// `body` with the fields of `patch` put in.
json patched(json body, const json& patch) {
    body.update(patch);
    return body;
}

// Level 1 is a triangle: links 1-2, 1-3, 2-3, answer 1 2 3 1.
json level1(std::vector<int> stroke, std::vector<std::int64_t> steps, int clock) {
    json body = Plays::win(1);
    body["stroke"] = stroke;
    body["steps"] = steps;
    body["clock"] = clock;
    return body;
}

TEST_F(Verification, OnlyWinsAsTheGameRatesThemMoveTheBoard) {
    TestPlayer player(server_->url());
    const json first = level1({1, 2, 3, 1}, {1000, 1400, 1800, 2200}, 118);
    const std::vector<Case> cases = {
        {"a valid stroke", [&] { return first; }, 200, "", 118},
        {"a link travelled twice", [] { return level1({1, 2, 1, 3}, {1000, 1400, 1800, 2200}, 118); }, 422,
         "not_a_solution", 118},
        {"a link missed", [] { return level1({1, 2, 3}, {1000, 1400, 1800}, 118); }, 422, "not_a_solution", 118},
        {"a move along no link", [] { return patched(Plays::win(2), {{"stroke", {1, 4, 2, 1, 3, 2}}}); }, 422,
         "not_a_solution", 118},
        {"an unknown level", [] { return patched(Plays::win(1), {{"level", 261}}); }, 422, "unknown_level", 118},
        {"a wrong digest", [] { return patched(Plays::win(1), {{"digest", std::string(64, 'a')}}); }, 422,
         "wrong_digest", 118},
        {"a clock above the limit", [] { return level1({1, 3, 2, 1}, {0, 300, 600, 900}, 121); }, 422, "clock", 118},
        {"a clock the step times do not add up to",
         [] { return level1({1, 3, 2, 1}, {1000, 30000, 40000, 50000}, 119); }, 422, "clock", 118},
        {"a long play whose clock lags its seconds", [] { return level1({3, 2, 1, 3}, {99000, 99400, 99800, 100200}, 24); },
         200, "", 118},
        {"step times that go back", [] { return level1({1, 3, 2, 1}, {1000, 900, 1400, 1800}, 118); }, 422, "steps",
         118},
        {"steps faster than a finger", [] { return Plays::win(260, 1000, 10); }, 422, "too_fast", 118},
        {"a replay of a taken result under a new id", [&] { return patched(first, {{"id", Plays::requestId()}}); },
         409, "replay", 118},
        {"the same request again", [&] { return first; }, 200, "", 118},
        {"a worse result after a better one", [] { return level1({1, 3, 2, 1}, {1000, 20000, 20400, 20800}, 100); },
         200, "", 118},
        {"a better one after that", [] { return level1({2, 1, 3, 2}, {200, 400, 600, 800}, 120); }, 200, "", 120},
        {"another level adds to the total", [] { return Plays::win(2, 500); }, 200, "", 120 + 119},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Answer a = player.post("/v1/results", c.body().dump());
        EXPECT_EQ(a.status, c.status) << a.body.dump();
        if (*c.code) {
            EXPECT_EQ(a.body.value("error", ""), c.code) << a.body.dump();
            EXPECT_FALSE(a.body.value("message", "").empty());
        } else {
            EXPECT_EQ(a.body.value("accepted", false), true) << a.body.dump();
            EXPECT_EQ(a.body.value("total", -1), c.totalAfter);
        }
        const Answer board = player.get("/v1/leaderboard");
        ASSERT_EQ(board.status, 200);
        ASSERT_TRUE(board.body["me"].is_object()) << board.body.dump();
        EXPECT_EQ(board.body["me"]["total"], c.totalAfter);
    }
}

// In a browser every step lands on a display frame: two players who draw a
// short level at the same pace send the same play, and both are taken. The
// same player's play under a new id is still a replay.
TEST_F(Verification, TheSamePlayFromTwoPlayersIsTakenForBoth) {
    const json play = level1({1, 2, 3, 1}, {1017, 1183, 1350, 1517}, 119);
    TestPlayer first(server_->url()), second(server_->url());
    EXPECT_EQ(first.post("/v1/results", play.dump()).status, 200);
    const Answer again = second.post("/v1/results", patched(play, {{"id", Plays::requestId()}}).dump());
    EXPECT_EQ(again.status, 200) << again.body.dump();
    EXPECT_EQ(second.get("/v1/leaderboard").body["me"]["total"], 119);
    const Answer replay = second.post("/v1/results", patched(play, {{"id", Plays::requestId()}}).dump());
    EXPECT_EQ(replay.status, 409) << replay.body.dump();
}

// A late frame reaches several nodes at once: steps that share a time are a
// finger's, as long as the run of them keeps a finger's pace.
TEST_F(Verification, NodesReachedInOneLateFrameAreAFingersPace) {
    TestPlayer player(server_->url());
    const Answer together = player.post("/v1/results", level1({1, 3, 2, 1}, {1000, 1200, 1200, 1400}, 119).dump());
    EXPECT_EQ(together.status, 200) << together.body.dump();
    // Fifty links in a second and a half is no finger's.
    json body = Plays::win(260, 1000, 10);
    const std::size_t n = body["steps"].size();
    ASSERT_GE(n, 20u) << "the last level is expected to be large";
    const Answer quick = player.post("/v1/results", body.dump());
    EXPECT_EQ(quick.status, 422);
    EXPECT_NE(quick.body.value("message", "").find("a finger takes 50 ms a link"), std::string::npos)
        << quick.body.dump();
}

TEST_F(Verification, AResendOfATakenRequestIsADuplicateThatChangesNothing) {
    TestPlayer player(server_->url());
    const json body = Plays::win(3);
    const Answer first = player.post("/v1/results", body.dump());
    ASSERT_EQ(first.status, 200) << first.body.dump();
    EXPECT_FALSE(first.body["duplicate"]);
    const Answer again = player.post("/v1/results", body.dump());
    ASSERT_EQ(again.status, 200);
    EXPECT_TRUE(again.body["duplicate"]);
    EXPECT_EQ(again.body["total"], first.body["total"]);
    EXPECT_EQ(again.body["best"], first.body["best"]);
}

// The score is the clock at the win, whatever else the body might claim:
// a field the API does not have is refused, not ignored.
TEST_F(Verification, AClaimedScoreIsRefused) {
    TestPlayer player(server_->url());
    const Answer a = player.post("/v1/results", patched(Plays::win(4), {{"score", 120}}).dump());
    EXPECT_EQ(a.status, 400);
    EXPECT_NE(a.body.value("message", "").find("\"score\""), std::string::npos) << a.body.dump();
}

}  // namespace
}  // namespace testing_support

// A server killed in the middle of a stream of results keeps every result
// it answered 200: after the restart each one is known (a resend is a
// duplicate) and the totals hold them.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "server/Plays.h"
#include "server/PostgresCluster.h"
#include "server/ServerProcess.h"

namespace testing_support {
namespace {

using nlohmann::json;

void killMidStream(ServerProcess& server) {
    constexpr int kSenders = 4;
    struct Sent {
        std::unique_ptr<TestPlayer> player;
        std::vector<json> answered;  // bodies that got 200
    };
    std::vector<Sent> sent(kSenders);
    for (Sent& s : sent) s.player = std::make_unique<TestPlayer>(server.url());
    std::atomic<int> answered{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kSenders; ++t) {
        threads.emplace_back([&, t] {
            // Levels in turn until the server is gone; bounded either way.
            for (int level = 1; level <= 260; ++level) {
                const json body = Plays::win(level, 1000 + t);
                const Answer a = sent[t].player->post("/v1/results", body.dump());
                if (a.status != 200) return;
                sent[t].answered.push_back(body);
                ++answered;
            }
        });
    }
    // Kill once some results were answered and more are on the way.
    while (answered < 40) std::this_thread::yield();
    server.kill();
    for (std::thread& t : threads) t.join();
    server.start();

    int checked = 0;
    for (Sent& s : sent) {
        TestPlayer& p = *s.player;
        p.connect(server.url());
        int total = 0;
        for (const json& body : s.answered) {
            const Answer a = p.post("/v1/results", body.dump());
            ASSERT_EQ(a.status, 200) << a.body.dump();
            EXPECT_TRUE(a.body["duplicate"]) << "a result answered 200 was lost: " << body.dump();
            total += body["clock"].get<int>();
            ++checked;
        }
        const Answer board = p.get("/v1/leaderboard");
        if (total > 0) {
            EXPECT_GE(board.body["me"]["total"].get<int>(), total);
        }
    }
    EXPECT_GE(checked, 40);
}

TEST(Durability, SigkillOnSqliteLosesNoAnsweredResult) {
    ServerProcess server({{}, {}, {"--player-rate", "100000", "--address-rate", "100000"}});
    killMidStream(server);
}

TEST(Durability, SigkillOnPostgresqlLosesNoAnsweredResult) {
    if (!PostgresCluster::available()) GTEST_SKIP() << "Debian's postgresql is not installed";
    PostgresCluster cluster;
    ServerProcess server({cluster.url(), {}, {"--player-rate", "100000", "--address-rate", "100000"}});
    killMidStream(server);
}

}  // namespace
}  // namespace testing_support

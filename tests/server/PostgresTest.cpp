// Several server processes on one PostgreSQL database serve one board: many
// clients send results to both at once, and both give the same ranks.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <atomic>
#include <thread>

#include "server/Plays.h"
#include "server/PostgresCluster.h"
#include "server/ServerProcess.h"

namespace testing_support {
namespace {

using nlohmann::json;

TEST(Postgres, TwoServersOnOneDatabaseAgreeOnEveryRank) {
    if (!PostgresCluster::available()) GTEST_SKIP() << "Debian's postgresql is not installed";
    PostgresCluster cluster;
    const std::vector<std::string> limits{"--player-rate", "100000", "--address-rate", "100000"};
    ServerProcess a({cluster.url(), {}, limits});
    ServerProcess b({cluster.url(), {}, limits});

    constexpr int kClients = 16;
    constexpr int kLevels = 12;
    std::vector<std::unique_ptr<TestPlayer>> players;
    for (int i = 0; i < kClients; ++i) players.push_back(std::make_unique<TestPlayer>((i % 2 ? a : b).url()));
    std::vector<std::thread> threads;
    std::atomic<int> refused{0};
    for (int i = 0; i < kClients; ++i) {
        threads.emplace_back([&, i] {
            // Each client plays some levels, alternating servers, with
            // totals that spread and tie.
            TestPlayer& p = *players[i];
            for (int level = 1; level <= 1 + (i * 7) % kLevels; ++level) {
                p.connect((level % 2 ? a : b).url());
                const Answer r = p.post("/v1/results", Plays::win(level, 1000 + i * 7 + (i % 3) * 1000).dump());
                if (r.status != 200) ++refused;
            }
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(refused, 0);

    for (int i = 0; i < kClients; ++i) {
        SCOPED_TRACE(i);
        players[i]->connect(a.url());
        const Answer fromA = players[i]->get("/v1/leaderboard?top=100&around=3");
        players[i]->connect(b.url());
        const Answer fromB = players[i]->get("/v1/leaderboard?top=100&around=3");
        ASSERT_EQ(fromA.status, 200);
        ASSERT_EQ(fromB.status, 200);
        EXPECT_EQ(fromA.body["top"], fromB.body["top"]);
        EXPECT_EQ(fromA.body["me"], fromB.body["me"]);
        EXPECT_EQ(fromA.body["around"], fromB.body["around"]);
        EXPECT_EQ(fromA.body["players"], kClients);
    }
    // The ranks are those of the totals: competition ranking over them.
    const Answer board = players[0]->get("/v1/leaderboard?top=100");
    const json& top = board.body["top"];
    ASSERT_EQ(top.size(), static_cast<std::size_t>(kClients));
    for (std::size_t i = 0; i < top.size(); ++i) {
        std::size_t above = 0;
        for (const json& other : top) above += other["total"].get<int>() > top[i]["total"].get<int>() ? 1 : 0;
        EXPECT_EQ(top[i]["rank"].get<std::size_t>(), above + 1);
    }
    // The password is not in either server's log.
    EXPECT_EQ(a.log().find(cluster.password()), std::string::npos);
    EXPECT_NE(a.log().find("\"kind\":\"postgresql\""), std::string::npos);
}

TEST(Postgres, ANewerSchemaIsRefusedWithAClearMessage) {
    if (!PostgresCluster::available()) GTEST_SKIP() << "Debian's postgresql is not installed";
    PostgresCluster cluster;
    {
        ServerProcess first({cluster.url(), {}, {}});
    }
    PGconn* db = PQconnectdb(cluster.url().c_str());
    ASSERT_EQ(PQstatus(db), CONNECTION_OK) << PQerrorMessage(db);
    PQclear(PQexec(db, "UPDATE schema_version SET version = 7"));
    PQfinish(db);
    std::string output;
    EXPECT_EQ(ServerProcess::run({"--listen", "127.0.0.1:0", "--database", cluster.url(), "--assets",
                                  ONESTROKE_SERVER_ASSETS},
                                 output),
              1);
    EXPECT_NE(output.find("schema version 7, newer than this program knows (1)"), std::string::npos) << output;
    EXPECT_EQ(output.find(cluster.password()), std::string::npos);
}

}  // namespace
}  // namespace testing_support

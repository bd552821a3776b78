// What a public server does around the API: sign-in, the board's ranks,
// CORS for the one site, limits, health, its command line and its schema.
#include <gtest/gtest.h>

#include <filesystem>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

#include "server/Plays.h"
#include "server/ServerProcess.h"

namespace testing_support {
namespace {

using nlohmann::json;

TEST(Service, SignInGivesAnIdAndALongTokenKeptOnlyHashed) {
    ServerProcess server;
    TestPlayer a(server.url());
    TestPlayer b(server.url());
    EXPECT_EQ(a.token.size(), 64u);  // 256 bits
    EXPECT_NE(a.token, b.token);
    EXPECT_NE(a.id, b.id);
    server.stop();
    std::ifstream file(server.dataDir() + "/onestroke-server.sqlite3", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::ifstream wal(server.dataDir() + "/onestroke-server.sqlite3-wal", std::ios::binary);
    const std::string walBytes((std::istreambuf_iterator<char>(wal)), std::istreambuf_iterator<char>());
    EXPECT_EQ((bytes + walBytes).find(a.token), std::string::npos);
    EXPECT_NE((bytes + walBytes).find(a.id), std::string::npos);
}

// Ties share a rank; the board lists the top and the players around me.
TEST(Service, RanksAreCompetitionRanks) {
    ServerProcess server({{}, {}, {"--player-rate", "1000", "--address-rate", "1000"}});
    std::vector<std::unique_ptr<TestPlayer>> players;
    // Totals: 118+119, 118+119, 118, 117, none.
    const std::vector<std::vector<std::pair<int, int>>> plays = {
        {{1, 1000}, {2, 500}}, {{1, 1100}, {2, 600}}, {{1, 1200}}, {{3, 2000}}, {}};
    for (std::size_t i = 0; i < plays.size(); ++i) {
        players.push_back(std::make_unique<TestPlayer>(server.url()));
        for (auto [level, start] : plays[i]) {
            const Answer a = players.back()->post("/v1/results", Plays::win(level, start).dump());
            ASSERT_EQ(a.status, 200) << a.body.dump();
        }
    }
    const Answer board = players[3]->get("/v1/leaderboard?top=10&around=1");
    ASSERT_EQ(board.status, 200);
    std::vector<int> ranks;
    for (const json& e : board.body["top"]) ranks.push_back(e["rank"]);
    EXPECT_EQ(ranks, (std::vector<int>{1, 1, 3, 4}));
    EXPECT_EQ(board.body["players"], 4);
    EXPECT_EQ(board.body["me"]["rank"], 4);
    EXPECT_EQ(board.body["me"]["player"], players[3]->id);
    ASSERT_EQ(board.body["around"].size(), 2u);
    EXPECT_EQ(board.body["around"][0]["rank"], 3);
    EXPECT_EQ(board.body["around"][1]["player"], players[3]->id);
    // No result, no rank.
    EXPECT_TRUE(players[4]->get("/v1/leaderboard").body["me"].is_null());
    EXPECT_FALSE(board.body["changed"].get<std::string>().empty());
}

TEST(Service, CorsOnlyForTheSiteOrigin) {
    ServerProcess server({{}, {}, {"--site-origin", "http://127.0.0.1:8080"}});
    httplib::Client http(server.url());
    const auto originOf = [&](const char* origin, const char* method) {
        httplib::Headers h{{"Origin", origin}, {"Access-Control-Request-Method", "POST"}};
        httplib::Result r = std::string(method) == "OPTIONS" ? http.Options("/v1/results", h) : http.Get("/v1/health", h);
        return r && r->has_header("Access-Control-Allow-Origin") ? r->get_header_value("Access-Control-Allow-Origin")
                                                                 : std::string("none");
    };
    EXPECT_EQ(originOf("http://127.0.0.1:8080", "GET"), "http://127.0.0.1:8080");
    EXPECT_EQ(originOf("http://127.0.0.1:8080", "OPTIONS"), "http://127.0.0.1:8080");
    EXPECT_EQ(originOf("https://evil.example", "GET"), "none");
    EXPECT_EQ(originOf("https://evil.example", "OPTIONS"), "none");
    EXPECT_EQ(originOf("null", "GET"), "none");
}

TEST(Service, RateLimitsAnswer429WithRetryAfter) {
    ServerProcess server({{}, {}, {"--address-rate", "5"}});
    httplib::Client http(server.url());
    int limited = 0;
    std::string retry;
    for (int i = 0; i < 40; ++i) {
        httplib::Result r = http.Get("/v1/health");
        ASSERT_TRUE(r);
        if (r->status == 429) {
            ++limited;
            retry = r->get_header_value("Retry-After");
        }
    }
    EXPECT_GT(limited, 0);
    EXPECT_FALSE(retry.empty());
}

TEST(Service, PlayerWritesAreLimitedPerToken) {
    ServerProcess server({{}, {}, {"--player-rate", "0.5"}});
    TestPlayer player(server.url());
    int limited = 0;
    for (int level = 1; level <= 20; ++level) {
        const Answer a = player.post("/v1/results", Plays::win(level).dump());
        if (a.status == 429) ++limited;
    }
    EXPECT_GT(limited, 0);
}

TEST(Service, HealthNamesTheSchema) {
    ServerProcess server;
    TestPlayer probe(server.url());
    const Answer a = probe.get("/v1/health", false);
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(a.body["status"], "ok");
    EXPECT_EQ(a.body["schema"], 1);
    EXPECT_EQ(server.stop(), 0);  // SIGTERM ends it cleanly
}

// A client that opens a connection and never finishes its request does not
// hold a server thread for ever: the server closes it (after its 5 s read
// timeout). The test waits on the close itself, bounded by recv's own limit.
TEST(Service, AHalfSentRequestIsCutOff) {
    ServerProcess server;
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(server.port()));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    const std::string partial = "GET /v1/health HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    ASSERT_EQ(send(fd, partial.data(), partial.size(), 0), static_cast<ssize_t>(partial.size()));
    timeval limit{30, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    char buffer[512];
    ssize_t n = 0;
    while ((n = recv(fd, buffer, sizeof buffer, 0)) > 0) {
    }
    EXPECT_EQ(n, 0) << "the server kept the connection open (errno " << errno << ")";
    close(fd);
}

TEST(Service, ANewerSchemaIsRefusedWithAClearMessage) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("onestroke-newer-" + Plays::requestId());
    std::filesystem::create_directories(dir);
    sqlite3* db = nullptr;
    sqlite3_open((dir / "onestroke-server.sqlite3").c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE schema_version (version INTEGER NOT NULL); INSERT INTO schema_version VALUES (9);",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::string output;
    const int status = ServerProcess::run({"--listen", "127.0.0.1:0", "--data-dir", dir.string(), "--assets",
                                           ONESTROKE_SERVER_ASSETS},
                                          output);
    EXPECT_EQ(status, 1);
    EXPECT_NE(output.find("schema version 9, newer than this program knows (1)"), std::string::npos) << output;
    std::filesystem::remove_all(dir);
}

// A stop asked for the moment the server says where it listens, before its
// loop has begun, still stops it: a supervisor's restart or a test's quick
// stop must not leave a server behind.
TEST(Service, ASigtermRightAfterStartStopsIt) {
    for (int i = 0; i < 20; ++i) {
        ServerProcess server;
        ASSERT_EQ(server.stop(), 0) << "start " << i << ":\n" << server.log();
    }
}

TEST(Service, ABadCommandLineSaysWhat) {
    const std::vector<std::pair<std::vector<std::string>, const char*>> lines = {
        {{"--listen", "nowhere"}, "--listen takes HOST:PORT"},
        {{"--listen", "127.0.0.1:0"}, "give either --data-dir"},
        {{"--data-dir", "/tmp/x", "--database", "postgresql://a@b/c"}, "give either"},
        {{"--database", "mysql://x"}, "postgresql://"},
        {{"--threads", "0", "--data-dir", "/tmp/x"}, "--threads"},
        {{"--frobnicate", "1"}, "unknown option --frobnicate"},
    };
    for (const auto& [args, says] : lines) {
        std::string output;
        EXPECT_EQ(ServerProcess::run(args, output), 2) << output;
        EXPECT_NE(output.find(says), std::string::npos) << output;
    }
    std::string output;
    EXPECT_EQ(ServerProcess::run({"--help"}, output), 0);
}

}  // namespace
}  // namespace testing_support

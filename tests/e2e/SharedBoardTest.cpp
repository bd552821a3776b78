// The desktop game on the real leaderboard server: it signs in, wins level
// 1, and its leaderboard screen (through the dump) shows its rank from the
// server; with the server stopped the next win waits, offline the screen
// says so and shows the last board, and once the server is back the waiting
// result is on the board.
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Program.h"
#include "platform/CurlHttpClient.h"

namespace {

namespace fs = std::filesystem;
using e2e::readAll;

// A port nothing listens on now; the server takes it (and takes it again
// after a restart, so the game's address stays the same).
int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

platform::HttpResponse get(const std::string& url) {
    return platform::CurlHttpClient::exchange({"GET", url, "", ""});
}

// The real server on 127.0.0.1 with its data in a folder of the test's own.
class GameServer {
public:
    GameServer(fs::path dataDir, fs::path logFile) : dataDir_(std::move(dataDir)), logFile_(std::move(logFile)) {}
    ~GameServer() { stop(); }

    void start() {
        fs::create_directories(dataDir_);
        pid_ = e2e::start({.argv = {ONESTROKE_SERVER, "--listen", "127.0.0.1:" + std::to_string(port_), "--data-dir",
                                    dataDir_.string(), "--assets", ONESTROKE_ASSETS},
                           .stderrFile = logFile_});
        ASSERT_GT(pid_, 0) << "cannot start " << ONESTROKE_SERVER;
        // Until it answers its health check (or has ended).
        for (int i = 0; i < 300; ++i) {
            if (get(url() + "/v1/health").status == 200) return;
            ASSERT_TRUE(e2e::running(pid_)) << "the server ended at its start:\n" << readAll(logFile_);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        FAIL() << "the server did not answer its health check:\n" << readAll(logFile_);
    }
    void stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        e2e::waitExit(pid_);
        pid_ = -1;
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    fs::path dataDir_;
    fs::path logFile_;
    int port_ = freePort();
    pid_t pid_ = -1;
};

std::vector<int> answerOf(int levelIndex) {
    std::ifstream in(fs::path(ONESTROKE_ASSETS) / "datas" / "datas.txt");
    std::string line;
    for (int i = 0; i <= levelIndex; ++i) std::getline(in, line);
    const nlohmann::json level = nlohmann::json::parse(line);
    std::vector<int> answer;
    for (const auto& node : level.at(2)) answer.push_back(node.is_string() ? std::stoi(node.get<std::string>()) : node.get<int>());
    return answer;
}

struct GameRun {
    int exitCode = -1;
    std::string log;
};

// What the dump says the leaderboard screen shows; null when it is not up.
nlohmann::json boardIn(const fs::path& dump) {
    const nlohmann::json scene = nlohmann::json::parse(readAll(dump));
    for (const auto& object : scene.at("objects")) {
        if (object.at("name") == "LeaderboardScreen") return object.at("components").at("leaderboard");
    }
    return nullptr;
}

nlohmann::json rowOfYou(const nlohmann::json& board) {
    for (const auto& row : board.at("rows")) {
        if (row.at("you").get<bool>()) return row;
    }
    return nullptr;
}

class SharedBoard : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("LANG", "en_US.UTF-8", 1);
        fs::remove_all(work);
        fs::create_directories(data);
        // The player has pressed the rank button once: every start signs in.
        std::ofstream(data / "prefs.json") << R"({"rankCheck": 1})";
    }

    // A run of the game: `first` lines once the sign-in is done (a kept one
    // takes no time), `level` (from 1) played when given, then the board
    // opened from the main menu and dumped.
    GameRun play(const std::string& name, std::optional<int> level, const std::string& first = "") {
        std::string script = "wait 2.5\n" + first;
        if (level) {
            for (const int node : answerOf(*level - 1)) script += "tapobj node_" + std::to_string(node) + "\nframes 3\n";
            script += "expect-log 이김\nwait 1.5\nkey Escape\nwait 1.5\nkey Escape\nwait 2\n";
        }
        script += "expect-scene MainMenu\ntapobj btnRank\nwait 1\ndump " + name + ".json\n";
        const fs::path file = work / (name + ".script");
        std::ofstream(file) << script;
        calmTheMenu();
        std::vector<std::string> args{ONESTROKE_PROGRAM, "--assets",   ONESTROKE_ASSETS, "--data-dir", data.string(),
                                      "--services",      server.url(), "--script",       file.string()};
        if (level) {
            args.push_back("--play");
            args.push_back(std::to_string(*level));
        }
        const fs::path log = work / (name + ".log");
        GameRun run;
        run.exitCode = e2e::runToEnd({.argv = args, .cwd = work, .stderrFile = log});
        run.log = readAll(log);
        return run;
    }

    // The main menu's house ad and rate prompt come on certain starts and
    // would take the taps meant for the rank button: each run starts as an
    // early one.
    void calmTheMenu() {
        nlohmann::json prefs = nlohmann::json::parse(readAll(data / "prefs.json"));
        prefs["myAdCount"] = 0;
        prefs["processCount_rate"] = 0;
        std::ofstream(data / "prefs.json") << prefs.dump();
    }

    fs::path work = fs::path(E2E_WORK) / "shared-board";
    fs::path data = work / "data";
    GameServer server{work / "server", work / "server.log"};
};

TEST_F(SharedBoard, AWinIsRankedByTheServerAndAResultWaitsWhileItIsDown) {
    server.start();
    const GameRun first = play("first", 1, "expect-log Game services: signed in to\n");
    ASSERT_EQ(first.exitCode, 0) << first.log;
    EXPECT_NE(first.log.find("Game services: signed in to " + server.url()), std::string::npos) << first.log;
    EXPECT_NE(first.log.find("the result of level 1 is on the board"), std::string::npos) << first.log;
    const nlohmann::json board = boardIn(work / "first.json");
    ASSERT_FALSE(board.is_null()) << "no leaderboard screen in the dump";
    EXPECT_EQ(board.at("source"), "online");
    const nlohmann::json you = rowOfYou(board);
    ASSERT_FALSE(you.is_null()) << board.dump(2);
    EXPECT_EQ(you.at("rank"), 1);
    const auto prefs = nlohmann::json::parse(readAll(data / "prefs.json"));
    const int score1 = prefs.at("levelScore_0").get<int>();
    EXPECT_EQ(you.at("total"), score1);
    // What the server itself says, asked by no one in particular.
    const auto served = nlohmann::json::parse(get(server.url() + "/v1/leaderboard").body);
    EXPECT_EQ(served.at("players"), 1);
    EXPECT_EQ(served.at("top").at(0).at("total"), score1);
    EXPECT_EQ(served.at("top").at(0).at("name"), you.at("name"));

    // The token is the player's alone: in a file only they can read, in no log.
    struct stat info {};
    ASSERT_EQ(::stat((data / "services.json").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const std::string token = nlohmann::json::parse(readAll(data / "services.json")).at("token");
    ASSERT_FALSE(token.empty());
    EXPECT_EQ(first.log.find(token), std::string::npos);

    server.stop();
    const GameRun offline = play("offline", 2);
    ASSERT_EQ(offline.exitCode, 0) << offline.log;
    EXPECT_NE(offline.log.find("the result of level 2 waits"), std::string::npos) << offline.log;
    const nlohmann::json lastBoard = boardIn(work / "offline.json");
    ASSERT_FALSE(lastBoard.is_null());
    EXPECT_EQ(lastBoard.at("source"), "offline");
    EXPECT_EQ(rowOfYou(lastBoard).at("total"), score1) << "the last board the server sent";
    const auto kept = nlohmann::json::parse(readAll(data / "services.json"));
    ASSERT_EQ(kept.at("pending").size(), 1u);
    EXPECT_EQ(kept.at("pending").at(0).at("level"), 2);

    server.start();
    const GameRun back = play("back", std::nullopt, "wait 2\nexpect-log the result of level 2 is on the board\n");
    ASSERT_EQ(back.exitCode, 0) << back.log;
    const int score2 = nlohmann::json::parse(readAll(data / "prefs.json")).at("levelScore_1").get<int>();
    const nlohmann::json after = boardIn(work / "back.json");
    ASSERT_FALSE(after.is_null());
    EXPECT_EQ(after.at("source"), "online");
    EXPECT_EQ(rowOfYou(after).at("total"), score1 + score2) << after.dump(2);
    EXPECT_TRUE(nlohmann::json::parse(readAll(data / "services.json")).at("pending").empty());
}

}  // namespace

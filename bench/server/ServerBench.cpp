// onestroke-server against Redis sorted sets, side by side in one run, at
// 10,000 and 1,000,000 players: board reads (top 10, the players around me,
// my rank) a second and their latency, over many connections on 127.0.0.1
// from our own load client; verified results taken a second; the cost of one
// rank; the server's memory. The boards are seeded in bulk, not over HTTP.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "LoadClient.h"
#include "rules/Level.h"
#include "rules/Sha256.h"
#include "server/Secrets.h"
#include "server/SqliteStore.h"

namespace fs = std::filesystem;

namespace {

constexpr int kMe = 100;           // signed-in players whose boards are read
constexpr int kReadConnections = 32;
constexpr int kWriteConnections = 32;
constexpr double kSeconds = 4.0;

// The fixed seed repeats the same sequence in every run. The generator has no lock, so draw from
// it on the main thread only, not inside a load client request.
std::mt19937_64& random() {
    static std::mt19937_64 r(7);
    return r;
}

// Totals as a real board might spread them: most players early in the game.
std::vector<int> totals(int players) {
    std::vector<int> out;
    // The mean is 3000, so about half the draws fall below 2080. The cap and the added 1 keep
    // totals within 1 to 31200: a draw of 2079.4 becomes 2080, and one of 40000 becomes 31200.
    std::exponential_distribution<double> spread(1.0 / 3000.0);
    for (int i = 0; i < players; ++i) out.push_back(1 + std::min(31199, static_cast<int>(spread(random()))));
    return out;
}

// Starts a program with its output and errors sent to `log`, which is emptied first. `args[0]`
// must be a path to the program, as execv does not search PATH. The caller owns the process and
// ends it with stop().
pid_t spawn(const std::vector<std::string>& args, const std::string& log) {
    const pid_t pid = fork();
    if (pid == 0) {
        FILE* f = std::fopen(log.c_str(), "w");
        if (f) {
            dup2(fileno(f), 1);
            dup2(fileno(f), 2);
        }
        // The pointers lead into `args`, which stays alive until execv replaces the process; execv
        // finds the end of the list by the null pointer.
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only if execv failed. _exit skips the exit handlers and buffered output copied
        // from the parent, which would otherwise run or be written twice.
        _exit(127);
    }
    return pid;
}

// Waiting after the signal reaps the child and makes sure it is gone before the next benchmark
// starts a server on the same data directory.
void stop(pid_t pid) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

// Tries 3000 times, 10 ms apart, so gives up after about 30 s. A file that is absent, empty or
// holds no positive number just means another try.
int waitForPort(const std::string& file) {
    for (int i = 0; i < 3000; ++i) {
        std::ifstream in(file);
        int port = 0;
        if (in >> port && port > 0) return port;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    throw std::runtime_error("the server did not start");
}

// Finds the line that starts with `field`, colon included, and returns the rest without the
// leading blanks: "VmHWM:" on a line with 20480 kB gives "20480 kB". Returns "?" if there is no
// such line.
std::string statusField(pid_t pid, const char* field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(field, 0) == 0) return line.substr(line.find_first_not_of(" \t", std::strlen(field) + 1));
    }
    return "?";
}

// One HTTP/1.1 exchange on a kept-alive connection; the status.
int http(bench::Socket& s, const std::string& request, std::string* body = nullptr) {
    s.send(request);
    const std::string status = s.line();
    std::size_t length = 0;
    // The empty line ends the headers; a response without a length header is taken to have no
    // body.
    for (std::string h = s.line(); !h.empty(); h = s.line()) {
        // The name with its colon is 15 characters, so a longer line has something after it to
        // parse; stoul skips the space before the number.
        if (h.size() > 15 && (h.rfind("Content-Length:", 0) == 0 || h.rfind("content-length:", 0) == 0)) {
            length = std::stoul(h.substr(15));
        }
    }
    // The body is taken even when the caller does not want it, or its bytes would be read as the
    // next response's status line.
    const std::string b = s.take(length);
    if (body) *body = b;
    // In "HTTP/1.1 200 OK" the three digits start at offset 9.
    return std::stoi(status.substr(9, 3));
}

// RESP: a command, and its whole reply (of which only the kind matters here).
std::string resp(const std::vector<std::string>& words) {
    // Lengths are in bytes: {"ZCARD", "board"} becomes "*2\r\n$5\r\nZCARD\r\n$5\r\nboard\r\n".
    std::string out = "*" + std::to_string(words.size()) + "\r\n";
    for (const std::string& w : words) out += "$" + std::to_string(w.size()) + "\r\n" + w + "\r\n";
    return out;
}

// Consumes exactly one reply, so that the next call starts at the next one. Text and integers come
// back without their type mark; an array comes back as its header line only.
std::string reply(bench::Socket& s) {
    const std::string line = s.line();
    if (line[0] == '$') {
        const long n = std::stol(line.substr(1));
        // The data is followed by "\r\n", which is read with it and cut off. A length of -1 is the
        // null reply and has no data to read.
        if (n >= 0) return s.take(static_cast<std::size_t>(n) + 2).substr(0, static_cast<std::size_t>(n));
        return "";
    }
    if (line[0] == '*') {
        const long n = std::stol(line.substr(1));
        // Elements may be arrays themselves, so each is drained by a recursive call.
        for (long i = 0; i < n; ++i) reply(s);
        return line;
    }
    return line.substr(1);
}

// `tokens` and `meTotals` run in parallel: the same index means the same signed-in player.
// RedisReads names the entry at index j of `totals` "seed" and j + 1.
struct Board {
    int players = 0;
    std::string dir;
    std::vector<std::string> tokens;  // the signed-in players'
    std::vector<int> meTotals;
    std::vector<int> totals;
};

// Reads the bytes unchanged, since ServerResults sends a digest of them with each result.
std::string levelFile() {
    std::ifstream in(ONESTROKE_BENCH_ASSETS "/datas/datas.txt", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A board of `players` seeded in bulk, plus the signed-in players.
Board& board(int players) {
    static std::map<int, std::unique_ptr<Board>> boards;
    // A reference to the map's slot, so filling it below keeps the board for later calls. Each
    // size is seeded once per process and shared by the benchmarks that ask for it.
    auto& b = boards[players];
    if (b) return *b;
    b = std::make_unique<Board>();
    b->players = players;
    b->dir = (fs::temp_directory_path() / ("onestroke-bench-" + std::to_string(players) + "-" +
                                           std::to_string(getpid())))
                 .string();
    // Clears what an earlier process with the same id may have left.
    fs::remove_all(b->dir);
    fs::create_directories(b->dir);
    b->totals = totals(players);
    const auto t0 = std::chrono::steady_clock::now();
    server::SqliteStore store(b->dir + "/onestroke-server.sqlite3", 1);
    store.seed(b->totals, 1);
    for (int i = 0; i < kMe; ++i) {
        // The store gets only the hash; the token itself is kept for the Authorization headers.
        const std::string token = server::Secrets::newToken();
        const server::Player p = store.createPlayer(server::Secrets::newPlayerId(), server::Secrets::tokenHash(token),
                                                    "Me " + std::to_string(i), 1);
        // Totals among the seeded ones: a few best scores each.
        int total = 0;
        // Player i gets 1 + i % 40 levels, so at least one and at most 40. Values run from 60 to
        // 119: i = 3 gets 82, 83, 84 and 85 for levels 1 to 4. The total from the last take() is
        // the one kept.
        for (int level = 1; level <= 1 + i % 40; ++level) {
            server::Result r{p.key, server::Secrets::randomHex(16), server::Secrets::randomHex(32), level,
                             60 + (i * 7 + level) % 60, 1};
            total = store.take(r).total;
        }
        b->tokens.push_back(token);
        b->meTotals.push_back(total);
    }
    std::printf("seeded %d players in %.1f s\n", players,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    return *b;
}

// A server process that lives as long as the object. The constructor returns only once the port is
// known, so clients can be pointed at it straight away.
struct Server {
    pid_t pid = -1;
    int port = 0;
    Server(const std::string& dataDir, const std::string& log) {
        const std::string portFile = dataDir + "/port";
        // An earlier server on this directory left its port file behind; waitForPort would return
        // that old port at once.
        fs::remove(portFile);
        // Port 0 lets the system choose a free one, which comes back through the port file. The
        // rates are set very high because all the load comes from one address and few players.
        pid = spawn({ONESTROKE_BENCH_SERVER, "--listen", "127.0.0.1:0", "--data-dir", dataDir, "--assets",
                     ONESTROKE_BENCH_ASSETS, "--port-file", portFile, "--log-requests", "errors", "--threads", "64",
                     "--address-rate", "1e9", "--player-rate", "1e9"},
                    log);
        port = waitForPort(portFile);
    }
    ~Server() { stop(pid); }
};

struct Redis {
    pid_t pid = -1;
    // Derived from the process id and within 20000 to 39999: process 41234 gives 21234.
    int port = 0;
    explicit Redis(const std::string& dir) {
        // A free port: bind one, let it go, hand it to Redis.
        port = 20000 + static_cast<int>(getpid() % 20000);
        // The empty "--save" and "--appendonly no" turn off snapshots and the append log, so Redis
        // works from memory alone.
        pid = spawn({"/usr/bin/redis-server", "--port", std::to_string(port), "--bind", "127.0.0.1", "--save", "",
                     "--appendonly", "no", "--dir", dir},
                    dir + "/redis.log");
        // An accepted connection is the sign of readiness; the trial socket closes on return. 500
        // tries 10 ms apart allow about 5 s.
        for (int i = 0; i < 500; ++i) {
            try {
                bench::Socket s(port);
                return;
            } catch (const std::exception&) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        throw std::runtime_error("redis-server did not start");
    }
    ~Redis() { stop(pid); }
};

void report(benchmark::State& state, const bench::Load& load) {
    // The benchmarks are registered with manual time, so an iteration time has to be set. The 1 is
    // a fixed figure, not a measurement; the results are in the counters.
    state.SetIterationTime(1);
    state.counters["per_s"] = load.perSecond;
    state.counters["p50_ms"] = load.p50Ms;
    state.counters["p99_ms"] = load.p99Ms;
    state.counters["failed"] = static_cast<double>(load.failed);
}

void ServerReads(benchmark::State& state) {
    Board& b = board(static_cast<int>(state.range(0)));
    Server server(b.dir, b.dir + "/server.log");
    for (auto _ : state) {
        std::vector<std::unique_ptr<bench::Socket>> sockets;
        // Connected before the run starts, so that connecting is not part of any latency. Each
        // thread uses only the socket of its own number.
        for (int c = 0; c < kReadConnections; ++c) sockets.push_back(std::make_unique<bench::Socket>(server.port));
        const bench::Load load = bench::LoadClient::run(kReadConnections, kSeconds, [&](int c, long n) {
            // Connections start 31 players apart and step through all of them: connection 2 at
            // request 50 asks as player (62 + 50) % 100 = 12.
            const std::string& token = b.tokens[static_cast<std::size_t>((c * 31 + n) % kMe)];
            return http(*sockets[static_cast<std::size_t>(c)],
                        "GET /v1/leaderboard?top=10&around=2 HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " +
                            token + "\r\n\r\n") == 200;
        });
        report(state, load);
    }
    // The kernel's peak resident size in kB, turned into MB. It has to be read while the server
    // still runs, as its /proc entry goes with it.
    state.counters["rss_MB"] = std::stod(statusField(server.pid, "VmHWM:")) / 1024.0;
    state.counters["db_MB"] =
        static_cast<double>(fs::file_size(b.dir + "/onestroke-server.sqlite3")) / (1024.0 * 1024.0);
}

void RedisReads(benchmark::State& state) {
    Board& b = board(static_cast<int>(state.range(0)));
    Redis redis(b.dir);
    {
        // The same players: ZADD in pipelined batches.
        bench::Socket s(redis.port);
        std::size_t sent = 0;
        // Reads one reply for each command sent; a reply left over would be taken for the answer
        // to a later command.
        const auto flush = [&](std::string& batch, std::size_t commands) {
            s.send(batch);
            for (std::size_t i = 0; i < commands; ++i) reply(s);
            batch.clear();
        };
        std::string batch;
        std::size_t commands = 0;
        // Each ZADD carries up to 500 score and member pairs, and 20 of them make a batch of
        // 10,000. The smaller board is thus one batch, the larger a hundred.
        for (std::size_t i = 0; i < b.totals.size(); i += 500) {
            std::vector<std::string> words{"ZADD", "board"};
            for (std::size_t j = i; j < std::min(b.totals.size(), i + 500); ++j) {
                words.push_back(std::to_string(b.totals[j]));
                words.push_back("seed" + std::to_string(j + 1));
            }
            batch += resp(words);
            if (++commands == 20) {
                flush(batch, commands);
                commands = 0;
            }
            sent += 500;
        }
        for (int i = 0; i < kMe; ++i) batch += resp({"ZADD", "board", std::to_string(b.meTotals[i]), "me" + std::to_string(i)}), ++commands;
        // Sends the signed-in players together with any commands short of a full batch.
        flush(batch, commands);
    }
    for (auto _ : state) {
        std::vector<std::unique_ptr<bench::Socket>> sockets;
        for (int c = 0; c < kReadConnections; ++c) sockets.push_back(std::make_unique<bench::Socket>(redis.port));
        const bench::Load load = bench::LoadClient::run(kReadConnections, kSeconds, [&](int c, long n) {
            bench::Socket& s = *sockets[static_cast<std::size_t>(c)];
            const std::string me = "me" + std::to_string((c * 31 + n) % kMe);
            // The top, my rank and the count in one round trip; then the
            // players around me, which needs the rank.
            s.send(resp({"ZREVRANGE", "board", "0", "9", "WITHSCORES"}) + resp({"ZREVRANK", "board", me}) +
                   resp({"ZCARD", "board"}));
            // Replies come in the order of the commands: the top, the rank, then the count. The
            // first and last are read only to clear them from the stream.
            reply(s);
            const long rank = std::stol(reply(s));
            reply(s);
            // Ranks count from 0, and Redis takes a negative index as counting from the end, so
            // the start is held at 0: rank 1 asks for 0 to 3. An end past the last player is cut
            // short by Redis.
            s.send(resp({"ZREVRANGE", "board", std::to_string(std::max(0L, rank - 2)), std::to_string(rank + 2),
                         "WITHSCORES"}));
            reply(s);
            return true;
        });
        report(state, load);
    }
    state.counters["rss_MB"] = std::stod(statusField(redis.pid, "VmHWM:")) / 1024.0;
}

// Verified results, each committed before its 200.
void ServerResults(benchmark::State& state) {
    Board& b = board(static_cast<int>(state.range(0)));
    Server server(b.dir, b.dir + "/server-results.log");
    const std::string digest = rules::Sha256::hex(levelFile());
    std::vector<std::vector<int>> answers;
    {
        std::istringstream lines(levelFile());
        std::string line, why;
        // Keeps the file's order, so index i of `answers` belongs to level i + 1.
        while (std::getline(lines, line)) {
            std::vector<int> a;
            const std::optional<rules::Level> level = rules::Level::read(line, why);
            for (const std::string& n : level->answer) a.push_back(std::stoi(n));
            answers.push_back(a);
        }
    }
    for (auto _ : state) {
        std::vector<std::unique_ptr<bench::Socket>> sockets;
        std::vector<std::string> tokens;
        // Each connection signs up a player of its own and keeps the token from the reply, so no
        // two threads send results for the same player.
        for (int c = 0; c < kWriteConnections; ++c) {
            sockets.push_back(std::make_unique<bench::Socket>(server.port));
            std::string body;
            http(*sockets.back(), "POST /v1/players HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
                                  "Content-Length: 2\r\n\r\n{}",
                 &body);
            tokens.push_back(nlohmann::json::parse(body)["token"]);
        }
        const bench::Load load = bench::LoadClient::run(kWriteConnections, kSeconds, [&](int c, long n) {
            // Each client wins the levels in turn, then again at a new pace.
            const std::size_t level = static_cast<std::size_t>(n) % answers.size();
            // The start shifts by 1 per connection and by 37 per pass through the levels. With 40
            // levels, connection 3 at request 85 is on its third pass and starts at 1000 + 3 + 74
            // = 1077; its steps follow at 1227, 1377 and so on.
            const std::int64_t start = 1000 + c + (n / static_cast<long>(answers.size())) * 37;
            std::vector<std::int64_t> steps;
            for (std::size_t i = 0; i < answers[level].size(); ++i) steps.push_back(start + static_cast<std::int64_t>(i) * 150);
            // The id is new for each request and the level number counts from 1. The clock falls
            // from 120 by the whole seconds in the last step: a last step of 2427 leaves 118.
            const nlohmann::json body = {{"id", server::Secrets::randomHex(16)}, {"level", level + 1},
                                         {"digest", digest}, {"stroke", answers[level]}, {"steps", steps},
                                         {"clock", 120 - steps.back() / 1000}};
            const std::string text = body.dump();
            return http(*sockets[static_cast<std::size_t>(c)],
                        "POST /v1/results HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nAuthorization: "
                        "Bearer " + tokens[static_cast<std::size_t>(c)] + "\r\nContent-Length: " +
                            std::to_string(text.size()) + "\r\n\r\n" + text) == 200;
        });
        report(state, load);
    }
}

// One rank, in-process: the node reads of the rank tree.
void RankOf(benchmark::State& state) {
    // Asking for the board first makes sure that the database exists and is seeded before it is
    // opened here.
    Board& b = board(static_cast<int>(state.range(0)));
    server::SqliteStore store(b.dir + "/onestroke-server.sqlite3", 1);
    // The same range that totals() can produce.
    std::uniform_int_distribution<int> total(1, 31200);
    // The random draw is part of the timed loop. DoNotOptimize keeps the compiler from dropping a
    // rank that nobody reads.
    for (auto _ : state) benchmark::DoNotOptimize(store.rankOf(total(random())));
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (int players : {10000, 1000000}) {
        // One iteration is enough, because the load client already runs for kSeconds within it.
        benchmark::RegisterBenchmark("ServerReads", ServerReads)->Arg(players)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("RedisReads", RedisReads)->Arg(players)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
        // Ordinary timing here: a single rank is short, so the library picks the iteration count.
        benchmark::RegisterBenchmark("RankOf", RankOf)->Arg(players)->Unit(benchmark::kMicrosecond);
    }
    // Registered last, so the players and results it adds to the 10,000 board come after that
    // board's reads.
    benchmark::RegisterBenchmark("ServerResults", ServerResults)->Arg(10000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
    // Shows how busy the machine was before the run, to judge the figures by.
    std::printf("load average %s\n", [] {
        std::ifstream in("/proc/loadavg");
        std::string l;
        std::getline(in, l);
        return l;
    }().c_str());
    benchmark::RunSpecifiedBenchmarks();
    // board() knows the directory names, which contain the process id. The benchmarks have stopped
    // their servers by now, so nothing they started still uses the files.
    for (int players : {10000, 1000000}) fs::remove_all(board(players).dir);
    return 0;
}

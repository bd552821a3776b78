#pragma once
// Runs the real onestroke-server for a test: on a free port of 127.0.0.1,
// with a data folder of its own (SQLite) unless given a database, stopped
// (and its folder removed) when the object goes. Other suites (the game on
// the server) link `server_process` and include "server/ServerProcess.h":
// testing_support::ServerProcess server; then server.url().
#include <sys/types.h>

#include <string>
#include <vector>

namespace testing_support {

class ServerProcess {
public:
    struct Options {
        // postgresql://... to run on PostgreSQL; empty: SQLite in the data folder.
        std::string database;
        // Kept across a restart when set; a fresh temporary one otherwise.
        std::string dataDir;
        // More command-line options, e.g. {"--address-rate", "5"}.
        std::vector<std::string> extra;
    };

    ServerProcess() : ServerProcess(Options{}) {}
    // Start it from a thread that outlives it: the server is killed when
    // the thread that started it ends (so a suite that dies takes it along).
    explicit ServerProcess(Options options);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    const std::string& dataDir() const { return options_.dataDir; }
    // Everything the server wrote to stderr so far (its log).
    std::string log() const;

    // SIGKILL, as a crash would; start() brings it back on the same data.
    void kill();
    void start();
    // SIGTERM and wait; the exit status, or kIgnoredStop (after a SIGKILL)
    // when it is still running 20 s later.
    static constexpr int kIgnoredStop = -2;
    int stop();

    // Where the program is (the build's onestroke-server).
    static std::string program();
    // Runs the program with `args` to its end; its exit status, and its
    // stderr in `output`.
    static int run(const std::vector<std::string>& args, std::string& output);

private:
    Options options_;
    bool ownsDir_ = false;
    std::string logFile_;
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace testing_support

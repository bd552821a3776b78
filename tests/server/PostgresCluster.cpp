#include "server/PostgresCluster.h"

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <netinet/in.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

namespace testing_support {

namespace fs = std::filesystem;

namespace {

constexpr const char* kBin = "/usr/lib/postgresql/15/bin/";

int freePort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    close(s);
    return ntohs(a.sin_port);
}

// As root, PostgreSQL runs as nobody; otherwise as whoever runs the test.
pid_t spawnAs(const std::vector<std::string>& args, const std::string& logFile) {
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("cannot fork");
    if (pid == 0) {
        FILE* log = std::fopen(logFile.c_str(), "a");
        if (log) {
            dup2(fileno(log), 1);
            dup2(fileno(log), 2);
        }
        if (geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            if (!nobody || setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) {
                _exit(126);
            }
        }
        // The cluster goes with the suite that started it, however it ends
        // (set after the change of user, which clears it).
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

int runAs(const std::vector<std::string>& args, const std::string& logFile) {
    int status = 0;
    waitpid(spawnAs(args, logFile), &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

bool PostgresCluster::available() { return fs::exists(std::string(kBin) + "initdb"); }

PostgresCluster::PostgresCluster() {
    std::string pattern = (fs::temp_directory_path() / "onestroke-pg-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    dir_ = pattern;
    if (geteuid() == 0) {
        const passwd* nobody = getpwnam("nobody");
        if (!nobody || chown(dir_.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
            throw std::runtime_error("cannot give " + dir_ + " to nobody");
        }
    }
    std::random_device random;
    for (int i = 0; i < 24; ++i) password_.push_back("abcdefghijklmnopqrstuvwxyz0123456789"[random() % 36]);
    const std::string pwfile = dir_ + "/pw";
    {
        std::ofstream(pwfile) << password_ << "\n";
        if (geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            if (chown(pwfile.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) throw std::runtime_error("cannot chown");
        }
    }
    const std::string log = dir_ + "/log";
    if (runAs({std::string(kBin) + "initdb", "-D", dir_ + "/data", "-U", "onestroke", "--auth=scram-sha-256",
               "--pwfile=" + pwfile, "-E", "UTF8", "--no-sync"},
              log) != 0) {
        throw std::runtime_error("initdb failed; see " + log);
    }
    port_ = freePort();
    pid_ = spawnAs({std::string(kBin) + "postgres", "-D", dir_ + "/data", "-p", std::to_string(port_), "-k", dir_,
                    "-c", "listen_addresses=127.0.0.1", "-c", "max_connections=200", "-c", "fsync=off"},
                   log);
    // Ready when it takes a connection.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        if (runAs({std::string(kBin) + "pg_isready", "-q", "-h", "127.0.0.1", "-p", std::to_string(port_)}, log) == 0) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    throw std::runtime_error("postgres did not start within 30 s; see " + log);
}

PostgresCluster::~PostgresCluster() {
    if (pid_ > 0) {
        kill(pid_, SIGINT);  // fast shutdown
        waitpid(pid_, nullptr, 0);
    }
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

std::string PostgresCluster::url() const {
    return "postgresql://onestroke:" + password_ + "@127.0.0.1:" + std::to_string(port_) + "/postgres";
}

}  // namespace testing_support

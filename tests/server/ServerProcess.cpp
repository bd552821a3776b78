#include "server/ServerProcess.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace testing_support {

namespace fs = std::filesystem;

namespace {

std::string tempDir(const char* stem) {
    std::string pattern = (fs::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    return pattern;
}

pid_t spawn(const std::vector<std::string>& args, const std::string& errFile) {
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("cannot fork");
    if (pid == 0) {
        // The server goes with the suite that started it, however it ends.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        FILE* err = std::fopen(errFile.c_str(), "a");
        if (err) dup2(fileno(err), 2);
        FILE* out = std::fopen("/dev/null", "w");
        if (out) dup2(fileno(out), 1);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

}  // namespace

std::string ServerProcess::program() { return ONESTROKE_SERVER_PROGRAM; }

ServerProcess::ServerProcess(Options options) : options_(std::move(options)) {
    if (options_.dataDir.empty()) {
        options_.dataDir = tempDir("onestroke-server");
        ownsDir_ = true;
    }
    logFile_ = options_.dataDir + "/server.log";
    start();
}

ServerProcess::~ServerProcess() {
    if (pid_ > 0) stop();
    if (ownsDir_) {
        std::error_code ec;
        fs::remove_all(options_.dataDir, ec);
    }
}

void ServerProcess::start() {
    const std::string portFile = options_.dataDir + "/port";
    std::error_code ec;
    fs::remove(portFile, ec);
    std::vector<std::string> args{program(), "--listen", "127.0.0.1:0", "--port-file", portFile,
                                  "--assets", ONESTROKE_SERVER_ASSETS, "--threads", "16"};
    if (options_.database.empty()) {
        args.insert(args.end(), {"--data-dir", options_.dataDir});
    } else {
        args.insert(args.end(), {"--database", options_.database});
    }
    args.insert(args.end(), options_.extra.begin(), options_.extra.end());
    pid_ = spawn(args, logFile_);
    // The port file appears once the server listens; it is written whole.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            throw std::runtime_error("onestroke-server ended at start:\n" + log());
        }
        std::ifstream in(portFile);
        if (in >> port_ && port_ > 0) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill();
    throw std::runtime_error("onestroke-server did not listen within 30 s:\n" + log());
}

void ServerProcess::kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

int ServerProcess::stop() {
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGTERM);
    // A server that ignores the signal fails the test instead of holding
    // the suite up.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) != pid_) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill();
            return kIgnoredStop;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string ServerProcess::log() const {
    std::ifstream in(logFile_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int ServerProcess::run(const std::vector<std::string>& args, std::string& output) {
    const std::string dir = tempDir("onestroke-server-run");
    const std::string err = dir + "/err";
    std::vector<std::string> all{program()};
    all.insert(all.end(), args.begin(), args.end());
    const pid_t pid = spawn(all, err);
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream in(err);
    std::stringstream text;
    text << in.rdbuf();
    output = text.str();
    fs::remove_all(dir);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace testing_support

// onestroke-server: the game's shared board, with every result checked
// against the game's own rules before it is taken.
#include <httplib.h>
#include <pthread.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <thread>

#include "server/Api.h"
#include "server/LevelBook.h"
#include "server/PostgresStore.h"
#include "server/ServerLog.h"
#include "server/ServerOptions.h"
#include "server/SqliteStore.h"

namespace fs = std::filesystem;
using namespace server;

namespace {

fs::path programDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : exe.parent_path();
}

std::unique_ptr<Store> openStore(const ServerOptions& o) {
    if (!o.database.empty()) {
        ServerLog::info("store", {{"kind", "postgresql"}, {"database", ServerOptions::redacted(o.database)}});
        return std::make_unique<PostgresStore>(o.database, std::min(o.threads, 32));
    }
    fs::create_directories(o.dataDir);
    const fs::path file = fs::path(o.dataDir) / "onestroke-server.sqlite3";
    ServerLog::info("store", {{"kind", "sqlite"}, {"file", file.string()}});
    return std::make_unique<SqliteStore>(file.string(), o.threads);
}

}  // namespace

int main(int argc, char** argv) {
    std::string why;
    const std::optional<ServerOptions> options =
        ServerOptions::parse(std::vector<std::string>(argv + 1, argv + argc), why);
    if (!options) {
        std::cerr << "onestroke-server: " << why << "\n" << ServerOptions::usage();
        return 2;
    }
    if (options->help) {
        std::cout << ServerOptions::usage();
        return 0;
    }
    // SIGINT and SIGTERM stop the server cleanly; every thread made from here
    // on leaves them to the one that waits for them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    try {
        const std::optional<fs::path> assets =
            options->assetsDir.empty() ? LevelBook::locate(programDir()) : std::optional<fs::path>(options->assetsDir);
        if (!assets) throw std::runtime_error("no assets folder found beside the program; give --assets DIR");
        const LevelBook book = LevelBook::load(*assets);
        for (const std::string& problem : book.problems()) ServerLog::warn("level_unplayable", {{"why", problem}});
        ServerLog::info("levels", {{"file", (*assets / LevelBook::kFile).string()}, {"levels", book.count()},
                                   {"digest", book.digest()}});
        const std::unique_ptr<Store> store = openStore(*options);
        Api api(*store, book, options->api);

        httplib::Server http;
        const int threads = options->threads;
        http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
        // Answers go out whole at once: without it a header and its body
        // wait on the peer's delayed acknowledgement, 40 ms a request.
        http.set_tcp_nodelay(true);
        http.set_payload_max_length(Api::kMaxBody);
        http.set_read_timeout(5, 0);
        http.set_write_timeout(5, 0);
        http.set_keep_alive_timeout(5);
        http.set_keep_alive_max_count(100000);
        api.install(http);

        int port = options->port;
        if (port == 0) {
            port = http.bind_to_any_port(options->host);
            if (port < 0) throw std::runtime_error("cannot listen on " + options->host);
        } else if (!http.bind_to_port(options->host, port)) {
            throw std::runtime_error("cannot listen on " + options->host + ":" + std::to_string(port));
        }
        if (!options->portFile.empty()) {
            const fs::path temp = options->portFile + ".tmp";
            std::ofstream(temp) << port << "\n";
            fs::rename(temp, options->portFile);
        }
        std::thread stopper([&http, stopSignals] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            ServerLog::info("stopping", {{"signal", signal}});
            // A stop asked for before the listening loop has begun does
            // nothing, and the signal is already taken: a signal right after
            // start would leave the server running for good.
            while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            http.stop();
        });
        stopper.detach();
        ServerLog::info("listening", {{"host", options->host}, {"port", port}, {"schema", store->schema()},
                                      {"threads", threads}});
        if (!http.listen_after_bind()) throw std::runtime_error("the listening socket failed");
        ServerLog::info("stopped");
        return 0;
    } catch (const std::exception& e) {
        ServerLog::error("cannot_start", {{"why", e.what()}});
        std::cerr << "onestroke-server: " << e.what() << "\n";
        return 1;
    }
}

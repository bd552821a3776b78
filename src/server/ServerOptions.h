#pragma once
// onestroke-server's command line.
#include <optional>
#include <string>
#include <vector>

#include "server/Api.h"

namespace server {

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8081;
    std::string dataDir;      // SQLite in DIR/onestroke-server.sqlite3
    std::string database;     // postgresql://... instead
    std::string assetsDir;    // empty: found as the game finds its assets
    std::string portFile;     // written with the port once it listens
    int threads = 64;
    ApiSettings api;
    bool help = false;

    // The options of `args` (without the program's name), or none with
    // `why` saying what is wrong.
    static std::optional<ServerOptions> parse(const std::vector<std::string>& args, std::string& why);
    static std::string usage();
    // A database address fit for a log: any password replaced by "***".
    static std::string redacted(const std::string& database);
};

}  // namespace server

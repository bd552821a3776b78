/*
 * Turns the argument list into a ServerOptions, checking each value as it is read and stopping at
 * the first mistake with its reason in `why`. What depends on several options together, the choice
 * of database, is checked after the loop. Numbers go through two helpers that accept a text only
 * when all of it is used up. redacted() stands apart and prepares a database address for the log.
 */
#include "server/ServerOptions.h"

#include <charconv>

namespace server {
namespace {

// from_chars stops at the first character it cannot use, so the end is compared too: "2.5" passes,
// "2.5x" and an empty text do not. It ignores the locale, so the decimal sign is a point
// everywhere.
std::optional<double> number(const std::string& text) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A number too big for int is reported through `ec` and refused like one outside `least` to
// `most`. A leading plus sign is refused as well.
std::optional<int> whole(const std::string& text, int least, int most) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < least || value > most) return std::nullopt;
    return value;
}

}  // namespace

std::string ServerOptions::usage() {
    return "usage: onestroke-server [options]\n"
           "  --listen HOST:PORT     where to listen (default 127.0.0.1:8081; port 0 takes a free one)\n"
           "  --data-dir DIR         keep the board in SQLite, in DIR/onestroke-server.sqlite3\n"
           "  --database URL         keep it in PostgreSQL instead (postgresql://user@host:port/db);\n"
           "                         several servers may share one database\n"
           "  --site-origin URL      the site whose pages may call the API (CORS), e.g. https://game.example\n"
           "  --assets DIR           the game's assets folder, for its level file (default: found as the game\n"
           "                         finds it)\n"
           "  --threads N            requests served at once, one per open connection (default 64)\n"
           "  --address-rate R       requests a second per client address (default 20; bursts of 2 R)\n"
           "  --player-rate R        results and renames a second per player (default 2; bursts of 10)\n"
           "  --min-step-ms MS       the fastest a finger moves from node to node (default 50)\n"
           "  --trusted-proxy ADDR   a reverse proxy at ADDR names the client in X-Real-IP (repeatable)\n"
           "  --log-requests all|errors  a log line for every request (default) or for failures only\n"
           "  --port-file FILE       write the port to FILE once listening\n"
           "  --help                 this text\n";
}

// An option given twice keeps its last value, except --trusted-proxy, which adds to a list. `why`
// is written only when nothing is returned.
std::optional<ServerOptions> ServerOptions::parse(const std::vector<std::string>& args, std::string& why) {
    ServerOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            o.help = true;
            // Reading goes on after --help, so a mistake in a later argument is still reported
            // instead of the help.
            continue;
        }
        if (a.rfind("--", 0) != 0) {
            why = "unexpected argument \"" + a + "\"";
            return std::nullopt;
        }
        // Options from here on take a value, and this is checked before the name is: an unknown
        // option in last place is told it needs a value.
        if (i + 1 >= args.size()) {
            why = a + " needs a value";
            return std::nullopt;
        }
        const std::string& v = args[++i];
        if (a == "--listen") {
            // The last colon splits host from port, so "::1:8081" gives host "::1" and port 8081.
            // Without a colon there is no port, and with the colon in front there is no host; both
            // are refused.
            const std::size_t colon = v.rfind(':');
            const std::optional<int> port = colon == std::string::npos ? std::nullopt : whole(v.substr(colon + 1), 0, 65535);
            if (!port || colon == 0) {
                why = "--listen takes HOST:PORT, e.g. 127.0.0.1:8081";
                return std::nullopt;
            }
            o.host = v.substr(0, colon);
            o.port = *port;
        } else if (a == "--data-dir") {
            o.dataDir = v;
        } else if (a == "--database") {
            if (v.rfind("postgresql://", 0) != 0 && v.rfind("postgres://", 0) != 0) {
                why = "--database takes a postgresql:// address";
                return std::nullopt;
            }
            o.database = v;
        } else if (a == "--site-origin") {
            if (v.rfind("http://", 0) != 0 && v.rfind("https://", 0) != 0) {
                why = "--site-origin takes an http:// or https:// origin";
                return std::nullopt;
            }
            o.api.siteOrigin = v.back() == '/' ? v.substr(0, v.size() - 1) : v;
        } else if (a == "--assets") {
            o.assetsDir = v;
        } else if (a == "--port-file") {
            o.portFile = v;
        } else if (a == "--threads") {
            const std::optional<int> n = whole(v, 1, 4096);
            if (!n) {
                why = "--threads takes 1 to 4096";
                return std::nullopt;
            }
            o.threads = *n;
        } else if (a == "--address-rate" || a == "--player-rate") {
            const std::optional<double> r = number(v);
            if (!r || *r <= 0 || *r > 1e9) {
                why = a + " takes a number of requests a second above 0";
                return std::nullopt;
            }
            (a == "--address-rate" ? o.api.addressRate : o.api.playerRate) = *r;
        } else if (a == "--min-step-ms") {
            const std::optional<int> n = whole(v, 0, 10000);
            if (!n) {
                why = "--min-step-ms takes 0 to 10000";
                return std::nullopt;
            }
            o.api.minStepMs = *n;
        } else if (a == "--trusted-proxy") {
            o.api.trustedProxies.push_back(v);
        } else if (a == "--log-requests") {
            if (v != "all" && v != "errors") {
                why = "--log-requests takes all or errors";
                return std::nullopt;
            }
            o.api.logRequests = v == "all";
        } else {
            why = "unknown option " + a;
            return std::nullopt;
        }
    }
    // Comes before the database check so that --help works alone.
    if (o.help) return o;
    // The two are equal when both are empty or both are given, so one test refuses none and two
    // alike.
    if (o.dataDir.empty() == o.database.empty()) {
        why = "give either --data-dir DIR (SQLite) or --database postgresql://... (PostgreSQL)";
        return std::nullopt;
    }
    return o;
}

std::string ServerOptions::redacted(const std::string& database) {
    std::string out = database;
    const std::size_t scheme = out.find("://");
    const std::size_t at = out.find('@', scheme == std::string::npos ? 0 : scheme + 3);
    if (scheme != std::string::npos && at != std::string::npos) {
        const std::size_t colon = out.find(':', scheme + 3);
        // A colon after the "@" belongs to the port, so "user@host:5432" stays as it is.
        if (colon != std::string::npos && colon < at) out.replace(colon + 1, at - colon - 1, "***");
    }
    // Only the value up to the next "&" is replaced: "password=pw&sslmode=require" becomes
    // "password=***&sslmode=require". The search moves on by one each time, so it does not find
    // the same place again.
    for (std::size_t p = out.find("password="); p != std::string::npos; p = out.find("password=", p + 1)) {
        const std::size_t end = out.find('&', p);
        out.replace(p + 9, (end == std::string::npos ? out.size() : end) - p - 9, "***");
    }
    return out;
}

}  // namespace server

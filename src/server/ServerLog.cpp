/*
 * Builds each log line as one JSON object and writes it to stderr under a process-wide lock, so
 * lines from several threads do not mix. The three level methods differ only in the level they
 * hand to write().
 */
#include "server/ServerLog.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>

namespace server {

namespace {
// Made on first use, so logging works even while other static objects are still being set up.
std::mutex& lineMutex() {
    static std::mutex m;
    return m;
}
}  // namespace

std::int64_t ServerLog::nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// For example, 1500 gives 1970-01-01T00:00:01.500Z.
std::string ServerLog::isoTime(std::int64_t ms) {
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(ms % 1000));
    return text;
}

void ServerLog::info(const std::string& event, nlohmann::json fields) { write("info", event, std::move(fields)); }
void ServerLog::warn(const std::string& event, nlohmann::json fields) { write("warn", event, std::move(fields)); }
void ServerLog::error(const std::string& event, nlohmann::json fields) { write("error", event, std::move(fields)); }

void ServerLog::write(const char* level, const std::string& event, nlohmann::json fields) {
    nlohmann::json line = {{"time", isoTime(nowMs())}, {"level", level}, {"event", event}};
    // A field named "time", "level" or "event" replaces the standard one.
    for (auto& [key, value] : fields.items()) line[key] = value;
    // Whatever a client sent is kept readable and can break no line.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Taken only once the text is ready, so threads wait for the output alone.
    std::lock_guard lock(lineMutex());
    std::cerr << text << '\n' << std::flush;
}

}  // namespace server

#pragma once
// Structured log lines: one JSON object a line on stderr, with the time, the
// level and the event, then the event's fields. Tokens and passwords never
// reach it.
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

namespace server {

class ServerLog {
public:
    static void info(const std::string& event, nlohmann::json fields = nlohmann::json::object());
    static void warn(const std::string& event, nlohmann::json fields = nlohmann::json::object());
    static void error(const std::string& event, nlohmann::json fields = nlohmann::json::object());
    // The ISO-8601 UTC form of a time in milliseconds since 1970.
    static std::string isoTime(std::int64_t ms);
    static std::int64_t nowMs();

private:
    static void write(const char* level, const std::string& event, nlohmann::json fields);
};

}  // namespace server

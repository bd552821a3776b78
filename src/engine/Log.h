#pragma once
// The one log of the process: "[info] ", "[warn] " or "[error] " in front of
// each message, one message a line, to stderr and, once a file is set, to that
// file too. A bounded history of the lines stays in memory so that scripts
// and tests can ask what was logged. Safe to call from any thread: platform
// services log from their own threads.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
public:
    static void info(std::string_view message);
    static void warn(std::string_view message);
    static void error(std::string_view message);

    // Also writes every later line to `path` (truncated first). False, with an
    // error line on stderr, when the file cannot be opened. An empty path stops
    // writing to a file.
    static bool setFile(const std::filesystem::path& path);
    // Silent runs and tests turn stderr off; the file and the memory still fill.
    static void setStderr(bool enabled);

    // The history keeps the most recent distinct lines, at most this many: a
    // line logged again (a warning every frame) costs nothing more and keeps
    // its first place, so a long run's early lines stay while its repeats do
    // not pile up.
    static constexpr std::size_t kHistoryLines = 10000;

    // The lines in the history, oldest first, prefix included.
    static std::vector<std::string> lines();
    // Whether any line in the history contains `text`.
    static bool contains(std::string_view text);

    // Collects the lines logged while it lives (from any thread), for tests.
    class Capture {
    public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;

        std::vector<std::string> lines() const;
        bool contains(std::string_view text) const;

    private:
        friend class Log;
        std::vector<std::string> lines_;  // guarded by the log's lock
    };

private:
    static void write(std::string_view prefix, std::string_view message);
};

}  // namespace engine

#include "engine/Log.h"

#include <cstdio>
#include <deque>
#include <mutex>
#include <unordered_set>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    bool toStderr = true;
    // C's stdio, not a C++ stream: that would bring the library's locales up
    // with the first line, hundreds of functions the browser compiles on
    // their first call, at the game's start.
    std::FILE* file = nullptr;
    std::deque<std::string> history;                // oldest first
    std::unordered_set<std::string_view> inHistory;  // views into `history`
    std::vector<Log::Capture*> captures;

    void remember(std::string line) {
        if (inHistory.contains(line)) {
            return;
        }
        if (history.size() == Log::kHistoryLines) {
            inHistory.erase(history.front());
            history.pop_front();
        }
        history.push_back(std::move(line));
        inHistory.insert(history.back());
    }
};

// Never destroyed: threads and exit handlers may still log while statics go.
LogState& state() {
    static LogState* s = new LogState;
    return *s;
}

// One message stays one line, so a log reads line by line.
std::string formatLine(std::string_view prefix, std::string_view message) {
    std::string line(prefix);
    line.reserve(prefix.size() + message.size());
    for (char c : message) {
        if (c == '\n') {
            line += "\\n";
        } else {
            line += c;
        }
    }
    return line;
}

template <class Lines>
bool anyContains(const Lines& lines, std::string_view text) {
    for (const std::string& line : lines) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace

void Log::info(std::string_view message) { write("[info] ", message); }
void Log::warn(std::string_view message) { write("[warn] ", message); }
void Log::error(std::string_view message) { write("[error] ", message); }

void Log::write(std::string_view prefix, std::string_view message) {
    std::string line = formatLine(prefix, message);
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.toStderr) {
        std::string out = line + '\n';
        std::fwrite(out.data(), 1, out.size(), stderr);
    }
    if (s.file) {
        std::fwrite(line.data(), 1, line.size(), s.file);
        std::fputc('\n', s.file);
        std::fflush(s.file);  // the last lines before a crash are the ones that matter
    }
    for (Capture* capture : s.captures) {
        capture->lines_.push_back(line);
    }
    s.remember(std::move(line));
}

bool Log::setFile(const std::filesystem::path& path) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    if (path.empty()) {
        return true;
    }
    s.file = std::fopen(path.string().c_str(), "wb");
    if (!s.file) {
        std::string out = "[error] cannot open log file " + path.string() + '\n';
        std::fwrite(out.data(), 1, out.size(), stderr);
        return false;
    }
    return true;
}

void Log::setStderr(bool enabled) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.toStderr = enabled;
}

std::vector<std::string> Log::lines() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return {s.history.begin(), s.history.end()};
}

bool Log::contains(std::string_view text) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return anyContains(s.history, text);
}

Log::Capture::Capture() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.captures.push_back(this);
}

Log::Capture::~Capture() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    std::erase(s.captures, this);
}

std::vector<std::string> Log::Capture::lines() const {
    std::lock_guard lock(state().mutex);
    return lines_;
}

bool Log::Capture::contains(std::string_view text) const {
    std::lock_guard lock(state().mutex);
    return anyContains(lines_, text);
}

}  // namespace engine

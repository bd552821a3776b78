#include "engine/Preferences.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <iterator>
#include <string_view>
#include <vector>

#include "engine/Log.h"

namespace engine {
namespace {

std::filesystem::path withSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path result = file;
    result += suffix;
    return result;
}

// prefs.json.tmp-<pid>-<n>: a name of this process's own, so that two copies
// of the game never write into the same temporary file.
constexpr std::string_view kTempMark = ".tmp";

std::filesystem::path tempPath(const std::filesystem::path& file, long n) {
    return withSuffix(file, std::string(kTempMark) + "-" + std::to_string(::getpid()) + "-" + std::to_string(n));
}

// Whether a temporary file next to `file` was left by a write that will never
// finish: one without a process id (older builds), or one whose process is gone.
bool abandonedTemp(const std::filesystem::path& file, const std::filesystem::path& candidate) {
    const std::string prefix = file.filename().string() + std::string(kTempMark);
    const std::string name = candidate.filename().string();
    if (name.rfind(prefix, 0) != 0) {
        return false;
    }
    const std::string_view rest = std::string_view(name).substr(prefix.size());
    if (rest.empty()) {
        return true;
    }
    long pid = 0;
    if (rest.front() != '-' ||
        std::from_chars(rest.data() + 1, rest.data() + rest.size(), pid).ec != std::errc() || pid <= 0) {
        return false;  // not one of ours
    }
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

std::string systemError(std::string_view what, const std::filesystem::path& path) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

bool writeAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the rename itself durable; a failure here loses nothing already
// written, so it is not reported.
void syncDirectory(const std::filesystem::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool fitsInt(const nlohmann::json& value) {
    if (value.is_number_unsigned()) {
        return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    }
    if (value.is_number_integer()) {
        auto v = value.get<std::int64_t>();
        return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
    }
    return false;
}

}  // namespace

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) { load(); }

void Preferences::load() {
    std::error_code ec;
    const std::filesystem::path dir = file_.parent_path().empty() ? "." : file_.parent_path();
    std::vector<std::filesystem::path> abandoned;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (abandonedTemp(file_, entry.path())) {
            abandoned.push_back(entry.path());
        }
    }
    for (const auto& temp : abandoned) {
        // A write that never reached its rename: the file it meant to replace
        // is still the last complete one.
        std::filesystem::remove(temp, ec);
        Log::info("removed the unfinished preferences write " + temp.string());
    }
    if (!std::filesystem::exists(file_, ec)) {
        return;
    }

    std::ifstream in(file_, std::ios::binary);
    std::string text;
    if (in.is_open()) {
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (!in.is_open() || in.bad()) {
        keepAside("cannot be read");
        return;
    }
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        keepAside(std::string("does not parse (") + e.what() + ")");
        return;
    }
    if (!root.is_object()) {
        keepAside("is not a JSON object");
        return;
    }
    for (const auto& [key, value] : root.items()) {
        if (fitsInt(value)) {
            values_.emplace(key, value.get<int>());
        } else if (value.is_string()) {
            values_.emplace(key, value.get<std::string>());
        } else {
            values_.clear();
            keepAside("holds \"" + key + "\", which is neither an int nor a text");
            return;
        }
    }
}

void Preferences::keepAside(std::string_view reason) {
    std::error_code ec;
    std::filesystem::path aside;
    for (int n = 1;; ++n) {
        aside = withSuffix(file_, ".bad-" + std::to_string(n));
        if (!std::filesystem::exists(aside, ec)) {
            break;
        }
    }
    std::filesystem::rename(file_, aside, ec);
    if (ec) {
        Log::warn("preferences file " + file_.string() + " " + std::string(reason) +
                  " and could not be moved to " + aside.string() + " (" + ec.message() +
                  "); starting from defaults");
        return;
    }
    Log::warn("preferences file " + file_.string() + " " + std::string(reason) + "; kept it as " +
              aside.string() + " and starting from defaults");
}

int Preferences::getInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<int>(it->second)) {
        return defaultValue;
    }
    return std::get<int>(it->second);
}

std::string Preferences::getString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<std::string>(it->second)) {
        return std::string(defaultValue);
    }
    return std::get<std::string>(it->second);
}

void Preferences::setInt(std::string_view key, int value) { set(key, value); }

void Preferences::setString(std::string_view key, std::string_view value) {
    set(key, std::string(value));
}

void Preferences::set(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else if (it->second != value) {
        it->second = std::move(value);
    } else {
        return;
    }
    dirty_ = true;
}

bool Preferences::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Preferences::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        values_.erase(it);
        dirty_ = true;
    }
}

void Preferences::deleteAll() {
    if (!values_.empty()) {
        values_.clear();
        dirty_ = true;
    }
}

nlohmann::json Preferences::toJson() const {
    nlohmann::json result = nlohmann::json::object();
    for (const auto& entry : values_) {
        std::visit([&](const auto& v) { result[entry.first] = v; }, entry.second);
    }
    return result;
}

bool Preferences::flush() {
    if (!dirty_) {
        return true;
    }
    if (!file_.empty()) {
        if (std::optional<std::string> failure = write()) {
            // Retried at every flush; one line is enough until it works again.
            if (!flushFailed_) {
                Log::error("preferences not saved: " + *failure);
            }
            flushFailed_ = true;
            return false;
        }
    }
    flushFailed_ = false;
    dirty_ = false;
    return true;
}

bool Preferences::flushIfDue(double now) {
    if (!dirty_) {
        return true;
    }
    if (retryDelay_ > 0.0 && now < retryAt_) {
        return false;
    }
    if (flush()) {
        retryDelay_ = 0.0;
        return true;
    }
    retryDelay_ = std::min(std::max(retryDelay_ * 2.0, 1.0), kMaxRetryDelay);
    retryAt_ = now + retryDelay_;
    return false;
}

std::optional<std::string> Preferences::write() const {
    std::filesystem::path dir = file_.parent_path();
    std::error_code ec;
    if (!dir.empty()) {
        std::filesystem::create_directories(dir, ec);
    }
    // Texts that are not valid UTF-8 are stored with replacement characters
    // rather than failing the whole write.
    std::string text =
        toJson().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    static std::atomic<long> writes = 0;
    std::filesystem::path temp;
    int fd = -1;
    do {
        temp = tempPath(file_, ++writes);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    } while (fd < 0 && errno == EEXIST);
    if (fd < 0) {
        return systemError("cannot create", temp);
    }
    bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    std::string failure = written ? std::string() : systemError("cannot write", temp);
    if (::close(fd) != 0 && written) {
        written = false;
        failure = systemError("cannot write", temp);
    }
    if (written && std::rename(temp.c_str(), file_.c_str()) != 0) {
        written = false;
        failure = systemError("cannot rename over", file_);
    }
    if (!written) {
        std::filesystem::remove(temp, ec);
        return failure;
    }
    syncDirectory(dir);
    return std::nullopt;
}

}  // namespace engine

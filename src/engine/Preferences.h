#pragma once
// The persistent store of ints and texts by key. Values change in memory at
// once; flush() writes the file when something changed (the frame loop calls
// it at the end of a frame, the program at exit). Writes are atomic: a
// temporary file of this process's own (two copies of the game may share a
// data folder) is written and synced, then renamed over the old one, so a
// write cut short leaves the previous file whole.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Preferences {
public:
    // An in-memory store that never touches a file.
    Preferences() = default;
    // Loads `file` (usually DATA/prefs.json). A missing file is an empty store;
    // a file that cannot be read as one JSON object of ints and strings is
    // renamed aside (prefs.json.bad-1, -2, ...), a warning names both, and the
    // store starts empty. A file that is there but cannot be read at all (a
    // folder, a disk error) is left as it is: the store starts empty and
    // nothing is written over it in this run. A temporary file left by an
    // interrupted write of a process that is gone is removed.
    explicit Preferences(std::filesystem::path file);

    // A key holding the other type reads as the default, like a missing key.
    int getInt(std::string_view key, int defaultValue = 0) const;
    std::string getString(std::string_view key, std::string_view defaultValue = "") const;
    void setInt(std::string_view key, int value);
    void setString(std::string_view key, std::string_view value);

    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();

    // Whether the memory holds changes the file does not have yet.
    bool dirty() const { return dirty_; }
    // Writes the file if dirty (never one that could not be read). False when the write failed; the store stays
    // dirty so the next flush tries again, and the failure is logged once until
    // a write succeeds.
    bool flush();
    // The frame loop's flush, at `now` seconds of the engine's real time:
    // after a failed write the next try waits, a second at first, doubling up
    // to kMaxRetryDelay, so a full disk is not hammered every frame. False
    // when the write failed or waits.
    bool flushIfDue(double now);
    // Seconds from `now` until flushIfDue would try a failed write again;
    // infinity when no change waits for it.
    double secondsToRetry(double now) const;
    static constexpr double kMaxRetryDelay = 60.0;

    // Every key and value: ints as JSON integers, texts as JSON strings.
    nlohmann::json toJson() const;

    // The backing file; empty for an in-memory store.
    const std::filesystem::path& file() const { return file_; }

private:
    using Value = std::variant<int, std::string>;

    void load();
    std::optional<std::string> write() const;
    void keepAside(std::string_view reason);
    void set(std::string_view key, Value value);

    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
    bool flushFailed_ = false;
    bool keepOff_ = false;  // the file could not be read: it is not ours to replace
    double retryDelay_ = 0.0;
    double retryAt_ = 0.0;
};

}  // namespace engine

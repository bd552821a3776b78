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
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Preferences {
public:
    // An in-memory store that never touches a file.
    Preferences() = default;
    // Loads `file` (usually DATA/prefs.json) key by key: one odd value costs
    // that key alone, never the rest of the player's progress. A whole number
    // in any JSON form (200, 200.0, 2e2) is that int; any other value (true,
    // null, 2.5, 3000000000, an object a newer version added) is kept as it
    // is and written back unchanged until the game stores that key. A missing
    // file is an empty store. Only a file that is not a JSON object at all is
    // renamed aside (prefs.json.bad-1, -2, ...): a warning names both, the
    // store starts empty and keptAside() says where it went, for the player
    // to be told. A file that is there but cannot be read at all (a folder, a
    // disk error) is left as it is: the store starts empty and nothing is
    // written over it in this run. A temporary file left by an interrupted
    // write of a process that is gone is removed.
    explicit Preferences(std::filesystem::path file);

    // A key holding another kind of value than the one asked for reads as
    // the default, like a missing key, and the log says so once per key;
    // only the unmistakable forms are taken: an int asked for as text gives
    // its digits, a text of exactly an int's digits asked for as an int gives
    // that int ("levelPassed": "200" is level 200, not the start).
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
    // Why the last write failed; empty once one succeeds.
    const std::string& lastFailure() const { return lastFailure_; }
    // The frame loop's flush, at `now` seconds of the engine's real time:
    // after a failed write the next try waits, a second at first, doubling up
    // to kMaxRetryDelay, so a full disk is not hammered every frame. False
    // when the write failed or waits.
    bool flushIfDue(double now);
    // Seconds from `now` until flushIfDue would try a failed write again;
    // infinity when no change waits for it.
    double secondsToRetry(double now) const;
    static constexpr double kMaxRetryDelay = 60.0;

    // Every key and value: ints as JSON integers, texts as JSON strings, and
    // any other value the file held as it was.
    nlohmann::json toJson() const;

    // The backing file; empty for an in-memory store.
    const std::filesystem::path& file() const { return file_; }
    // Where a file that was not a JSON object was moved at load; none when
    // it was read (or missing).
    const std::optional<std::filesystem::path>& keptAside() const { return keptAside_; }

private:
    using Value = std::variant<int, std::string>;

    void load();
    std::optional<std::string> write() const;
    void keepAside(std::string_view reason);
    void set(std::string_view key, Value value);
    // Says once per key that it was read in another form or as its default.
    void tellOnce(std::string_view key, const std::string& what) const;

    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    // Values that are neither an int nor a text, as their JSON text: nobody
    // here reads them, yet they are the player's (or a newer version's).
    std::map<std::string, std::string, std::less<>> others_;
    mutable std::set<std::string, std::less<>> told_;
    std::optional<std::filesystem::path> keptAside_;
    bool dirty_ = false;
    bool flushFailed_ = false;
    std::string lastFailure_;
    bool keepOff_ = false;  // the file could not be read: it is not ours to replace
    double retryDelay_ = 0.0;
    double retryAt_ = 0.0;
};

}  // namespace engine

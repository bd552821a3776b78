/*
 * Loads a JSON object into two maps, serves typed reads from them and writes them back when
 * something changed. Ints and texts live in values_, all else as JSON text in others_, and a key
 * is in at most one of the two. Setters and deletes only touch memory and raise dirty_; flush()
 * turns that into a file write, and flushIfDue() wraps it with a growing delay after failures.
 * Loading leaves dirty_ false, so a store that is only read never rewrites its file.
 */
#include "engine/Preferences.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/AtomicFile.h"
#include "engine/FileReader.h"
#include "engine/Log.h"

namespace engine {
namespace {

// A whole number within an int, in whichever form JSON wrote it: 200,
// 200.0 and 2e2 are all level 200.
std::optional<int> wholeInt(const nlohmann::json& value) {
    // Tested before the signed case because is_number_integer() is true for unsigned values too,
    // and a huge one would not fit the int64 read there. 3000000000 exceeds 2147483647 and gives
    // none.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(v);
    }
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
        return static_cast<int>(v);
    }
    if (value.is_number_float()) {
        const double v = value.get<double>();
        // The range is checked before the cast, which is undefined for a double outside int's
        // range. 2.5 fails the trunc test; 200.0 passes as 200.
        if (!std::isfinite(v) || v != std::trunc(v) || v < std::numeric_limits<int>::min() ||
            v > std::numeric_limits<int>::max()) {
            return std::nullopt;
        }
        return static_cast<int>(v);
    }
    return std::nullopt;
}

// A text that is exactly an int's digits ("200", "-3"; not " 200", "2e2").
std::optional<int> intDigits(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    // from_chars skips no spaces and stops at the first character that is no digit, so "12a"
    // leaves at short of end. Digits beyond an int's range set error instead.
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || at != end) return std::nullopt;
    return value;
}

// A stored value as the log shows it: short, whatever it holds.
std::string shown(const std::string& json) {
    constexpr std::size_t kShown = 40;
    return json.size() <= kShown ? json : json.substr(0, kShown) + "...";
}

}  // namespace

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) { load(); }

void Preferences::load() {
    // Writes that never reached their rename: the file they meant to replace
    // is still the last complete one.
    const AtomicFile::Cleanup cleanup = AtomicFile::removeAbandoned(file_);
    for (const std::filesystem::path& temp : cleanup.removed) {
        Log::info("removed the unfinished preferences write " + temp.string());
    }
    for (const std::string& message : cleanup.messages) Log::warn(message);
    FileReader::Result read = FileReader::read(file_);
    // keepOff_ stays false here, so the first flush with a change creates the file.
    if (read.missing) {
        return;
    }
    if (!read.text) {
        // Not damaged, just out of reach (a folder, a disk error): what is
        // there may be whole, so it is neither moved nor written over.
        keepOff_ = true;
        Log::warn("preferences file " + file_.string() + " cannot be read (" + read.error +
                  "); playing from defaults and saving nothing over it in this run");
        return;
    }
    const std::string& text = *read.text;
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
    // Sorts each entry by what it can be read as: 200.0 becomes the int 200, "abc" a text, and
    // true or 2.5 goes to others_ as compact JSON that toJson() parses again.
    for (const auto& [key, value] : root.items()) {
        if (const std::optional<int> number = wholeInt(value)) {
            values_.emplace(key, *number);
        } else if (value.is_string()) {
            values_.emplace(key, value.get<std::string>());
        } else {
            others_.emplace(key, value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        }
    }
}

void Preferences::keepAside(std::string_view reason) {
    const auto moved = AtomicFile::moveAside(file_);
    // moveAside() yields either the new path or a failure text; keptAside_ is set only for the
    // path.
    if (const auto* failure = std::get_if<std::string>(&moved)) {
        Log::warn("preferences file " + file_.string() + " " + std::string(reason) + " and " + *failure +
                  "; starting from defaults");
        return;
    }
    keptAside_ = std::get<std::filesystem::path>(moved);
    Log::warn("preferences file " + file_.string() + " " + std::string(reason) + "; kept it as " +
              keptAside_->string() + " and starting from defaults");
}

void Preferences::tellOnce(std::string_view key, const std::string& what) const {
    // The insert fails for a key already told, which silences repeats. told_ is mutable so that
    // the const getters can record this; set() removes the key, so a newly stored value may be
    // reported again.
    if (!told_.emplace(key).second) return;
    Log::warn("preferences: \"" + std::string(key) + "\" " + what);
}

int Preferences::getInt(std::string_view key, int defaultValue) const {
    if (auto it = values_.find(key); it != values_.end()) {
        if (const int* number = std::get_if<int>(&it->second)) return *number;
        const std::string& text = std::get<std::string>(it->second);
        if (const std::optional<int> number = intDigits(text)) {
            // Only the reading is converted: the entry stays a text and is written back as one
            // until setInt() replaces it.
            tellOnce(key, "holds its number as the text \"" + text + "\"; reading it as " + std::to_string(*number));
            return *number;
        }
        tellOnce(key, "holds the text \"" + shown(text) + "\" where a whole number belongs; reading it as " +
                          std::to_string(defaultValue));
        return defaultValue;
    }
    if (auto it = others_.find(key); it != others_.end()) {
        tellOnce(key, "holds " + shown(it->second) + ", not a whole number an int can hold; reading it as " +
                          std::to_string(defaultValue) + " and keeping it until it is stored again");
    }
    return defaultValue;
}

std::string Preferences::getString(std::string_view key, std::string_view defaultValue) const {
    if (auto it = values_.find(key); it != values_.end()) {
        if (const std::string* text = std::get_if<std::string>(&it->second)) return *text;
        // The reverse of getInt()'s conversion: a stored 200 reads as "200", and the entry stays
        // an int.
        const std::string digits = std::to_string(std::get<int>(it->second));
        tellOnce(key, "holds the number " + digits + " where a text belongs; reading it as \"" + digits + "\"");
        return digits;
    }
    if (auto it = others_.find(key); it != others_.end()) {
        // A whole number too large for an int is still the digits a text
        // key such as a clock's seconds would hold.
        const nlohmann::json value = nlohmann::json::parse(it->second, nullptr, false);
        // 3000000000 sits in others_ and reads as its digits, while 2.5 or true falls through to
        // the default.
        if (value.is_number_integer()) {
            const std::string digits = value.dump();
            tellOnce(key, "holds the number " + digits + " where a text belongs; reading it as \"" + digits + "\"");
            return digits;
        }
        tellOnce(key, "holds " + shown(it->second) + ", not a text; reading it as \"" + std::string(defaultValue) +
                          "\" and keeping it until it is stored again");
    }
    return std::string(defaultValue);
}

void Preferences::setInt(std::string_view key, int value) { set(key, value); }

void Preferences::setString(std::string_view key, std::string_view value) {
    set(key, std::string(value));
}

void Preferences::set(std::string_view key, Value value) {
    // Taking the key out of others_ keeps it in one map only, so toJson() never meets two values
    // for it.
    if (auto other = others_.find(key); other != others_.end()) {
        others_.erase(other);
        dirty_ = true;
    }
    told_.erase(std::string(key));
    auto it = values_.find(key);
    // Storing an equal value returns before dirty_ is raised, so a game that sets the same number
    // every frame causes no writes. The kind counts as well: the text "5" differs from the int 5
    // and replaces it.
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else if (it->second != value) {
        it->second = std::move(value);
    } else {
        return;
    }
    dirty_ = true;
}

bool Preferences::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end() || others_.find(key) != others_.end();
}

void Preferences::deleteKey(std::string_view key) {
    // Deleting an absent key changes nothing and leaves dirty_ as it was.
    if (auto it = values_.find(key); it != values_.end()) {
        values_.erase(it);
        dirty_ = true;
    }
    if (auto it = others_.find(key); it != others_.end()) {
        others_.erase(it);
        dirty_ = true;
    }
}

void Preferences::deleteAll() {
    if (!values_.empty() || !others_.empty()) {
        values_.clear();
        others_.clear();
        dirty_ = true;
    }
}

nlohmann::json Preferences::toJson() const {
    nlohmann::json result = nlohmann::json::object();
    for (const auto& entry : values_) {
        // The visitor assigns whichever alternative is held, so an int becomes a JSON integer and
        // a text a JSON string.
        std::visit([&](const auto& v) { result[entry.first] = v; }, entry.second);
    }
    for (const auto& [key, json] : others_) result[key] = nlohmann::json::parse(json, nullptr, false);
    return result;
}

bool Preferences::flush() {
    if (!dirty_) {
        return true;
    }
    // An in-memory store, or one with keepOff_ set, skips the write but still clears dirty_ and
    // reports success, so no retry is scheduled for it.
    if (!file_.empty() && !keepOff_) {
        // write() returns a text only on failure. dirty_ then stays true, which is what makes the
        // next flush try again.
        if (std::optional<std::string> failure = write()) {
            // Retried at every flush; one line is enough until it works again.
            if (!flushFailed_) {
                Log::error("preferences not saved: " + *failure);
            }
            flushFailed_ = true;
            lastFailure_ = *failure;
            return false;
        }
    }
    flushFailed_ = false;
    lastFailure_.clear();
    dirty_ = false;
    return true;
}

bool Preferences::flushIfDue(double now) {
    if (!dirty_) {
        return true;
    }
    // retryDelay_ above zero means the last try from here failed; until retryAt_ the call returns
    // without touching the disk.
    if (retryDelay_ > 0.0 && now < retryAt_) {
        return false;
    }
    if (flush()) {
        retryDelay_ = 0.0;
        return true;
    }
    // From 0 the delay becomes 1, then 2, 4, 8, 16 and 32; the next doubling, 64, is capped at 60.
    // The inner max supplies the first second, since doubling 0 stays 0.
    retryDelay_ = std::min(std::max(retryDelay_ * 2.0, 1.0), kMaxRetryDelay);
    retryAt_ = now + retryDelay_;
    return false;
}

double Preferences::secondsToRetry(double now) const {
    if (!dirty_) return std::numeric_limits<double>::infinity();
    // With retryAt_ at 12 and now at 10.5 this gives 1.5. An overdue retry gives 0 rather than a
    // negative wait, as does a change that has not failed yet.
    return retryDelay_ > 0.0 ? std::max(retryAt_ - now, 0.0) : 0.0;
}

// Changes no member itself: flush() alone decides what the outcome means for dirty_ and
// lastFailure_.
std::optional<std::string> Preferences::write() const {
    // Texts that are not valid UTF-8 are stored with replacement characters
    // rather than failing the whole write.
    return AtomicFile::write(file_, toJson().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
}

}  // namespace engine

#include "engine/Preferences.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/AtomicFile.h"
#include "engine/FileReader.h"
#include "engine/Log.h"

namespace engine {
namespace {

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
    // Writes that never reached their rename: the file they meant to replace
    // is still the last complete one.
    const AtomicFile::Cleanup cleanup = AtomicFile::removeAbandoned(file_);
    for (const std::filesystem::path& temp : cleanup.removed) {
        Log::info("removed the unfinished preferences write " + temp.string());
    }
    for (const std::string& message : cleanup.messages) Log::warn(message);
    FileReader::Result read = FileReader::read(file_);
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
    const auto moved = AtomicFile::moveAside(file_);
    if (const auto* failure = std::get_if<std::string>(&moved)) {
        Log::warn("preferences file " + file_.string() + " " + std::string(reason) + " and " + *failure +
                  "; starting from defaults");
        return;
    }
    Log::warn("preferences file " + file_.string() + " " + std::string(reason) + "; kept it as " +
              std::get<std::filesystem::path>(moved).string() + " and starting from defaults");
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
    if (!file_.empty() && !keepOff_) {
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

double Preferences::secondsToRetry(double now) const {
    if (!dirty_) return std::numeric_limits<double>::infinity();
    return retryDelay_ > 0.0 ? std::max(retryAt_ - now, 0.0) : 0.0;
}

std::optional<std::string> Preferences::write() const {
    // Texts that are not valid UTF-8 are stored with replacement characters
    // rather than failing the whole write.
    return AtomicFile::write(file_, toJson().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
}

}  // namespace engine

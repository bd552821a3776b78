/*
 * Holds the settings in one map of typed values. Loading fixes the type of each key from its JSON
 * form, assign() reads new text as that type, and the getters ask for it back through find(),
 * which logs a missing key or wrong type. Load first: assign() changes keys that exist and adds
 * none.
 */
#include "platform/Settings.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/FileReader.h"
#include "engine/Log.h"
#include "rules/NumberReader.h"

namespace platform {
namespace {

// The case numbers follow the order of the alternatives in Settings::Value; reordering those means
// reordering these.
const char* typeName(const std::variant<std::string, int, double, bool>& v) {
    switch (v.index()) {
        case 0: return "a text";
        case 1: return "a whole number";
        case 2: return "a number";
        default: return "true or false";
    }
}

// Writes `out` only when the text was read as a T; otherwise it keeps its value.
template <typename T>
bool parseNumber(std::string_view text, T& out) {
    const auto value = rules::readNumber<T>(text);
    if (value) out = *value;
    return value.has_value();
}

}  // namespace

std::optional<std::string> Settings::loadFile(const std::filesystem::path& file) {
    const engine::FileReader::Result read = engine::FileReader::read(file);
    if (!read.text) return "cannot read the settings file " + file.string() + " (" + read.error + ")";
    return loadText(*read.text, file.string());
}

// The new values gather in a map of their own and replace values_ only after the last one was
// accepted, so one bad entry leaves the earlier settings whole. An empty object is accepted and
// clears them all.
std::optional<std::string> Settings::loadText(std::string_view text, std::string_view origin) {
    // With false as the last argument a syntax error throws nothing but gives a discarded value,
    // tested next.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        return std::string(origin) + ": not a JSON object of settings";
    }
    std::map<std::string, Value, std::less<>> values;
    for (const auto& [key, value] : json.items()) {
        if (value.is_string()) {
            values[key] = value.get<std::string>();
        } else if (value.is_boolean()) {
            values[key] = value.get<bool>();
        } else if (value.is_number_integer() && value.get<long long>() >= std::numeric_limits<int>::min() &&
                   value.get<long long>() <= std::numeric_limits<int>::max()) {
            values[key] = value.get<int>();
        } else if (value.is_number_float()) {
            // The way a number is written decides its type: 2.0 lands here as a double and
            // getInt() will refuse it, while 2 is kept as an int, which getFloat() takes too.
            values[key] = value.get<double>();
        } else {
            return std::string(origin) + ": the setting \"" + key +
                   "\" must be a text, a whole number (int range), a number or true/false";
        }
    }
    values_ = std::move(values);
    return std::nullopt;
}

std::optional<std::string> Settings::assign(std::string_view assignment) {
    // The first "=" splits, so the value may hold more of them: "a=b=c" gives the key "a" the text
    // "b=c".
    const auto equals = assignment.find('=');
    if (equals == std::string_view::npos || equals == 0) {
        return "--set wants key=value, not \"" + std::string(assignment) + "\"";
    }
    const std::string_view key = assignment.substr(0, equals);
    const std::string_view text = assignment.substr(equals + 1);
    const auto it = values_.find(key);
    if (it == values_.end()) return "--set: there is no setting \"" + std::string(key) + "\"";

    // The copy brings the type along and takes the parsed text; the setting itself is replaced
    // only once that worked. A text setting takes anything, so "5" stays the text "5" there.
    Value parsed = it->second;
    bool ok = true;
    if (auto* s = std::get_if<std::string>(&parsed)) {
        *s = text;
    } else if (auto* i = std::get_if<int>(&parsed)) {
        ok = parseNumber(text, *i);
    } else if (auto* d = std::get_if<double>(&parsed)) {
        ok = parseNumber(text, *d);
    } else if (auto* b = std::get_if<bool>(&parsed)) {
        // Exactly these two words count; "1" or "True" is refused, and the false then put in the
        // copy is dropped with it.
        ok = text == "true" || text == "false";
        *b = text == "true";
    }
    if (!ok) {
        return "--set: the setting \"" + std::string(key) + "\" is " + typeName(it->second) + ", not \"" +
               std::string(text) + "\"";
    }
    it->second = std::move(parsed);
    return std::nullopt;
}

// Gives a pointer into values_, good until the settings are loaded or assigned again, or null
// after logging why. `wanted` is only the wording for that log line, while T decides the match.
template <typename T>
const T* Settings::find(std::string_view key, std::string_view wanted) const {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        engine::Log::error("the setting \"" + std::string(key) + "\" does not exist");
        return nullptr;
    }
    const T* value = std::get_if<T>(&it->second);
    if (!value) {
        engine::Log::error("the setting \"" + std::string(key) + "\" is " + typeName(it->second) + ", not " +
                           std::string(wanted));
    }
    return value;
}

std::string Settings::getString(std::string_view key) const {
    const auto* v = find<std::string>(key, "a text");
    return v ? *v : std::string();
}

int Settings::getInt(std::string_view key) const {
    const auto* v = find<int>(key, "a whole number");
    return v ? *v : 0;
}

double Settings::getFloat(std::string_view key) const {
    // A whole number is a fine number too: "2" in the file must not break a
    // setting the game reads as 2.0.
    const auto it = values_.find(key);
    // A missing key is not reported here; it falls through to find(), which logs it.
    if (it != values_.end()) {
        if (const int* i = std::get_if<int>(&it->second)) return *i;
    }
    const auto* v = find<double>(key, "a number");
    return v ? *v : 0.0;
}

bool Settings::getBool(std::string_view key) const {
    const auto* v = find<bool>(key, "true or false");
    return v ? *v : false;
}

nlohmann::json Settings::toJson() const {
    // Starts as an object so that having no settings gives {} and not null, which loadText() would
    // refuse.
    nlohmann::json out = nlohmann::json::object();
    for (const auto& entry : values_) {
        std::visit([&](const auto& v) { out[entry.first] = v; }, entry.second);
    }
    return out;
}

}  // namespace platform

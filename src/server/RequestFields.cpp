/*
 * Parses the body once, in the constructor, and keeps the object; the getters then look fields up
 * in it and check type and range as they are asked. Repeated and unknown names are refused before
 * a getter can run, while a missing field shows up only when its getter is called. The refusals
 * written here go through malformed(), so they share one status and code.
 */
#include "server/RequestFields.h"

#include <algorithm>

#include "server/ApiError.h"

namespace server {
namespace {

[[noreturn]] void malformed(const std::string& message) { throw ApiError(400, "malformed", message); }

bool isInteger(const nlohmann::json& v) { return v.is_number_integer() || v.is_number_unsigned(); }

// The unsigned test comes first because a number above the signed range would wrap in the
// conversion below: 18446744073709551615 would read as -1 and could pass a range that allows it.
// `most` must not be negative, or its cast would let such numbers by.
std::int64_t ranged(const nlohmann::json& v, const std::string& what, std::int64_t least, std::int64_t most) {
    if (!isInteger(v)) malformed(what + " must be a whole number");
    if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(most)) {
        malformed(what + " must be " + std::to_string(least) + " to " + std::to_string(most));
    }
    const std::int64_t n = v.get<std::int64_t>();
    if (n < least || n > most) malformed(what + " must be " + std::to_string(least) + " to " + std::to_string(most));
    return n;
}

}  // namespace

RequestFields::RequestFields(const std::string& body, std::initializer_list<std::string_view> allowed) {
    // A field given twice would leave which one counts to the parser.
    std::vector<std::string> keys;
    std::string twice;
    // Depth 1 means the outer object's own names, so nested objects are not watched. The first
    // repeat is only noted here and refused after the parse, which lets a syntax error later in
    // the body be reported first.
    const auto watch = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        if (depth == 1 && event == nlohmann::json::parse_event_t::key && twice.empty()) {
            const std::string& key = parsed.get_ref<const std::string&>();
            if (std::find(keys.begin(), keys.end(), key) != keys.end()) twice = key;
            keys.push_back(key);
        }
        return true;
    };
    try {
        object_ = nlohmann::json::parse(body, watch);
    } catch (const nlohmann::json::parse_error& e) {
        // The byte where it broke, not the parser's own words.
        malformed("the body is not JSON (it breaks at byte " + std::to_string(e.byte) + ")");
    }
    if (!twice.empty()) malformed("field " + nlohmann::json(twice).dump() + " is given twice");
    if (!object_.is_object()) malformed("the body must be a JSON object");
    for (const auto& [key, value] : object_.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
            // dump() quotes and escapes the client's name, so a quote or line break in it cannot
            // garble the message.
            malformed("unknown field " + nlohmann::json(key).dump());
        }
    }
}

const nlohmann::json& RequestFields::field(const char* name) const {
    const auto it = object_.find(name);
    if (it == object_.end()) malformed(std::string("field \"") + name + "\" is missing");
    return *it;
}

std::int64_t RequestFields::integer(const char* name, std::int64_t least, std::int64_t most) const {
    return ranged(field(name), std::string("field \"") + name + "\"", least, most);
}

std::string RequestFields::text(const char* name, std::size_t maxBytes) const {
    const nlohmann::json& v = field(name);
    if (!v.is_string()) malformed(std::string("field \"") + name + "\" must be a string");
    const std::string& s = v.get_ref<const std::string&>();
    // The limit counts bytes of UTF-8, not letters: "é" takes two.
    if (s.size() > maxBytes) malformed(std::string("field \"") + name + "\" is too long");
    return s;
}

std::vector<std::int64_t> RequestFields::integers(const char* name, std::size_t maxCount, std::int64_t least,
                                                  std::int64_t most) const {
    const nlohmann::json& v = field(name);
    const std::string what = std::string("field \"") + name + "\"";
    if (!v.is_array()) malformed(what + " must be an array of whole numbers");
    if (v.empty()) malformed(what + " must not be empty");
    if (v.size() > maxCount) malformed(what + " holds more than " + std::to_string(maxCount) + " entries");
    std::vector<std::int64_t> out;
    out.reserve(v.size());
    // Entries are counted from 1 in messages, so a bad v[0] is reported as "entry 1".
    for (std::size_t i = 0; i < v.size(); ++i) out.push_back(ranged(v[i], what + " entry " + std::to_string(i + 1), least, most));
    return out;
}

}  // namespace server

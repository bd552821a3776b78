/*
 * Checks the shape of an identifier by its length and ASCII characters alone, so a pass does not
 * mean that the service knows it. Both ad checks go through one helper and differ only in the
 * separator they give it.
 */
#include "platform/IdentifierForms.h"

#include <algorithm>

namespace platform {
namespace {

// True for an empty string too, so callers must check the length themselves.
bool digits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool adId(std::string_view id, char separator) {
    const std::string_view prefix = IdentifierForms::kAdPublisherPrefix;
    // The length test keeps the fixed offsets below in range: 11 + 16 + 1 + 10 = 38, which puts
    // the separator at rest[16].
    if (id.size() != prefix.size() + 16 + 1 + 10 || !id.starts_with(prefix)) return false;
    const std::string_view rest = id.substr(prefix.size());
    return digits(rest.substr(0, 16)) && rest[16] == separator && digits(rest.substr(17));
}

bool letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

bool IdentifierForms::isAdAppId(std::string_view id) { return adId(id, '~'); }

bool IdentifierForms::isAdUnitId(std::string_view id) { return adId(id, '/'); }

bool IdentifierForms::isVideoAdGameId(std::string_view id) { return id.size() == 7 && digits(id); }

bool IdentifierForms::isLeaderboardId(std::string_view id) {
    if (id.size() != 18) return false;
    int digitCount = 0;
    int underscores = 0;
    for (char c : id) {
        if (c >= '0' && c <= '9') {
            ++digitCount;
        } else if (c == '_') {
            ++underscores;
        } else if (!letter(c)) {
            return false;
        }
    }
    return digitCount == 1 && underscores == 1;
}

}  // namespace platform

#pragma once
// The forms of the outside services' identifiers. A malformed one still goes
// to the service (which refuses what it cannot use); the game warns at start
// so that a wrong setting is found before a player misses an ad.
#include <string_view>

namespace platform {

class IdentifierForms {
public:
    // The ad network's fixed publisher prefix, 11 characters.
    static constexpr std::string_view kAdPublisherPrefix = "demo-adpub-";

    // prefix, 16 digits, '~', 10 digits: 38 characters.
    static bool isAdAppId(std::string_view id);
    // prefix, 16 digits, '/', 10 digits: 38 characters.
    static bool isAdUnitId(std::string_view id);
    // 7 digits.
    static bool isVideoAdGameId(std::string_view id);
    // 18 characters: letters, exactly one digit and exactly one underscore.
    static bool isLeaderboardId(std::string_view id);
};

}  // namespace platform

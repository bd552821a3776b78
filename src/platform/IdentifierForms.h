#pragma once
// The forms of the outside services' identifiers. A malformed one still goes
// to the service (which refuses what it cannot use); the game warns at start
// so that a wrong setting is found before a player misses an ad.
#include <string_view>

namespace platform {

class IdentifierForms {
public:
    // The ad network's fixed publisher prefix, 11 characters; the 16 digits
    // after it are the publisher's number.
    static constexpr std::string_view kAdPublisherPrefix = "ca-app-pub-";

    // An app: prefix, 16 digits, '~', 10 digits (38 characters), as in
    // ca-app-pub-3940256099942544~3347511713.
    static bool isAdAppId(std::string_view id);
    // An ad unit: prefix, 16 digits, '/', 10 digits (38 characters), as in
    // ca-app-pub-3940256099942544/6300978111.
    static bool isAdUnitId(std::string_view id);
    // 7 digits.
    static bool isVideoAdGameId(std::string_view id);
    // 18 characters: letters, exactly one digit and exactly one underscore.
    static bool isLeaderboardId(std::string_view id);
};

}  // namespace platform

#pragma once
// A player's display name: trimmed, 1 to 20 code points, every one of them
// visible. Control characters, invisible ones (zero-width spaces and joiners,
// direction marks and overrides, fillers, tags) and spaces other than the
// plain one are refused, so no name can hide, reorder or imitate another.
#include <optional>
#include <string>

namespace server {

class DisplayName {
public:
    static constexpr int kMaxLength = 20;

    // The name to keep, or none with `why` saying what is wrong with it.
    static std::optional<std::string> check(const std::string& text, std::string& why);
};

}  // namespace server

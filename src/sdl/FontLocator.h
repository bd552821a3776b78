#pragma once
// Finds the UI font file through fontconfig, so the game uses whatever copy of
// DejaVu Sans the system has instead of a path baked into the build.
#include <filesystem>
#include <optional>
#include <string>

namespace sdl {

class FontLocator {
public:
    static constexpr const char* kUiFamily = "DejaVu Sans";

    // The best match fontconfig has for `family`; nullopt, with an error line
    // in the log, when it has none at all.
    static std::optional<std::filesystem::path> find(const std::string& family = kUiFamily);
};

}  // namespace sdl

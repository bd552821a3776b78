#pragma once
// Finds the UI font file. On the desktop that is the system's copy of DejaVu
// Sans, through fontconfig, instead of a path baked into the build; the
// assets carry a copy of their own (with its licence), which a system
// without that font, and the browser, which has no fontconfig, use instead.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/Resources.h"

namespace sdl {

class FontLocator {
public:
    static constexpr const char* kUiFamily = "DejaVu Sans";
    // Resource path of the assets' copy.
    static constexpr const char* kAssetsFont = "fonts/DejaVuSans";

    // The system's font where there is fontconfig, else the assets' copy;
    // nullopt, with an error line in the log, when there is neither.
    static std::optional<std::filesystem::path> find(const engine::Resources& resources);
    // fontconfig's best match for `family`; nullopt where the build has no
    // fontconfig or it has no font at all.
    static std::optional<std::filesystem::path> systemFont(const std::string& family = kUiFamily);
};

}  // namespace sdl

/*
 * Looks for a font file in two steps, the system first and the resources only when that yields
 * nothing. systemFont() has two bodies chosen at build time; the one without fontconfig returns
 * nullopt, so find() works unchanged in both builds.
 */
#include "sdl/FontLocator.h"

#ifdef ONESTROKE_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include "engine/Log.h"

namespace sdl {

std::optional<std::filesystem::path> FontLocator::find(const engine::Resources& resources) {
    if (auto system = systemFont()) return system;
    if (auto bundled = resources.fontFile(kAssetsFont)) return bundled;
    engine::Log::error(std::string("no font found for \"") + kUiFamily + "\" (install fonts-dejavu-core)");
    return std::nullopt;
}

#ifdef ONESTROKE_HAVE_FONTCONFIG
std::optional<std::filesystem::path> FontLocator::systemFont(const std::string& family) {
    // A configuration of our own, released when done: fontconfig's implicit
    // default one would live until the process ends.
    FcConfig* config = FcInitLoadConfigAndFonts();
    std::optional<std::filesystem::path> result;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    // Both substitutions have to be applied to the pattern before FcFontMatch, which expects them
    // done.
    if (config && pattern && FcConfigSubstitute(config, pattern, FcMatchPattern)) {
        FcDefaultSubstitute(pattern);
        FcResult outcome = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(config, pattern, &outcome)) {
            // This string belongs to the match, so it is copied into the path before the match is
            // destroyed.
            FcChar8* file = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
                result = std::filesystem::path(reinterpret_cast<const char*>(file));
            }
            FcPatternDestroy(match);
        }
    }
    // Reached on success and failure alike; either pointer may be null if its creation failed.
    if (pattern) FcPatternDestroy(pattern);
    if (config) FcConfigDestroy(config);
    return result;
}
#else
std::optional<std::filesystem::path> FontLocator::systemFont(const std::string&) { return std::nullopt; }
#endif

}  // namespace sdl

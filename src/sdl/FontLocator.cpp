#include "sdl/FontLocator.h"

#include <fontconfig/fontconfig.h>

#include "engine/Log.h"

namespace sdl {

std::optional<std::filesystem::path> FontLocator::find(const std::string& family) {
    // A configuration of our own, released when done: fontconfig's implicit
    // default one would live until the process ends.
    FcConfig* config = FcInitLoadConfigAndFonts();
    std::optional<std::filesystem::path> result;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (config && pattern && FcConfigSubstitute(config, pattern, FcMatchPattern)) {
        FcDefaultSubstitute(pattern);
        FcResult outcome = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(config, pattern, &outcome)) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
                result = std::filesystem::path(reinterpret_cast<const char*>(file));
            }
            FcPatternDestroy(match);
        }
    }
    if (pattern) FcPatternDestroy(pattern);
    if (config) FcConfigDestroy(config);
    if (!result) engine::Log::error("no font found for \"" + family + "\" (install fonts-dejavu-core)");
    return result;
}

}  // namespace sdl

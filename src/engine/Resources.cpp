/*
 * Maps resource paths to files below the assets folder. The public lookups pass their extensions
 * to locate, which checks the path before it probes the disk; loadText then reads the file found.
 * Failures go through reportOnce, whose set of keys all lookups share.
 */
#include "engine/Resources.h"

#include "engine/FileReader.h"
#include "engine/Log.h"

namespace engine {
namespace {

// Resource paths come from scenes, settings and scripts; none of them may
// reach outside the assets folder.
bool staysInside(std::string_view path) {
    // Backslashes are refused on every platform because Windows takes them as separators, and a
    // NUL would cut the name short in C file calls.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos) {
        return false;
    }
    std::filesystem::path p{std::string(path)};
    if (p.is_absolute() || p.has_root_name()) {
        return false;
    }
    // Compares whole components: "a..b" passes, while "a/../b" is refused even though it would
    // resolve inside the folder.
    for (const auto& part : p) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

}  // namespace

Resources::Resources(std::filesystem::path assetsDir) : assetsDir_(std::move(assetsDir)) {}

std::optional<std::string> Resources::loadText(std::string_view path) const {
    std::optional<std::filesystem::path> file = locate(path, {".txt"});
    if (!file) {
        return std::nullopt;
    }
    FileReader::Result read = FileReader::read(*file);
    if (!read.text) {
        // The key equals the one locate builds for a missing .txt, so one file gets one warning
        // for either failure.
        reportOnce(file->string(), "cannot read resource \"" + std::string(path) + "\" from " +
                                       file->string() + " (" + read.error + ")");
    }
    return std::move(read.text);
}

std::optional<std::filesystem::path> Resources::audioFile(std::string_view path) const {
    return locate(path, {".wav", ".ogg"});
}

std::optional<std::filesystem::path> Resources::imageFile(std::string_view path) const {
    return locate(path, {".png"});
}

std::optional<std::filesystem::path> Resources::fontFile(std::string_view path) const {
    return locate(path, {".ttf"});
}

std::optional<std::filesystem::path> Resources::locate(std::string_view path,
                                                       std::initializer_list<std::string_view> extensions) const {
    if (!staysInside(path)) {
        reportOnce(std::string(path), "refused resource path \"" + std::string(path) +
                                          "\": it must be relative, inside the assets folder");
        return std::nullopt;
    }
    std::string tried;
    for (std::string_view extension : extensions) {
        std::filesystem::path file = assetsDir_ / (std::string(path) + std::string(extension));
        std::error_code ec;
        // With an error_code the query does not throw; a failure counts as no file and the next
        // extension is tried. The order of the list decides, so .wav wins over .ogg.
        if (std::filesystem::is_regular_file(file, ec)) return file;
        tried += (tried.empty() ? "" : " or ") + file.string();
    }
    reportOnce(tried, "missing resource \"" + std::string(path) + "\": no file " + tried);
    return std::nullopt;
}

void Resources::reportOnce(const std::string& key, const std::string& message) const {
    if (reported_.insert(key).second) {
        Log::warn(message);
    }
}

}  // namespace engine

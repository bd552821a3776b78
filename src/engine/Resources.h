#pragma once
// Text, audio, image and font resources by resource path: "datas/datas" is
// ASSETS/datas/datas.txt, "sound/click" ASSETS/sound/click.wav (or .ogg, the
// smaller form a download packs). A missing
// resource, or a path that would leave the assets folder ("..", absolute),
// is logged once per path and gives nullopt; the caller carries on without it.
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace engine {

class Resources {
public:
    explicit Resources(std::filesystem::path assetsDir);

    // The whole file, bytes as they are (no line-ending translation).
    std::optional<std::string> loadText(std::string_view path) const;
    // Paths of existing files, for backends that load them their own way.
    std::optional<std::filesystem::path> audioFile(std::string_view path) const;
    std::optional<std::filesystem::path> imageFile(std::string_view path) const;
    std::optional<std::filesystem::path> fontFile(std::string_view path) const;

    const std::filesystem::path& assetsDir() const { return assetsDir_; }

private:
    // The first of the extensions a file exists for.
    std::optional<std::filesystem::path> locate(std::string_view path,
                                                std::initializer_list<std::string_view> extensions) const;
    void reportOnce(const std::string& key, const std::string& message) const;

    std::filesystem::path assetsDir_;
    // Resource lookups happen on the main thread only.
    mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace engine

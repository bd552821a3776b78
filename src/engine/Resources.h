#pragma once
// Text, audio and image resources by resource path: "datas/datas" is
// ASSETS/datas/datas.txt, "sound/click" ASSETS/sound/click.wav. A missing
// resource, or a path that would leave the assets folder ("..", absolute),
// is logged once per path and gives nullopt; the caller carries on without it.
#include <filesystem>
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

    const std::filesystem::path& assetsDir() const { return assetsDir_; }

private:
    std::optional<std::filesystem::path> locate(std::string_view path, std::string_view extension) const;
    void reportOnce(const std::string& key, const std::string& message) const;

    std::filesystem::path assetsDir_;
    // Resource lookups happen on the main thread only.
    mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace engine

#pragma once
// The build's settings: identifiers, links, component values set in scenes,
// the running platform. They come from assets/settings.json, one JSON object
// of texts, whole numbers, numbers and true/false; `--set key=value` changes
// one for a run. A key the file does not have, or a value of the wrong type,
// is refused with a message that says which and why.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json_fwd.hpp>

namespace platform {

class Settings {
public:
    Settings() = default;

    // Replaces every value with those of `file`. On failure: the message, and
    // the settings stay as they were.
    std::optional<std::string> loadFile(const std::filesystem::path& file);
    std::optional<std::string> loadText(std::string_view text, std::string_view origin);

    // "key=value": the value is read as the type the key already has.
    std::optional<std::string> assign(std::string_view assignment);

    bool has(std::string_view key) const { return values_.find(key) != values_.end(); }
    // Asking for a key that does not exist, or as the wrong type, is a fault
    // of the build: it is logged and gives an empty value.
    std::string getString(std::string_view key) const;
    int getInt(std::string_view key) const;
    double getFloat(std::string_view key) const;
    bool getBool(std::string_view key) const;

    nlohmann::json toJson() const;

private:
    using Value = std::variant<std::string, int, double, bool>;
    template <typename T>
    const T* find(std::string_view key, std::string_view wanted) const;

    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace platform

#pragma once
// One language's texts, read from a "key = text" resource.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace onestroke {

class LanguageTable {
public:
    using Map = std::map<std::string, std::string, std::less<>>;

    // Lines are split at line feeds only; a line without "=" is ignored; the
    // rest is cut at its first "=", both sides trimmed, and "\n" in the text
    // becomes a line break. A key that appears twice is a fault of the
    // resource: parse returns nothing and names the key and line in `error`.
    static std::optional<LanguageTable> parse(std::string_view text, std::string& error);

    const std::string* find(std::string_view key) const;
    std::size_t size() const { return texts_.size(); }

private:
    Map texts_;
};

}  // namespace onestroke

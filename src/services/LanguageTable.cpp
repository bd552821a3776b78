/*
 * Parses the text line by line into a sorted map, and one repeated key rejects the whole table.
 * Looked-up texts are pointers into that map, so they last as long as the table.
 */
#include "services/LanguageTable.h"

namespace onestroke {

namespace {

// Spelled out because std::isspace follows the locale and is undefined for negative values, which
// the bytes of non-ASCII text are where char is signed.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// A replacement yields a line feed, which never forms a new backslash-n pair,
// so one left-to-right pass leaves none behind. There is no other escape.
std::string unescapeLineBreaks(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            out.push_back('\n');
            ++i;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

}  // namespace

std::optional<LanguageTable> LanguageTable::parse(std::string_view text, std::string& error) {
    LanguageTable table;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        // The last line may lack a line feed: for "k=a" end becomes 3 and start 4, which ends the
        // loop.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        ++lineNumber;
        start = end + 1;

        std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        std::string key(trim(line.substr(0, eq)));
        // Trimmed before unescaping, so a \n at either end of the text survives as a line break.
        std::string value = unescapeLineBreaks(trim(line.substr(eq + 1)));
        if (!table.texts_.emplace(key, std::move(value)).second) {
            error = "line " + std::to_string(lineNumber) + ": the key \"" + key + "\" is defined twice";
            return std::nullopt;
        }
    }
    return table;
}

const std::string* LanguageTable::find(std::string_view key) const {
    auto it = texts_.find(key);
    return it == texts_.end() ? nullptr : &it->second;
}

}  // namespace onestroke

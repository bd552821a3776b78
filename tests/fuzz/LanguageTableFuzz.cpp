// The language resource reader on any bytes: it either reads a table or names
// a line, and what it reads keeps the reader's promises.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "services/LanguageTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto table = onestroke::LanguageTable::parse(text, error);
    if (!table) {
        FUZZ_CHECK(error.rfind("line ", 0) == 0);
        return 0;
    }
    FUZZ_CHECK(error.empty());
    std::size_t lines = 1;
    for (char c : text) lines += c == '\n';
    FUZZ_CHECK(table->size() <= lines);
    // Every line with "=" is an entry that can be found again; its text never
    // keeps a backslash-n pair (each became a line break).
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        std::string_view key = line.substr(0, eq);
        while (!key.empty() && std::string_view(" \t\r\v\f").find(key.front()) != std::string_view::npos) key.remove_prefix(1);
        while (!key.empty() && std::string_view(" \t\r\v\f").find(key.back()) != std::string_view::npos) key.remove_suffix(1);
        const std::string* value = table->find(key);
        FUZZ_CHECK(value != nullptr);
        FUZZ_CHECK(value->find("\\n") == std::string::npos);
    }
    return 0;
}

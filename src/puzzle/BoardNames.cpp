/*
 * Writes link names and reads numbers back out of node names, giving no value when the text does
 * not fit.
 */
#include "puzzle/BoardNames.h"

#include <algorithm>
#include <charconv>

namespace onestroke {

// The order of the ends does not matter: link(7, 3) and link(3, 7) both give "linkLine_3_7".
std::string BoardNames::link(int a, int b) {
    return "linkLine_" + std::to_string(std::min(a, b)) + "_" + std::to_string(std::max(a, b));
}

// "node_12" and "node_12_x" both give 12; a name without "_" gives none.
std::optional<int> BoardNames::numberOf(std::string_view nodeName) {
    const std::string_view::size_type begin = nodeName.find('_');
    if (begin == std::string_view::npos) return std::nullopt;
    const std::string_view rest = nodeName.substr(begin + 1);
    return decimal(rest.substr(0, rest.find('_')));
}

std::optional<int> BoardNames::decimal(std::string_view text) {
    int value = 0;
    const char* last = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), last, value);
    // Checking ptr refuses trailing characters, and ec refuses numbers too large for an int. A
    // leading minus is accepted.
    if (text.empty() || ec != std::errc() || ptr != last) return std::nullopt;
    return value;
}

}  // namespace onestroke

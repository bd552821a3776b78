/*
 * Builds a link's name the same from either end, link(5, 2) and link(2, 5) both giving
 * "linkLine_2_5", and reads numbers back out of names.
 */
#include "puzzle/BoardNames.h"

#include <algorithm>

#include "rules/NumberReader.h"

namespace onestroke {

std::string BoardNames::link(int a, int b) {
    return "linkLine_" + std::to_string(std::min(a, b)) + "_" + std::to_string(std::max(a, b));
}

std::optional<int> BoardNames::numberOf(std::string_view nodeName) {
    const std::string_view::size_type begin = nodeName.find('_');
    if (begin == std::string_view::npos) return std::nullopt;
    // Reading stops at a second "_", if there is one: "node_12_x" gives 12.
    const std::string_view rest = nodeName.substr(begin + 1);
    // A whole decimal number and nothing else ("12", not "12a", "", "1.5").
    return rules::readNumber<int>(rest.substr(0, rest.find('_')));
}

}  // namespace onestroke

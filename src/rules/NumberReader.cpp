/*
 * Converts a whole text to a number by one of two routes, chosen at compile time: std::from_chars
 * for integers, a strict grammar check and then the C library for floating point. The template's
 * body is visible only here, so another type needs its own instantiation at the end.
 */
#include "rules/NumberReader.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>
#include <type_traits>

namespace rules {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Skips a run of digits; how many there were.
std::size_t digits(std::string_view text, std::size_t& at) {
    const std::size_t start = at;
    while (at < text.size() && isDigit(text[at])) ++at;
    return at - start;
}

// -?(D+(.D*)?|.D+)([eE][+-]?D+)?, and nothing else.
bool isDecimal(std::string_view text) {
    std::size_t at = 0;
    if (at < text.size() && text[at] == '-') ++at;
    std::size_t mantissa = digits(text, at);
    if (at < text.size() && text[at] == '.') {
        ++at;
        mantissa += digits(text, at);
    }
    // At least one digit must stand on either side of the point: "5." and ".5" pass, "-" and "."
    // do not.
    if (mantissa == 0) return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        if (digits(text, at) == 0) return false;
    }
    return at == text.size();
}

// Overflow is an error and a leftover character moves `end` short of the text's end, so for int
// both "3000000000" and "12.0" give none.
template <class T>
std::optional<T> readWhole(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The grammar check comes first because strtod alone would also take leading spaces, hex and
// "inf". The copy supplies the terminating zero that a string_view need not have.
template <class T>
std::optional<T> readFloating(std::string_view text) {
    if (!isDecimal(text)) return std::nullopt;
    // strtod reads the locale's decimal point, so the text gets that one.
    std::string local(text);
    if (const std::size_t dot = local.find('.'); dot != std::string::npos) {
        local.replace(dot, 1, std::localeconv()->decimal_point);
    }
    char* end = nullptr;
    T value{};
    // Floats go through strtof so that the range test is the float's own: "1e39" becomes infinite
    // and gives none, though it fits a double.
    if constexpr (std::is_same_v<T, float>) {
        value = std::strtof(local.c_str(), &end);
    } else {
        value = std::strtod(local.c_str(), &end);
    }
    // A value too small to tell from zero is still that value; one too large
    // for the type is none.
    if (end != local.c_str() + local.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

template <class T>
std::optional<T> readNumber(std::string_view text) {
    if constexpr (std::is_floating_point_v<T>) {
        return readFloating<T>(text);
    } else {
        return readWhole<T>(text);
    }
}

template std::optional<int> readNumber<int>(std::string_view);
template std::optional<unsigned> readNumber<unsigned>(std::string_view);
template std::optional<long long> readNumber<long long>(std::string_view);
template std::optional<float> readNumber<float>(std::string_view);
template std::optional<double> readNumber<double>(std::string_view);

}  // namespace rules

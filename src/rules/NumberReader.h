#pragma once
// Reads a number that is the whole of a text: "12", "-3", "0.5", ".5", "1e-3".
// Nothing may stand around it (no spaces, no "+", no hex, no "inf" or "nan"),
// and a value outside the type's range is none. The decimal point is always
// ".", whatever locale the process runs under, on every platform the game is
// built for (some standard libraries cannot read floating point with
// std::from_chars, so this is the game's one way to read numbers from text).
#include <optional>
#include <string_view>

namespace rules {

template <class T>
std::optional<T> readNumber(std::string_view text);

extern template std::optional<int> readNumber<int>(std::string_view);
extern template std::optional<unsigned> readNumber<unsigned>(std::string_view);
extern template std::optional<long long> readNumber<long long>(std::string_view);
extern template std::optional<float> readNumber<float>(std::string_view);
extern template std::optional<double> readNumber<double>(std::string_view);

}  // namespace rules

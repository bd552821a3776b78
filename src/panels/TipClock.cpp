#include "panels/TipClock.h"

#include <charconv>
#include <chrono>
#include <ctime>

namespace onestroke {

namespace {
TipClock::Source& boundSource() {
    static TipClock::Source source;
    return source;
}
}  // namespace

void TipClock::bind(Source source) { boundSource() = std::move(source); }

std::int64_t TipClock::reading() {
    const Source& source = boundSource();
    return (source ? source() : deviceLocalSeconds()) - kOffsetSeconds;
}

std::int64_t TipClock::deviceLocalSeconds() {
    using namespace std::chrono;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const sys_days day{year{local.tm_year + 1900} / month{static_cast<unsigned>(local.tm_mon + 1)} /
                       static_cast<unsigned>(local.tm_mday)};
    const sys_days firstDay{year{1} / January / 1};
    return (day - firstDay).count() * std::int64_t{86400} + local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

std::optional<std::int64_t> TipClock::parse(std::string_view stored) {
    if (stored.empty()) return std::nullopt;
    for (char c : stored) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(stored.data(), stored.data() + stored.size(), value);
    if (error != std::errc() || end != stored.data() + stored.size()) return std::nullopt;
    return value;
}

}  // namespace onestroke

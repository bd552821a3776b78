/*
 * Turns a local time in microseconds into whole-second readings and turns stored digits back into
 * one. Readings and the wait for the next one both take their time from the same helper, so a
 * bound source steers them alike.
 */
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

std::chrono::microseconds now() {
    const TipClock::Source& source = boundSource();
    return source ? source() : TipClock::deviceLocalTime();
}
}  // namespace

void TipClock::bind(Source source) { boundSource() = std::move(source); }

std::int64_t TipClock::reading() {
    return std::chrono::floor<std::chrono::seconds>(now()).count() - kOffsetSeconds;
}

double TipClock::secondsToNextReading() {
    const std::chrono::microseconds local = now();
    const auto intoSecond = local - std::chrono::floor<std::chrono::seconds>(local);
    // On an exact second intoSecond is 0 and the result is 1; 0.25 s later it is 0.75.
    return std::chrono::duration<double>(std::chrono::seconds(1) - intoSecond).count();
}

std::chrono::microseconds TipClock::deviceLocalTime() {
    using namespace std::chrono;
    // One reading of the system clock for both the date and the fraction, so
    // they never belong to different seconds.
    const auto sinceEpoch = duration_cast<microseconds>(system_clock::now().time_since_epoch());
    const auto whole = floor<seconds>(sinceEpoch);
    const std::time_t now = static_cast<std::time_t>(whole.count());
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, hence the two additions.
    const sys_days day{year{local.tm_year + 1900} / month{static_cast<unsigned>(local.tm_mon + 1)} /
                       static_cast<unsigned>(local.tm_mday)};
    const sys_days firstDay{year{1} / January / 1};
    // Local 0001-01-02 00:00:05 would come out as 86405 seconds plus the fraction.
    return (day - firstDay) + hours(local.tm_hour) + minutes(local.tm_min) + seconds(local.tm_sec) +
           (sinceEpoch - whole);
}

std::optional<std::int64_t> TipClock::parse(std::string_view stored) {
    if (stored.empty()) return std::nullopt;
    // from_chars would accept a leading minus, so anything but digits is turned away first.
    for (char c : stored) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(stored.data(), stored.data() + stored.size(), value);
    // Digits alone can still exceed 64 bits; from_chars then reports an error and the result is
    // none.
    if (error != std::errc() || end != stored.data() + stored.size()) return std::nullopt;
    return value;
}

}  // namespace onestroke

#pragma once
// The clock the free-hint refill counts on. A reading is the device's local
// date and time moved back 50 days, in whole seconds since 0001-01-01
// 00:00:00; "tipStart" has always held readings of this form, so the offset
// stays part of it.
//
// Game code never asks the device for the time itself: it takes readings
// from here, and the local time behind them comes from a source bound for
// the process (the device's clock unless a test binds its own).
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace onestroke {

class TipClock {
public:
    // Local date and time since 0001-01-01 00:00:00, finer than a second so
    // that a waiting game knows when the next reading comes.
    using Source = std::function<std::chrono::microseconds()>;

    static constexpr std::int64_t kOffsetSeconds = 50LL * 24 * 60 * 60;

    // An empty source goes back to the device's clock.
    static void bind(Source source);
    static std::int64_t reading();
    // Seconds until reading() next changes: above 0, at most 1.
    static double secondsToNextReading();
    // The device's local date and time, in the source's form.
    static std::chrono::microseconds deviceLocalTime();

    // The reading a stored "tipStart" holds: plain decimal digits only (no
    // sign, no spaces), within range. Anything else is none.
    static std::optional<std::int64_t> parse(std::string_view stored);
};

}  // namespace onestroke

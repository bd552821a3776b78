// The refill clock's readings and the stored starts they are read back from.
#include <chrono>
#include <ctime>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "panels/TipClock.h"

namespace onestroke {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::seconds;

// 2026-12-24 12:00:00 in seconds since 0001-01-01, read as 2026-11-04 12:00:00.
constexpr seconds kNoon{63933710400};

struct WithinSecondCase {
    const char* name;
    microseconds past;  // past noon
    std::int64_t reading;
    // What is left of the current second: 0.25 seconds in leaves 0.75, and exactly on the second
    // leaves a full 1.0, not 0.
    double untilNext;
};

class TipClockWithin : public ::testing::TestWithParam<WithinSecondCase> {
protected:
    // The bound clock is shared by all tests and its lambda refers to the running test's case, so
    // it must be dropped before the next test.
    ~TipClockWithin() override { TipClock::bind({}); }
};

// A reading is the whole second the local time is in; the next comes when
// that second is over.
TEST_P(TipClockWithin, AReadingIsTheLocalTimeFiftyDaysEarlierInWholeSeconds) {
    const WithinSecondCase& c = GetParam();
    TipClock::bind([&] { return kNoon + c.past; });
    // Fifty days are 4320000 seconds, so noon's 63933710400 reads as 63929390400, and the fraction
    // past it is cut off, never rounded up.
    EXPECT_EQ(TipClock::reading(), c.reading);
    EXPECT_NEAR(TipClock::secondsToNextReading(), c.untilNext, 1e-9);
}

// The last two rows sit on either side of a boundary: at 999999 microseconds the reading still
// stands with 1e-6 to go, at 1000001 it has moved on by one.
INSTANTIATE_TEST_SUITE_P(
    Fractions, TipClockWithin,
    ::testing::Values(WithinSecondCase{"OnTheSecond", microseconds(0), 63929390400, 1.0},
                      WithinSecondCase{"AQuarterIn", milliseconds(250), 63929390400, 0.75},
                      WithinSecondCase{"TheLastMicrosecond", microseconds(999999), 63929390400, 1e-6},
                      WithinSecondCase{"TheNextSecond", microseconds(1000001), 63929390401, 0.999999}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TipClock, TheDeviceClockCountsLocalSecondsFromTheYearOne) {
    // Taken before the device clock is read, so it is the lower bound; the 2 seconds above it
    // allow for a second turning over in between.
    const std::time_t before = std::time(nullptr);
    const std::int64_t device = std::chrono::floor<seconds>(TipClock::deviceLocalTime()).count();
    std::tm local{};
    localtime_r(&before, &local);
    constexpr std::int64_t kYearOneTo1970 = 62135596800;
    // tm_gmtoff is the local offset east of UTC in seconds, daylight saving included, which turns
    // the UTC count into local time.
    const std::int64_t expected = kYearOneTo1970 + before + local.tm_gmtoff;
    EXPECT_GE(device, expected);
    EXPECT_LE(device, expected + 2);
    // With an empty function bound, readings come from the device clock again, so the same
    // expected time applies, less the fifty days.
    TipClock::bind({});
    EXPECT_NEAR(static_cast<double>(TipClock::reading()), static_cast<double>(expected - 50 * 86400), 2.0);
}

struct ParseCase {
    const char* name;
    const char* stored;
    // Empty means the text is refused, which differs from a reading of 0.
    std::optional<std::int64_t> reading;
};

class StoredStart : public ::testing::TestWithParam<ParseCase> {};

TEST_P(StoredStart, OnlyPlainDecimalDigitsAreAReading) {
    EXPECT_EQ(TipClock::parse(GetParam().stored), GetParam().reading);
}

// The largest 64-bit value is accepted and one more is refused, not wrapped or clamped. Texts such
// as "5x", "1e5" and "3.5" begin with a valid digit, so the parser must consume the whole text and
// not stop at the first odd character.
INSTANTIATE_TEST_SUITE_P(
    Values, StoredStart,
    ::testing::Values(ParseCase{"Zero", "0", 0},
                      ParseCase{"Reading", "63929390400", 63929390400},
                      ParseCase{"LeadingZeros", "007", 7},
                      ParseCase{"Largest", "9223372036854775807", 9223372036854775807},
                      ParseCase{"TooLarge", "9223372036854775808", {}},
                      ParseCase{"Empty", "", {}},
                      ParseCase{"Minus", "-5", {}},
                      ParseCase{"Plus", "+5", {}},
                      ParseCase{"LeadingSpace", " 5", {}},
                      ParseCase{"TrailingSpace", "5 ", {}},
                      ParseCase{"TrailingLetter", "5x", {}},
                      ParseCase{"Exponent", "1e5", {}},
                      ParseCase{"Fraction", "3.5", {}},
                      ParseCase{"ArabicDigit", "٣", {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace onestroke

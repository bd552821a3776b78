// The refill clock's readings and the stored starts they are read back from.
#include <ctime>
#include <optional>

#include <gtest/gtest.h>

#include "panels/TipClock.h"

namespace onestroke {
namespace {

TEST(TipClock, AReadingIsTheLocalTimeFiftyDaysEarlier) {
    // 2026-12-24 12:00:00 in seconds since 0001-01-01, read as 2026-11-04 12:00:00.
    TipClock::bind([] { return std::int64_t{63933710400}; });
    EXPECT_EQ(TipClock::reading(), 63929390400);
    TipClock::bind({});
}

TEST(TipClock, TheDeviceClockCountsLocalSecondsFromTheYearOne) {
    const std::time_t before = std::time(nullptr);
    const std::int64_t device = TipClock::deviceLocalSeconds();
    std::tm local{};
    localtime_r(&before, &local);
    constexpr std::int64_t kYearOneTo1970 = 62135596800;
    const std::int64_t expected = kYearOneTo1970 + before + local.tm_gmtoff;
    EXPECT_GE(device, expected);
    EXPECT_LE(device, expected + 2);
    TipClock::bind({});
    EXPECT_NEAR(static_cast<double>(TipClock::reading()), static_cast<double>(expected - 50 * 86400), 2.0);
}

struct ParseCase {
    const char* name;
    const char* stored;
    std::optional<std::int64_t> reading;
};

class StoredStart : public ::testing::TestWithParam<ParseCase> {};

TEST_P(StoredStart, OnlyPlainDecimalDigitsAreAReading) {
    EXPECT_EQ(TipClock::parse(GetParam().stored), GetParam().reading);
}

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

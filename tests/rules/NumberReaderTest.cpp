#include "rules/NumberReader.h"

#include <cfloat>
#include <climits>
#include <clocale>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace rules {
namespace {

struct Case {
    const char* text;
    std::optional<double> asDouble;
    std::optional<long long> asWhole;
};

// Every form a script, a command line, a setting or a level value may take,
// and the near misses around them.
TEST(NumberReaderTest, ReadsTheWholeTextOrNothing) {
    const Case cases[] = {
        {"12", 12.0, 12},
        {"-3", -3.0, -3},
        {"0", 0.0, 0},
        {"-0", -0.0, 0},
        {"007", 7.0, 7},
        {"0.5", 0.5, std::nullopt},
        {".5", 0.5, std::nullopt},
        {"5.", 5.0, std::nullopt},
        {"-.25", -0.25, std::nullopt},
        {"1e3", 1000.0, std::nullopt},
        {"1E-3", 0.001, std::nullopt},
        {"2.5e+2", 250.0, std::nullopt},
        {"0.1", 0.1, std::nullopt},
        {"1e-320", 1e-320, std::nullopt},  // below the normal range, still a value
        {"", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {".", std::nullopt, std::nullopt},
        {"-.", std::nullopt, std::nullopt},
        {"+1", std::nullopt, std::nullopt},
        {" 1", std::nullopt, std::nullopt},
        {"1 ", std::nullopt, std::nullopt},
        {"1,5", std::nullopt, std::nullopt},
        {"1.2.3", std::nullopt, std::nullopt},
        {"--1", std::nullopt, std::nullopt},
        {"1e", std::nullopt, std::nullopt},
        {"1e+", std::nullopt, std::nullopt},
        {"e5", std::nullopt, std::nullopt},
        {"0x10", std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt},
        {"-infinity", std::nullopt, std::nullopt},
        {"nan", std::nullopt, std::nullopt},
        {"1e400", std::nullopt, std::nullopt},
        {"12abc", std::nullopt, std::nullopt},
        {"9223372036854775807", 9223372036854775807.0, LLONG_MAX},
        {"9223372036854775808", 9223372036854775808.0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        EXPECT_EQ(readNumber<double>(c.text), c.asDouble);
        EXPECT_EQ(readNumber<long long>(c.text), c.asWhole);
    }
}

TEST(NumberReaderTest, EachTypeKeepsToItsOwnRange) {
    EXPECT_EQ(readNumber<int>("2147483647"), INT_MAX);
    EXPECT_EQ(readNumber<int>("2147483648"), std::nullopt);
    EXPECT_EQ(readNumber<unsigned>("4294967295"), UINT_MAX);
    EXPECT_EQ(readNumber<unsigned>("-1"), std::nullopt);
    EXPECT_EQ(readNumber<float>("1e39"), std::nullopt);  // fine as a double
    EXPECT_EQ(readNumber<float>("3.4e38"), 3.4e38f);
    EXPECT_EQ(readNumber<float>("0.1"), 0.1f);
    // Just below halfway between two floats: read straight as a float it
    // rounds down; rounded first to a double it would land on the halfway
    // point and then round up.
    EXPECT_EQ(readNumber<float>("1.000000178813934326171874"), 1.0f + FLT_EPSILON);
}

// The text alone counts: a process whose locale writes "1,5" still
// reads "1.5" as one and a half and "1,5" as nothing.
TEST(NumberReaderTest, DecimalPointIsAlwaysADot) {
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    const char* comma = nullptr;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"}) {
        if (std::setlocale(LC_NUMERIC, name)) {
            comma = name;
            break;
        }
    }
    if (!comma) GTEST_SKIP() << "no locale with a decimal comma is installed";
    const auto dot = readNumber<double>("1.5");
    const auto none = readNumber<double>("1,5");
    std::setlocale(LC_NUMERIC, before.c_str());
    EXPECT_EQ(dot, 1.5);
    EXPECT_EQ(none, std::nullopt);
}

}  // namespace
}  // namespace rules

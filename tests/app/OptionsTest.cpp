/*
 * Checks the command-line parser from both sides: argument lists it accepts, compared field by
 * field, and lists it refuses, compared by a part of the message. The parser returns a variant
 * holding either the options or an error text, and the tests branch on which one is there. Each
 * call passes the game's level count, the upper bound for a level number. Accepted lists go
 * through one shared helper, while refused ones are rows of a table run by a single parameterised
 * test.
 */
#include "app/Options.h"

#include <gtest/gtest.h>

#include "common/GameData.h"

namespace app {
namespace {

// A refusal is recorded as a test failure with the parser's message, then default options are
// returned, so the caller's remaining expectations still run instead of std::get throwing.
Options parsed(const std::vector<std::string>& args) {
    auto result = Options::parse(args, onestroke::GameData::totalLevel);
    if (auto* error = std::get_if<std::string>(&result)) ADD_FAILURE() << *error;
    return std::get_if<Options>(&result) ? std::get<Options>(result) : Options{};
}

TEST(Options, ReadsEveryOption) {
    // The two --set arguments cover both spellings, value as the next argument and value after
    // "=", and must add up in the order given rather than replace each other.
    const Options o = parsed({"--data-dir", "/tmp/d", "--assets", "build/assets", "--set", "platform=IPhonePlayer",
                              "--set=adEvery=3", "--window", "600x1000", "--fullscreen", "--mute", "--log", "run.log",
                              "--fixed-dt", "0.02", "--script", "s.txt", "--play", "12"});
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.assetsDir, "build/assets");
    EXPECT_EQ(o.settings, (std::vector<std::string>{"platform=IPhonePlayer", "adEvery=3"}));
    EXPECT_EQ(o.windowWidth, 600);
    EXPECT_EQ(o.windowHeight, 1000);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_TRUE(o.mute);
    EXPECT_EQ(o.logFile, "run.log");
    // With no value the fallback 0 fails the comparison, where dereferencing an empty optional
    // would be undefined.
    EXPECT_DOUBLE_EQ(o.fixedDt.value_or(0), 0.02);
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.playLevel, 12);
    EXPECT_FALSE(o.help);

    // The leaderboard server's address is the setting the game reads.
    const Options online = parsed({"--services", "http://127.0.0.1:8081", "--services=https://board.example.com/"});
    // Each --services becomes a "servicesUrl=" entry in the same settings list that --set fills,
    // with port and trailing slash kept as typed.
    EXPECT_EQ(online.settings,
              (std::vector<std::string>{"servicesUrl=http://127.0.0.1:8081", "servicesUrl=https://board.example.com/"}));

    const Options autoplay = parsed({"--autoplay", "260", "--seed=4294967295"});
    EXPECT_EQ(autoplay.autoplayLevels, 260);
    // This is 2^32 - 1, the largest 32-bit unsigned number, so reading the seed through a signed
    // 32-bit int would fail here.
    EXPECT_EQ(autoplay.seed, 4294967295u);
}

TEST(Options, NothingGivenMeansDefaults) {
    const Options o = parsed({});
    // The chain is true as soon as one of them is set, so a single stray default fails the test.
    EXPECT_FALSE(o.dataDir || o.assetsDir || o.windowWidth || o.logFile || o.fixedDt || o.script || o.playLevel);
    EXPECT_TRUE(parsed({"--help"}).help);
    EXPECT_TRUE(parsed({"-h"}).help);
    EXPECT_TRUE(parsed({"--version"}).version);
}

struct Bad {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char* name;
    std::vector<std::string> args;
    const char* messagePart;
};

class OptionsRefused : public ::testing::TestWithParam<Bad> {};

TEST_P(OptionsRefused, SaysWhatIsWrong) {
    auto result = Options::parse(GetParam().args, onestroke::GameData::totalLevel);
    // Must stop the test on failure: std::get below would throw if the arguments had been
    // accepted.
    ASSERT_TRUE(std::holds_alternative<std::string>(result));
    EXPECT_NE(std::get<std::string>(result).find(GetParam().messagePart), std::string::npos)
        << std::get<std::string>(result);
}

// A row should break one rule only: SeedNegative also passes --autoplay, otherwise the seed could
// be refused for standing alone. PlayPastTheEnd uses 261, one above the 260 its message names, so
// that row depends on the level count.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionsRefused,
    ::testing::Values(Bad{"UnknownOption", {"--frobnicate"}, "unknown option \"--frobnicate\""},
                      Bad{"BareWord", {"level1"}, "unknown option \"level1\""},
                      Bad{"ScriptWithoutFile", {"--script"}, "--script wants a value"},
                      Bad{"WindowOneNumber", {"--window", "480"}, "WIDTHxHEIGHT"},
                      Bad{"WindowZeroWidth", {"--window", "0x800"}, "WIDTHxHEIGHT"},
                      Bad{"WindowLetters", {"--window", "axb"}, "WIDTHxHEIGHT"},
                      Bad{"FixedDtZero", {"--fixed-dt", "0"}, "--fixed-dt"},
                      Bad{"FixedDtWord", {"--fixed-dt", "fast"}, "--fixed-dt"},
                      Bad{"PlayZero", {"--play", "0"}, "level number"},
                      Bad{"PlayWord", {"--play", "x"}, "level number"},
                      Bad{"PlayPastTheEnd", {"--play", "261"}, "from 1 to 260"},
                      Bad{"MuteWithValue", {"--mute=yes"}, "takes no value"},
                      Bad{"AutoplayZero", {"--autoplay", "0"}, "--autoplay wants a number of levels"},
                      Bad{"AutoplayNegative", {"--autoplay", "-3"}, "--autoplay wants a number of levels"},
                      Bad{"SeedNegative", {"--autoplay", "3", "--seed", "-1"}, "--seed wants a whole number"},
                      Bad{"SeedWithoutAutoplay", {"--seed", "7"}, "--seed only applies to --autoplay"},
                      Bad{"AutoplayAndScript", {"--autoplay", "2", "--script", "s"}, "give one"},
                      Bad{"AutoplayAndPlay", {"--autoplay", "2", "--play", "5"}, "takes no --play"},
                      Bad{"LogEmpty", {"--log="}, "--log wants a value"},
                      Bad{"ServicesNotTheWeb", {"--services", "ftp://board"}, "starts with http:// or https://"},
                      Bad{"ServicesNoHost", {"--services", "http://:8081"}, "names no host"},
                      Bad{"ServicesWithALogin", {"--services", "http://me:pw@board"}, "a login in it (not shown)"},
                      Bad{"ServicesWithASpace", {"--services", "http://board example"}, "a space"},
                      Bad{"ServicesEmpty", {"--services="}, "--services wants"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Options, HelpExplainsEveryOption) {
    const std::string help = Options::helpText();
    // The list is kept by hand, so a new option is checked here only once it is added.
    for (const char* option : {"--data-dir", "--assets", "--set", "--window", "--fullscreen", "--mute", "--log",
                               "--fixed-dt", "--script", "--play", "--autoplay", "--seed", "--services", "--help", "--version"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace app

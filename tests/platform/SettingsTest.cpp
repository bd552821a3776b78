/*
 * Checks how settings are loaded from JSON, changed by key=value text and read by type. Loading
 * and assigning return an empty optional on success and a message on failure, and a failure must
 * leave the earlier values as they were. Reading has no such return: a wrong request gives an
 * empty value and a log line. Most tests start from the same small file text, which holds one
 * value of each type.
 */
#include "platform/Settings.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace platform {
namespace {

constexpr const char* kFile = R"({"platform": "Android", "adEvery": 7, "delay": 0.5, "signIn": true})";

Settings loaded() {
    Settings s;
    EXPECT_EQ(s.loadText(kFile, "settings.json"), std::nullopt);
    return s;
}

TEST(Settings, ReadsEachTypeFromTheFile) {
    const Settings s = loaded();
    EXPECT_EQ(s.getString("platform"), "Android");
    EXPECT_EQ(s.getInt("adEvery"), 7);
    EXPECT_DOUBLE_EQ(s.getFloat("delay"), 0.5);
    // A whole number may be read as a float; the other way round, a fraction is refused for a
    // whole-number key below.
    EXPECT_DOUBLE_EQ(s.getFloat("adEvery"), 7.0);
    EXPECT_TRUE(s.getBool("signIn"));
}

// One key=value text and whether it is taken. The name becomes part of the test's name, so it must
// be unique and made of letters and digits.
struct Assignment {
    const char* name;
    const char* text;
    bool accepted;
    const char* messagePart;  // for refusals
};

class SettingsAssign : public ::testing::TestWithParam<Assignment> {};

TEST_P(SettingsAssign, TakesValuesOfTheKeysOwnTypeOnly) {
    Settings s = loaded();
    const Assignment& a = GetParam();
    const auto error = s.assign(a.text);
    if (a.accepted) {
        EXPECT_EQ(error, std::nullopt) << a.text;
    } else {
        ASSERT_TRUE(error.has_value()) << a.text;
        EXPECT_NE(error->find(a.messagePart), std::string::npos) << *error;
        // Compared with a freshly loaded copy, so a change to any key would show, not just to the
        // one named in the text.
        EXPECT_EQ(s.toJson(), loaded().toJson()) << "a refused value changes nothing";
    }
}

// The value already loaded sets the type: adEvery holds 7, so 7.5 is refused, while delay holds
// 0.5 and takes 2. 99999999999 is a whole number but too large for a 32-bit int. A text may be
// empty or contain further equals signs; the key may not be empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsAssign,
    ::testing::Values(Assignment{"OtherPlatform", "platform=WindowsPhone8", true, ""},
                      Assignment{"EmptyText", "platform=", true, ""},
                      Assignment{"TextWithEquals", "platform=a=b", true, ""},
                      Assignment{"NegativeInt", "adEvery=-3", true, ""},
                      Assignment{"IntForNumber", "delay=2", true, ""},
                      Assignment{"Bool", "signIn=false", true, ""},
                      Assignment{"UnknownKey", "nosuch=1", false, "no setting \"nosuch\""},
                      Assignment{"IntWord", "adEvery=seven", false, "whole number"},
                      Assignment{"IntFraction", "adEvery=7.5", false, "whole number"},
                      Assignment{"IntTooLarge", "adEvery=99999999999", false, "whole number"},
                      Assignment{"NumberWord", "delay=soon", false, "a number"},
                      Assignment{"BoolWord", "signIn=yes", false, "true or false"},
                      Assignment{"NoEquals", "platform", false, "key=value"},
                      Assignment{"NoKey", "=Android", false, "key=value"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Settings, AssignedValuesAreWhatTheGameReads) {
    Settings s = loaded();
    ASSERT_EQ(s.assign("platform=IPhonePlayer"), std::nullopt);
    ASSERT_EQ(s.assign("adEvery=3"), std::nullopt);
    ASSERT_EQ(s.assign("signIn=false"), std::nullopt);
    EXPECT_EQ(s.getString("platform"), "IPhonePlayer");
    EXPECT_EQ(s.getInt("adEvery"), 3);
    EXPECT_FALSE(s.getBool("signIn"));
}

TEST(Settings, BadFilesAreRefusedAndKeepTheOldValues) {
    Settings s = loaded();
    // The first is no JSON, the second no object, and the rest hold a list, an object or null
    // where only a text, number or bool fits.
    for (const char* text : {"not json", "[1, 2]", R"({"list": [1]})", R"({"nested": {"a": 1}})", R"({"none": null})"}) {
        const auto error = s.loadText(text, "settings.json");
        ASSERT_TRUE(error.has_value()) << text;
        EXPECT_NE(error->find("settings.json"), std::string::npos) << *error;
    }
    EXPECT_EQ(s.getString("platform"), "Android");
    const auto missing = s.loadFile("/nonexistent/settings.json");
    ASSERT_TRUE(missing.has_value());
    EXPECT_NE(missing->find("/nonexistent/settings.json"), std::string::npos);
}

TEST(Settings, TheBuildsOwnSettingsFileLoads) {
    Settings s;
    ASSERT_EQ(s.loadFile(std::filesystem::path(ONESTROKE_SOURCE_DIR) / "assets" / "settings.json"), std::nullopt);
    // Ties the test to the committed file: another platform there needs a change here.
    EXPECT_EQ(s.getString("platform"), "Android");
}

TEST(Settings, AskingForAMissingKeyOrTheWrongTypeIsLoggedAndEmpty) {
    const Settings s = loaded();
    // Started after loading, so it holds only what the two lookups log.
    engine::Log::Capture log;
    EXPECT_EQ(s.getInt("platform"), 0);
    EXPECT_EQ(s.getString("nosuch"), "");
    EXPECT_TRUE(log.contains("\"platform\" is a text"));
    EXPECT_TRUE(log.contains("\"nosuch\" does not exist"));
}

}  // namespace
}  // namespace platform

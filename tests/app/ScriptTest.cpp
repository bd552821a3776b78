/*
 * Feeds text to Script::parse and checks both outcomes: a list of commands, or one error that
 * names a line. Good texts go through parsed(), which turns an unexpected error into a test
 * failure, and the resulting commands are then checked by position. Bad texts come from a table of
 * cases, each run as its own test, with the expected line and a piece of the message. No engine is
 * needed, since nothing is executed.
 */
#include "app/Script.h"

#include <gtest/gtest.h>

namespace app {
namespace {

using Kind = ScriptCommand::Kind;

// ADD_FAILURE is used because FAIL returns without a value, which does not compile in a function
// that returns a Script. The failure is recorded before the empty Script goes back, so even a
// caller that expects no commands still fails.
Script parsed(std::string_view text) {
    auto result = Script::parse(text);
    if (auto* error = std::get_if<ScriptError>(&result)) {
        ADD_FAILURE() << "line " << error->line << ": " << error->message;
        return Script{};
    }
    return std::get<Script>(result);
}

TEST(Script, ReadsEveryCommandWithItsLine) {
    const Script s = parsed(
        "# a comment line\n"
        "frames 3\n"
        "wait 0.5   # trailing comment\n"
        "down 10 20\nmove 11.5 21\nup 12 22\n"
        "tap 240 400\n"
        "drag 1 2 3 4 5\n"
        "tapobj btn Start\n"
        "key Escape\n"
        "dump out/dump.json\n"
        "screenshot shot.png\n"
        "expect-scene MainMenu\n"
        "expect-log 이김 level#3\n"
        "\n"
        "quit\n");
    const auto& c = s.commands();
    ASSERT_EQ(c.size(), 14u);
    EXPECT_EQ(c[0].kind, Kind::Frames);
    EXPECT_EQ(c[0].count, 3);
    EXPECT_EQ(c[0].line, 2);
    EXPECT_DOUBLE_EQ(c[1].seconds, 0.5);
    EXPECT_EQ(c[3].kind, Kind::Move);
    EXPECT_FLOAT_EQ(c[3].x, 11.5f);
    EXPECT_FLOAT_EQ(c[5].y, 400.f);
    EXPECT_EQ(c[6].kind, Kind::Drag);
    EXPECT_FLOAT_EQ(c[6].y2, 4.f);
    EXPECT_EQ(c[6].count, 5);
    EXPECT_EQ(c[7].text, "btn Start");
    EXPECT_EQ(c[8].text, "Escape");
    EXPECT_EQ(c[9].text, "out/dump.json");
    EXPECT_EQ(c[10].kind, Kind::Screenshot);
    EXPECT_EQ(c[11].text, "MainMenu");
    EXPECT_EQ(c[12].text, "이김 level#3") << "a # inside a word is text";
    EXPECT_EQ(c[13].kind, Kind::Quit);
    EXPECT_EQ(c[13].line, 16);
}

TEST(Script, WindowsLineEndsAndEmptyScriptsAreFine) {
    EXPECT_EQ(parsed("frames 1\r\ntap 1 2\r\n").commands().size(), 2u);
    EXPECT_TRUE(parsed("").commands().empty());
}

struct Bad {
    const char* name;
    const char* text;
    int line;
    const char* messagePart;
};

class ScriptRefused : public ::testing::TestWithParam<Bad> {};

TEST_P(ScriptRefused, NamesTheLine) {
    auto result = Script::parse(GetParam().text);
    ASSERT_TRUE(std::holds_alternative<ScriptError>(result)) << GetParam().text;
    const ScriptError& e = std::get<ScriptError>(result);
    EXPECT_EQ(e.line, GetParam().line);
    EXPECT_NE(e.message.find(GetParam().messagePart), std::string::npos) << e.message;
}

// The first field becomes part of the test name, so it must be unique and hold only letters,
// digits and underscores. A key takes one word, unlike tapobj above, and a drag needs at least one
// frame.
INSTANTIATE_TEST_SUITE_P(Cases, ScriptRefused,
                         ::testing::Values(Bad{"UnknownCommand", "frames 1\njump 3\n", 2, "unknown command \"jump\""},
                                           Bad{"FramesWithoutCount", "frames\n", 1, "frames N"},
                                           Bad{"FramesNegative", "frames -1\n", 1, "frames N"},
                                           Bad{"FramesFraction", "frames 2.5\n", 1, "frames N"},
                                           Bad{"FramesTwoCounts", "frames 1 2\n", 1, "frames N"},
                                           Bad{"WaitWord", "\n\nwait soon\n", 3, "wait SECONDS"},
                                           Bad{"TapOneCoordinate", "tap 10\n", 1, "tap X Y"},
                                           Bad{"TapNaN", "tap 10 nan\n", 1, "tap X Y"},
                                           Bad{"DragNoFrames", "drag 1 2 3 4 0\n", 1, "drag X1 Y1 X2 Y2 N"},
                                           Bad{"KeyWithoutName", "key\n", 1, "key NAME"},
                                           Bad{"KeyTwoWords", "key Left Shift\n", 1, "key NAME"},
                                           Bad{"DumpWithoutFile", "dump   # no file\n", 1, "dump FILE"},
                                           Bad{"QuitWithWord", "quit now\n", 1, "quit"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app

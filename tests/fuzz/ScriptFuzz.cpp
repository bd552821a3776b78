// The script reader on any bytes: a script or an error naming a real line,
// and a script holds only what the runner can play without hanging.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include "FuzzCheck.h"
#include "app/Script.h"

// Counts the input's lines before parsing, then follows one of two paths. An error is checked for
// its line and message and ends the run; a script is walked command by command, with that line
// count as the upper bound.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Starts at one because the text after the last line break counts as a line too: "a\nb\n"
    // gives 3, empty input 1.
    int lines = 1;
    for (char c : text) lines += c == '\n';
    const auto parsed = app::Script::parse(text);
    if (const auto* error = std::get_if<app::ScriptError>(&parsed)) {
        FUZZ_CHECK(error->line >= 1 && error->line <= lines);
        FUZZ_CHECK(!error->message.empty());
        return 0;
    }
    using Kind = app::ScriptCommand::Kind;
    // Starting at 0 makes the first command's line at least 1, and the strict comparison below
    // allows one command per line at most.
    int previous = 0;
    for (const app::ScriptCommand& cmd : std::get<app::Script>(parsed).commands()) {
        FUZZ_CHECK(cmd.line > previous && cmd.line <= lines);
        previous = cmd.line;
        FUZZ_CHECK(std::isfinite(cmd.x) && std::isfinite(cmd.y) && std::isfinite(cmd.x2) && std::isfinite(cmd.y2));
        FUZZ_CHECK(std::isfinite(cmd.seconds) && cmd.seconds >= 0.0);
        FUZZ_CHECK(cmd.count >= 0);
        // The check above lets a count of 0 through for the other kinds.
        if (cmd.kind == Kind::Drag) FUZZ_CHECK(cmd.count >= 1);
        switch (cmd.kind) {
            case Kind::TapObject:
            case Kind::Key:
            case Kind::Dump:
            case Kind::Screenshot:
            case Kind::ExpectScene:
            case Kind::ExpectLog:
                FUZZ_CHECK(!cmd.text.empty());
                FUZZ_CHECK(cmd.text.find('\n') == std::string::npos);
                break;
            default:
                break;
        }
    }
    return 0;
}

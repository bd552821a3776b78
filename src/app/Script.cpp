/*
 * Reads a script text into a list of ScriptCommand values, or stops at the first bad line with its
 * number and a message. For each line, parse strips the comment and the outer blanks, looks the
 * first word up in commandTable, and has readArgs check the rest against that command's Shape. A
 * failure returns only the error, so a caller never gets half a script.
 */
#include "app/Script.h"

#include <map>
#include <optional>

#include "rules/NumberReader.h"

namespace app {
namespace {

using Kind = ScriptCommand::Kind;

// Enough for hours of frames, small enough that a typo cannot hang a test run.
constexpr long long kMaxFrames = 10'000'000;

// What one command accepts: args picks the branch of readArgs that checks the words, and usage is
// the form quoted in the error message.
struct Shape {
    Kind kind;
    enum class Args { None, Count, Seconds, Point, Drag, Word, Rest } args;
    const char* usage;
};

// A new command needs a row here to be read and a Kind that ScriptRunner handles; readArgs changes
// only for a new argument form.
const std::map<std::string, Shape, std::less<>>& commandTable() {
    using A = Shape::Args;
    static const std::map<std::string, Shape, std::less<>> table{
        {"frames", {Kind::Frames, A::Count, "frames N"}},
        {"wait", {Kind::Wait, A::Seconds, "wait SECONDS"}},
        {"down", {Kind::Down, A::Point, "down X Y"}},
        {"move", {Kind::Move, A::Point, "move X Y"}},
        {"up", {Kind::Up, A::Point, "up X Y"}},
        {"tap", {Kind::Tap, A::Point, "tap X Y"}},
        {"drag", {Kind::Drag, A::Drag, "drag X1 Y1 X2 Y2 N"}},
        {"tapobj", {Kind::TapObject, A::Rest, "tapobj NAME"}},
        {"key", {Kind::Key, A::Word, "key NAME"}},
        {"dump", {Kind::Dump, A::Rest, "dump FILE"}},
        {"screenshot", {Kind::Screenshot, A::Rest, "screenshot FILE"}},
        {"expect-scene", {Kind::ExpectScene, A::Rest, "expect-scene NAME"}},
        {"expect-log", {Kind::ExpectLog, A::Rest, "expect-log TEXT"}},
        {"quit", {Kind::Quit, A::None, "quit"}},
    };
    return table;
}

// The carriage return counts as a blank, so files with Windows line ends read the same.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// A '#' that begins a word starts a comment; one inside a word is text.
std::string_view stripComment(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || isSpace(line[i - 1]))) return line.substr(0, i);
    }
    return line;
}

// The views point into the text behind s, which must outlive them. Runs of blanks give no empty
// words.
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && isSpace(s[i])) ++i;
        const std::size_t start = i;
        while (i < s.size() && !isSpace(s[i])) ++i;
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

// Fills `cmd` from the words after the command name; false if they do not fit.
bool readArgs(const Shape& shape, const std::vector<std::string_view>& args, std::string_view rest,
              ScriptCommand& cmd) {
    using A = Shape::Args;
    switch (shape.args) {
        case A::None:
            return args.empty();
        case A::Count: {
            const auto n = args.size() == 1 ? rules::readNumber<long long>(args[0]) : std::nullopt;
            // Checked while still a long long, so the cast to int cannot overflow. 0 is allowed
            // here, unlike for drag.
            if (!n || *n < 0 || *n > kMaxFrames) return false;
            cmd.count = static_cast<int>(*n);
            return true;
        }
        case A::Seconds: {
            const auto s = args.size() == 1 ? rules::readNumber<double>(args[0]) : std::nullopt;
            if (!s || *s < 0.0 || *s > 100'000.0) return false;
            cmd.seconds = *s;
            return true;
        }
        case A::Point: {
            if (args.size() != 2) return false;
            const auto x = rules::readNumber<float>(args[0]), y = rules::readNumber<float>(args[1]);
            if (!x || !y) return false;
            cmd.x = *x;
            cmd.y = *y;
            return true;
        }
        case A::Drag: {
            if (args.size() != 5) return false;
            const auto x = rules::readNumber<float>(args[0]), y = rules::readNumber<float>(args[1]);
            const auto x2 = rules::readNumber<float>(args[2]), y2 = rules::readNumber<float>(args[3]);
            const auto n = rules::readNumber<long long>(args[4]);
            // Nothing is stored until all five values pass. N counts the moves alone, without the
            // press and the release.
            if (!x || !y || !x2 || !y2 || !n || *n < 1 || *n > kMaxFrames) return false;
            cmd.x = *x;
            cmd.y = *y;
            cmd.x2 = *x2;
            cmd.y2 = *y2;
            cmd.count = static_cast<int>(*n);
            return true;
        }
        case A::Word:
            if (args.size() != 1) return false;
            cmd.text = args[0];
            return true;
        case A::Rest:
            // Keeps the text after the name whole, inner spaces included, so "tapobj Start Button"
            // looks for "Start Button", which args would have split in two.
            if (rest.empty()) return false;
            cmd.text = rest;
            return true;
    }
    return false;
}

}  // namespace

std::variant<Script, ScriptError> Script::parse(std::string_view text) {
    Script script;
    int lineNumber = 0;
    while (!text.empty() || lineNumber == 0) {
        ++lineNumber;
        const std::size_t end = text.find('\n');
        const std::string_view raw = text.substr(0, end);
        // A last line without a line break leaves text empty, which ends the loop.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);

        const std::string_view line = trim(stripComment(raw));
        // lineNumber has already gone up, so blank and comment lines count in error messages.
        if (line.empty()) continue;
        const std::vector<std::string_view> all = words(line);
        const std::string_view name = all.front();
        const auto it = commandTable().find(name);
        if (it == commandTable().end()) {
            return ScriptError{lineNumber, "unknown command \"" + std::string(name) + "\""};
        }
        ScriptCommand cmd;
        cmd.kind = it->second.kind;
        cmd.line = lineNumber;
        const std::vector<std::string_view> args(all.begin() + 1, all.end());
        // The line is trimmed, so the name starts at index 0 and everything past its length is
        // argument text.
        if (!readArgs(it->second, args, trim(line.substr(name.size())), cmd)) {
            return ScriptError{lineNumber, "cannot read \"" + std::string(line) + "\": the form is \"" +
                                               it->second.usage + "\""};
        }
        script.commands_.push_back(std::move(cmd));
    }
    return script;
}

}  // namespace app

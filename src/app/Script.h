#pragma once
// A script: the timed input lines `--script FILE` plays, read and checked in
// full before the first frame runs, so a bad line stops the run before it
// changes anything. Coordinates are canvas pixels, origin top left, y down.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace app {

struct ScriptCommand {
    enum class Kind {
        Frames,       // count
        Wait,         // seconds
        Down,         // x, y
        Move,         // x, y
        Up,           // x, y
        Tap,          // x, y
        Drag,         // x, y, x2, y2, count
        TapObject,    // text: object name
        Key,          // text: key name
        Dump,         // text: file
        Screenshot,   // text: file
        ExpectScene,  // text: scene name
        ExpectLog,    // text
        Quit,
    };
    Kind kind = Kind::Frames;
    int line = 0;
    float x = 0.f, y = 0.f, x2 = 0.f, y2 = 0.f;
    int count = 0;
    double seconds = 0.0;
    std::string text;
};

struct ScriptError {
    int line = 0;
    std::string message;
};

class Script {
public:
    static std::variant<Script, ScriptError> parse(std::string_view text);

    const std::vector<ScriptCommand>& commands() const { return commands_; }

private:
    std::vector<ScriptCommand> commands_;
};

}  // namespace app

/*
 * Plays a parsed script against the engine, turning its commands into injected input, frames,
 * checks and files. run calls advance until it returns false; a caller with its own loop calls
 * begin and then advance, which runs at most one frame per call. For each command, advance calls
 * open once and then frame once per frame, keeping its place in command_ and frame_ between calls.
 * A failure from open ends the run with kExpectationFailed; a quit, by the script or the game,
 * ends it as completed.
 */
#include "app/ScriptRunner.h"

#include <cmath>

#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "engine/Screen.h"

namespace app {

using engine::InputEvent;
using Kind = ScriptCommand::Kind;

namespace {

// "frames 0" still counts as a command that runs frames: it runs none, but advance checks for a
// quit after it.
bool runsFrames(Kind kind) {
    switch (kind) {
        case Kind::Dump:
        case Kind::Screenshot:
        case Kind::ExpectScene:
        case Kind::ExpectLog:
        case Kind::Quit:
            return false;
        default:
            return true;
    }
}

void logQuit(const ScriptCommand& c) {
    engine::Log::info("script line " + std::to_string(c.line) + ": the game quit, the script ends here");
}

InputEvent pointer(InputEvent::Type type, float x, float y) {
    InputEvent event;
    event.type = type;
    // Scripts count y down from the top, as image tools do; the engine counts up.
    event.position = {x, static_cast<float>(engine::Screen::kHeight) - y};
    return event;
}

}  // namespace

ScriptRunner::ScriptRunner(engine::Engine& engine, Hooks hooks) : engine_(engine), hooks_(std::move(hooks)) {}

int ScriptRunner::framesOf(const ScriptCommand& c) const {
    switch (c.kind) {
        case Kind::Frames:
            return c.count;
        case Kind::Wait:
            // Without a fixed step a frame counts as 1/60 s, so "wait 0.5" is 30 frames; with a
            // step of 0.02 it is 25. A wait shorter than half a step rounds to 0 frames.
            return static_cast<int>(std::lround(c.seconds / engine_.time().fixedStep().value_or(1.0 / 60.0)));
        case Kind::Down:
        case Kind::Move:
        case Kind::Up:
        case Kind::Key:
            return 1;
        case Kind::Tap:
        case Kind::TapObject:
            return 2;
        case Kind::Drag:
            return c.count + 2;  // the press, the moves, the release
        default:
            return 0;
    }
}

// Does the whole work of the commands that run no frames, and the lookup for tapobj. A returned
// text is the failure; only quit sets stop.
std::optional<std::string> ScriptRunner::open(const ScriptCommand& c, bool& stop) {
    switch (c.kind) {
        case Kind::TapObject: {
            const engine::SceneObject* object = engine_.find(c.text);
            if (!object) return "tapobj: no active object \"" + c.text + "\"";
            const auto centre = engine_.screenPointOf(*object);
            if (!centre) return "tapobj: \"" + c.text + "\" is not on the screen";
            // Kept with y down, since pointer flips it again. The point is taken once, so press
            // and release land on the same spot even if the object moves in between.
            tapAt_ = {centre->x, static_cast<float>(engine::Screen::kHeight) - centre->y};
            return std::nullopt;
        }
        case Kind::Dump:
            return writeDump(c.text);
        case Kind::Screenshot:
            return hooks_.screenshot(c.text);
        case Kind::ExpectScene:
            if (engine_.scenes().currentScene() != c.text) {
                return "expected the scene \"" + c.text + "\", the current scene is \"" +
                       engine_.scenes().currentScene() + "\"";
            }
            return std::nullopt;
        case Kind::ExpectLog:
            if (!engine::Log::contains(c.text)) return "expected a log line containing \"" + c.text + "\"";
            return std::nullopt;
        case Kind::Quit:
            stop = true;
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

bool ScriptRunner::frame(const ScriptCommand& c, int index) {
    // A quit from an earlier frame is noticed before more input is injected or another frame runs.
    if (engine_.quitRequested()) {
        logQuit(c);
        return false;
    }
    using Type = InputEvent::Type;
    const bool first = index == 0;
    const bool last = index == framesOf(c) - 1;
    switch (c.kind) {
        case Kind::Down:
            engine_.injectEvent(pointer(Type::MouseDown, c.x, c.y));
            break;
        case Kind::Move:
            engine_.injectEvent(pointer(Type::MouseMove, c.x, c.y));
            break;
        case Kind::Up:
            engine_.injectEvent(pointer(Type::MouseUp, c.x, c.y));
            break;
        case Kind::Tap:
            engine_.injectEvent(pointer(first ? Type::MouseDown : Type::MouseUp, c.x, c.y));
            break;
        case Kind::TapObject:
            engine_.injectEvent(pointer(first ? Type::MouseDown : Type::MouseUp, tapAt_.x, tapAt_.y));
            break;
        case Kind::Drag:
            if (first) {
                engine_.injectEvent(pointer(Type::MouseDown, c.x, c.y));
            } else if (last) {
                engine_.injectEvent(pointer(Type::MouseUp, c.x2, c.y2));
            } else {
                // The index runs from 1 to count here, so the last move already reaches the end
                // point. With count 4 and x from 100 to 300, the moves go to 150, 200, 250 and
                // 300, and index 5 releases.
                const float t = static_cast<float>(index) / static_cast<float>(c.count);
                engine_.injectEvent(pointer(Type::MouseMove, c.x + (c.x2 - c.x) * t, c.y + (c.y2 - c.y) * t));
            }
            break;
        case Kind::Key: {
            InputEvent event;
            event.type = Type::Key;
            event.key = c.text;
            engine_.injectEvent(event);
            break;
        }
        default:
            break;
    }
    engine_.runFrame();
    return true;
}

bool ScriptRunner::stillRunning(const ScriptCommand& c) {
    if (!engine_.quitRequested()) return true;
    logQuit(c);
    return false;
}

// The first dump is the hook that supplies the JSON, the second the library call that formats it
// with an indent of 2.
std::optional<std::string> ScriptRunner::writeDump(const std::filesystem::path& file) {
    // Like a screenshot: whole or not at all, so a full disk never leaves a
    // cut file that a reader takes for a dump.
    if (auto failure = engine::AtomicFile::write(file, hooks_.dump().dump(2) + "\n")) {
        return "cannot write the dump " + file.string() + " (" + *failure + ")";
    }
    return std::nullopt;
}

int ScriptRunner::run(const Script& script) {
    begin(script);
    while (advance()) {
    }
    return result_;
}

void ScriptRunner::begin(const Script& script) {
    // Only the address is kept, so the script must stay alive until advance returns false.
    script_ = &script;
    command_ = 0;
    frame_ = 0;
    result_ = kCompleted;
}

bool ScriptRunner::advance() {
    if (!script_) return false;
    const std::vector<ScriptCommand>& commands = script_->commands();
    while (command_ < commands.size()) {
        const ScriptCommand& c = commands[command_];
        // frame_ is 0 only until the command's first frame, so open is not repeated on later
        // calls.
        if (frame_ == 0) {
            bool stop = false;
            if (const auto failure = open(c, stop)) {
                engine::Log::error("script line " + std::to_string(c.line) + ": " + *failure);
                end(kExpectationFailed);
                return false;
            }
            if (stop) break;
        }
        const int frames = runsFrames(c.kind) ? framesOf(c) : 0;
        if (frame_ < frames) {
            if (!frame(c, frame_++)) break;
            if (frame_ < frames) return true;
        }
        // Catches a quit made in the command's last frame, before a following dump or check is
        // opened.
        if (runsFrames(c.kind) && !stillRunning(c)) break;
        ++command_;
        frame_ = 0;
        // A command without frames goes on to the next one in the same call, so dumps and checks
        // take no frame of their own.
        if (frames > 0) return true;
    }
    end(kCompleted);
    return false;
}

// Clearing script_ makes further advance calls return false until the next begin. A failure has
// already been logged by advance, so only completion is logged here.
void ScriptRunner::end(int result) {
    if (result == kCompleted) engine::Log::info("script done");
    result_ = result;
    script_ = nullptr;
}

}  // namespace app

#include "app/ScriptRunner.h"

#include <cmath>
#include <fstream>

#include "engine/Log.h"
#include "engine/Screen.h"

namespace app {

using engine::InputEvent;
using Kind = ScriptCommand::Kind;

ScriptRunner::ScriptRunner(engine::Engine& engine, Hooks hooks) : engine_(engine), hooks_(std::move(hooks)) {}

bool ScriptRunner::frames(int count) {
    for (int i = 0; i < count; ++i) {
        if (engine_.quitRequested()) return false;
        engine_.runFrame();
    }
    return !engine_.quitRequested();
}

bool ScriptRunner::press(InputEvent::Type type, float x, float y) {
    InputEvent event;
    event.type = type;
    // Scripts count y down from the top, as image tools do; the engine counts up.
    event.position = {x, static_cast<float>(engine::Screen::kHeight) - y};
    engine_.injectEvent(event);
    return frames(1);
}

std::optional<std::string> ScriptRunner::writeDump(const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out) out << hooks_.dump().dump(2) << '\n';
    if (!out) return "cannot write the dump " + file.string();
    return std::nullopt;
}

std::optional<std::string> ScriptRunner::execute(const ScriptCommand& c, bool& stop) {
    const double step = engine_.time().fixedStep().value_or(1.0 / 60.0);
    bool running = true;
    switch (c.kind) {
        case Kind::Frames:
            running = frames(c.count);
            break;
        case Kind::Wait:
            running = frames(static_cast<int>(std::lround(c.seconds / step)));
            break;
        case Kind::Down:
            running = press(InputEvent::Type::MouseDown, c.x, c.y);
            break;
        case Kind::Move:
            running = press(InputEvent::Type::MouseMove, c.x, c.y);
            break;
        case Kind::Up:
            running = press(InputEvent::Type::MouseUp, c.x, c.y);
            break;
        case Kind::Tap:
            running = press(InputEvent::Type::MouseDown, c.x, c.y) && press(InputEvent::Type::MouseUp, c.x, c.y);
            break;
        case Kind::Drag: {
            running = press(InputEvent::Type::MouseDown, c.x, c.y);
            for (int i = 1; running && i <= c.count; ++i) {
                const float t = static_cast<float>(i) / static_cast<float>(c.count);
                running = press(InputEvent::Type::MouseMove, c.x + (c.x2 - c.x) * t, c.y + (c.y2 - c.y) * t);
            }
            running = running && press(InputEvent::Type::MouseUp, c.x2, c.y2);
            break;
        }
        case Kind::TapObject: {
            const engine::SceneObject* object = engine_.find(c.text);
            if (!object) return "tapobj: no active object \"" + c.text + "\"";
            const auto centre = engine_.screenPointOf(*object);
            if (!centre) return "tapobj: \"" + c.text + "\" is not on the screen";
            const float y = static_cast<float>(engine::Screen::kHeight) - centre->y;
            running = press(InputEvent::Type::MouseDown, centre->x, y) && press(InputEvent::Type::MouseUp, centre->x, y);
            break;
        }
        case Kind::Key: {
            InputEvent event;
            event.type = InputEvent::Type::Key;
            event.key = c.text;
            engine_.injectEvent(event);
            running = frames(1);
            break;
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
            break;
        case Kind::ExpectLog:
            if (!engine::Log::contains(c.text)) return "expected a log line containing \"" + c.text + "\"";
            break;
        case Kind::Quit:
            stop = true;
            break;
    }
    if (!running) {
        engine::Log::info("script line " + std::to_string(c.line) + ": the game quit, the script ends here");
        stop = true;
    }
    return std::nullopt;
}

int ScriptRunner::run(const Script& script) {
    for (const ScriptCommand& command : script.commands()) {
        bool stop = false;
        if (const auto failure = execute(command, stop)) {
            engine::Log::error("script line " + std::to_string(command.line) + ": " + *failure);
            return kExpectationFailed;
        }
        if (stop) break;
    }
    engine::Log::info("script done");
    return kCompleted;
}

}  // namespace app

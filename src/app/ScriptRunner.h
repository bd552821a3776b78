#pragma once
// Plays a script against a running engine: input goes in as the backend's
// events would, frames run at the engine's fixed step, dumps and screenshots
// go to files, expectations stop the run.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Script.h"
#include "engine/Engine.h"

namespace app {

class ScriptRunner {
public:
    static constexpr int kCompleted = 0;
    static constexpr int kExpectationFailed = 1;
    static constexpr int kUnreadableLine = 2;

    struct Hooks {
        // Writes the frame shown last; an error message when it cannot.
        std::function<std::optional<std::string>(const std::filesystem::path&)> screenshot;
        // The scene as JSON, for `dump`.
        std::function<nlohmann::json()> dump;
    };

    ScriptRunner(engine::Engine& engine, Hooks hooks);

    // Runs every command; the exit code of the run. Every message names the
    // script line it is about.
    int run(const Script& script);
    // One command, as a script line runs it (autoplay drives the game this
    // way): a message when it failed; `stop` is set once the game quit or
    // the command was quit.
    std::optional<std::string> execute(const ScriptCommand& command, bool& stop);

private:
    // False once the game or the window asked to quit.
    bool frames(int count);
    bool press(engine::InputEvent::Type type, float x, float y);
    std::optional<std::string> writeDump(const std::filesystem::path& file);

    engine::Engine& engine_;
    Hooks hooks_;
};

}  // namespace app

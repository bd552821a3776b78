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
    // The same run one frame at a time, for a loop that hands every frame
    // back to its host (the browser): each advance() runs the commands up to
    // and including the next frame; false once the script has ended, with
    // result() its exit code. `script` outlives the run.
    void begin(const Script& script);
    bool advance();
    int result() const { return result_; }

    // One command as a script line runs it, in the pieces a player that
    // runs its own frames takes it in (autoplay drives the game this way).
    // What a command does before its first frame: all of an instant one's
    // work; a message when it failed; `stop` is set by quit.
    std::optional<std::string> open(const ScriptCommand& command, bool& stop);
    // How many frames the command runs (0: it acts between frames).
    int framesOf(const ScriptCommand& command) const;
    // Frame `index` of the command: its input, then the frame. False, with
    // the reason logged, when the game had quit before it.
    bool frame(const ScriptCommand& command, int index);
    // After a command's frames: false, logged, when the game quit meanwhile.
    bool stillRunning(const ScriptCommand& command);

private:
    std::optional<std::string> writeDump(const std::filesystem::path& file);
    void end(int result);

    engine::Engine& engine_;
    Hooks hooks_;
    // The run in progress (begin/advance).
    const Script* script_ = nullptr;
    std::size_t command_ = 0;
    int frame_ = 0;  // frames of the current command already run
    int result_ = kCompleted;
    // Where a tapobj presses: found as the command opens, kept for the release.
    engine::Vec2 tapAt_;
};

}  // namespace app

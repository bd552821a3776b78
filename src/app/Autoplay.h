#pragma once
// `--autoplay N`: a player that never tires. From the main menu it goes
// through the real menus (start, level select, continue), draws each level's
// answer with pointer drags through the script runner, the same input path a
// player's hand takes, waits for the win panel and presses continue. With a
// seed it also takes detours a restless player takes: retries, hints,
// rewarded videos, back-key round trips and trips through the menus.
// It plays a frame per step, so the host's loop goes on around it: a page
// draws what is played and stays live.
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/FrameTask.h"
#include "app/GameSetup.h"
#include "app/ScriptRunner.h"
#include "engine/Engine.h"
#include "engine/Math.h"

namespace app {

class Autoplay final : public GameSetup::Player {
public:
    static constexpr int kWon = 0;
    static constexpr int kFailed = 1;

    // Sets out to win `levels` levels; the first step() starts.
    Autoplay(engine::Engine& engine, ScriptRunner& runner, std::optional<unsigned> seed, int levels);
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    // One frame of the run. Logs one line per level ("autoplay: level L
    // won, S s used, K stars") and a summary at the end; the result is kWon
    // only when every level was won.
    bool step() override { return run_.step(); }
    int result() const override { return run_.result() ? kWon : kFailed; }

private:
    // Each gives false once the game quit or a wait ran out (the reason
    // kept for the summary).
    FrameTask run(ScriptCommand command);
    FrameTask frames(int count);
    FrameTask waitSeconds(double seconds);
    FrameTask waitUntil(std::string what, double seconds, std::function<bool()> done);
    FrameTask tap(std::string objectName);
    FrameTask tapNow(std::string objectName);
    FrameTask closePopups();
    // The popup `name` shows and takes no tap yet.
    bool guarded(const char* name) const;
    FrameTask key(std::string name);
    FrameTask press(ScriptCommand::Kind kind, engine::Vec2 screenPoint);
    bool settledIn(const std::string& scene) const;
    FrameTask waitSettled(std::string scene);

    FrameTask intoTheFirstLevel();
    bool boardReady() const;
    FrameTask waitForBoard();
    std::optional<engine::Vec2> nodePoint(const std::string& number) const;
    // Draws the answer's first `count` nodes (all when count is unset).
    FrameTask drawAnswer(std::optional<std::size_t> count = std::nullopt);
    FrameTask playLevel(int& level, int& secondsUsed, int& stars);

    // The detours a seed mixes in; each leaves a fresh board of a level ready
    // to draw.
    FrameTask detourBeforeDrawing();
    FrameTask detour(int pick);
    FrameTask retryMidStroke();
    bool buttonOn(const std::string& name) const;
    FrameTask openHintPanel();
    FrameTask spendHint();
    FrameTask watchRewardedVideo();
    FrameTask backKeyRoundTrip();
    FrameTask throughTheLevelSelect();
    FrameTask throughTheMainMenu();
    // After a win: sometimes the same level again.
    FrameTask leaveWinPanel();

    // The whole run.
    FrameTask play(int levels);

    bool chance(double p);

    engine::Engine& engine_;
    ScriptRunner& runner_;
    std::optional<std::mt19937> random_;
    std::string failure_;
    int detours_ = 0;
    int popupsClosed_ = 0;
    FrameTask run_;  // last: its body uses all of the above
};

}  // namespace app

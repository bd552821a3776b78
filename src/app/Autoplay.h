#pragma once
// `--autoplay N`: a player that never tires. From the main menu it goes
// through the real menus (start, level select, continue), draws each level's
// answer with pointer drags through the script runner, the same input path a
// player's hand takes, waits for the win panel and presses continue. With a
// seed it also takes detours a restless player takes: retries, hints,
// rewarded videos, back-key round trips and trips through the menus.
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/ScriptRunner.h"
#include "engine/Engine.h"
#include "engine/Math.h"

namespace app {

class Autoplay {
public:
    static constexpr int kWon = 0;
    static constexpr int kFailed = 1;

    Autoplay(engine::Engine& engine, ScriptRunner& runner, std::optional<unsigned> seed);

    // Wins `levels` levels; kWon only when every one was won. Logs one line
    // per level ("autoplay: level L won, S s used, K stars") and a summary.
    int run(int levels);

private:
    // Each returns false once the game quit or a wait ran out (logged).
    bool run(const ScriptCommand& command);
    bool frames(int count);
    bool waitSeconds(double seconds);
    bool waitUntil(const char* what, double seconds, const std::function<bool()>& done);
    bool tap(const std::string& objectName);
    bool tapNow(const std::string& objectName);
    bool closePopups();
    bool key(const std::string& name);
    bool press(ScriptCommand::Kind kind, engine::Vec2 screenPoint);
    bool settledIn(const std::string& scene) const;
    bool waitSettled(const std::string& scene);

    bool intoTheFirstLevel();
    bool boardReady() const;
    bool waitForBoard();
    std::optional<engine::Vec2> nodePoint(const std::string& number) const;
    // Draws the answer's first `count` nodes (all when count is unset).
    bool drawAnswer(std::optional<std::size_t> count = std::nullopt);
    bool playLevel(int& level, int& secondsUsed, int& stars);

    // The detours a seed mixes in; each leaves a fresh board of a level ready
    // to draw.
    bool detourBeforeDrawing();
    bool retryMidStroke();
    bool buttonOn(const std::string& name) const;
    bool spendHint();
    bool watchRewardedVideo();
    bool backKeyRoundTrip();
    bool throughTheLevelSelect();
    bool throughTheMainMenu();
    // After a win: sometimes the same level again.
    bool leaveWinPanel();

    bool chance(double p);

    engine::Engine& engine_;
    ScriptRunner& runner_;
    std::optional<std::mt19937> random_;
    std::string failure_;
    int detours_ = 0;
    int popupsClosed_ = 0;
};

}  // namespace app

#include "app/Autoplay.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#ifdef __EMSCRIPTEN__
#include <emscripten/heap.h>
#include <malloc.h>
#endif

#include "common/GameData.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/FileReader.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "panels/TipPanel.h"
#include "panels/WinPanel.h"
#include "puzzle/MainScript.h"

namespace app {
namespace {

using Kind = ScriptCommand::Kind;
using onestroke::GameData;

// A slide or a fade takes a second; a scene load a few frames more.
constexpr double kSceneSeconds = 4.0;
// A drawn stroke is judged in the frame of its last move.
constexpr double kWinSeconds = 3.0;
// A rewarded video counts down for a while before it pays out.
constexpr double kVideoSeconds = 60.0;
// Frames the pointer rests on each node of a stroke: the stroke input casts
// its ray once a frame.
constexpr int kFramesPerNode = 2;

template <class T>
T* componentOn(const engine::Engine& engine, const char* objectName) {
    engine::SceneObject* object = engine.find(objectName);
    return object ? object->getComponent<T>() : nullptr;
}

bool panelIdle(const onestroke::SlidePanel* panel, bool shown) {
    return panel && panel->canShow && panel->isShowed == shown;
}

// The win panel shows one picture per star count, "star0" to "star3"; the
// one switched on says what this win earned.
int shownStars(const engine::SceneObject& panel) {
    for (int n = 0; n <= 3; ++n) {
        const engine::SceneObject* picture = panel.findChild("star" + std::to_string(n));
        const engine::Image* image = picture ? picture->getComponent<engine::Image>() : nullptr;
        if (image && image->enabled()) return n;
    }
    return -1;
}

// Levels between two memory lines of a long run.
constexpr int kMemoryEvery = 10;

#ifdef __EMSCRIPTEN__
// A page's memory only ever grows: its size now is the most it has held.
// It starts at 16 MB, so the part of it allocated now is what shows the
// run's own growth.
std::string memoryText() {
    constexpr double kMb = 1024.0 * 1024.0;
    char text[96];
    std::snprintf(text, sizeof text, "WebAssembly memory %.1f MB, %.2f MB of it allocated",
                  static_cast<double>(emscripten_get_heap_size()) / kMb, static_cast<double>(mallinfo().uordblks) / kMb);
    return text;
}
#else
// "VmRSS" (resident now) or "VmHWM" (the most ever resident) of this
// process in MB; 0 where the system does not say.
double memoryMb(const std::string& field) {
    std::istringstream status(engine::FileReader::read("/proc/self/status").text.value_or(""));
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field + ":", 0) == 0) return std::atof(line.c_str() + field.size() + 1) / 1024.0;
    }
    return 0.0;
}

std::string memoryText() {
    char text[96];
    std::snprintf(text, sizeof text, "resident %.1f MB, peak %.1f MB", memoryMb("VmRSS"), memoryMb("VmHWM"));
    return text;
}
#endif

}  // namespace

Autoplay::Autoplay(engine::Engine& engine, ScriptRunner& runner, std::optional<unsigned> seed, int levels)
    : engine_(engine), runner_(runner), run_(play(levels)) {
    if (seed) random_.emplace(*seed);
}

bool Autoplay::chance(double p) {
    if (!random_) return false;
    return std::uniform_real_distribution<double>(0.0, 1.0)(*random_) < p;
}

// Every step of the player goes through the script runner, the path of a
// player's hand; false once the run cannot go on, with the reason kept.
FrameTask Autoplay::run(ScriptCommand command) {
    bool stop = false;
    if (const auto error = runner_.open(command, stop)) {
        failure_ = *error;
        co_return false;
    }
    const int count = runner_.framesOf(command);
    for (int i = 0; i < count && !stop; ++i) {
        if (runner_.frame(command, i)) {
            co_await FrameTask::frameEnded();
        } else {
            stop = true;
        }
    }
    if (!stop && !runner_.stillRunning(command)) stop = true;
    if (stop && failure_.empty()) failure_ = "the game quit";
    co_return !stop;
}

FrameTask Autoplay::frames(int count) {
    ScriptCommand command;
    command.kind = Kind::Frames;
    command.count = count;
    return run(command);
}

FrameTask Autoplay::waitSeconds(double seconds) {
    const double step = engine_.time().fixedStep().value_or(1.0 / 60.0);
    return frames(static_cast<int>(std::ceil(seconds / step)));
}

FrameTask Autoplay::waitUntil(std::string what, double seconds, std::function<bool()> done) {
    const double step = engine_.time().fixedStep().value_or(1.0 / 60.0);
    const int limit = static_cast<int>(std::ceil(seconds / step));
    for (int i = 0; i <= limit; ++i) {
        if (done()) co_return true;
        if (!co_await FrameTask::inOrder(closePopups(), frames(1))) co_return false;
    }
    failure_ = "waited " + std::to_string(static_cast<int>(seconds)) + " s for " + what;
    co_return false;
}

FrameTask Autoplay::press(Kind kind, engine::Vec2 screenPoint) {
    ScriptCommand command;
    command.kind = kind;
    // The runner takes script coordinates: y counts down from the top.
    command.x = screenPoint.x;
    command.y = static_cast<float>(engine::Screen::kHeight) - screenPoint.y;
    return run(command);
}

// What may come up over the game on its own: a full-screen ad after a win,
// the house ads and the rate prompt on the main menu. A player closes each
// and goes on with what they meant to do.
FrameTask Autoplay::closePopups() {
    static constexpr std::pair<const char*, const char*> kPopups[] = {
        {"InterstitialAd", "btnClose"},
        {"PanelHouseAd", "btnCloseAd"},
        {"PanelRate", "btnLater"},
    };
    for (const auto& [popup, closer] : kPopups) {
        if (!engine_.find(popup)) continue;
        ++popupsClosed_;
        if (!co_await tapNow(closer)) co_return false;
        for (int i = 0; i < 90 && engine_.find(popup); ++i) {
            if (!co_await frames(1)) co_return false;
        }
        if (engine_.find(popup)) {
            failure_ = std::string("\"") + popup + "\" did not close";
            co_return false;
        }
    }
    co_return true;
}

FrameTask Autoplay::tap(std::string objectName) {
    return FrameTask::inOrder(closePopups(), tapNow(std::move(objectName)));
}

FrameTask Autoplay::tapNow(std::string objectName) {
    ScriptCommand command;
    command.kind = Kind::TapObject;
    command.text = std::move(objectName);
    return run(command);
}

FrameTask Autoplay::key(std::string name) {
    ScriptCommand command;
    command.kind = Kind::Key;
    command.text = std::move(name);
    return run(command);
}

// The scene is in, its reveal is over and nothing covers it: a player's tap
// would land.
bool Autoplay::settledIn(const std::string& scene) const {
    return engine_.scenes().currentScene() == scene && !engine_.find("mask");
}

FrameTask Autoplay::waitSettled(std::string scene) {
    return waitUntil("the scene \"" + scene + "\" to show", kSceneSeconds, [this, scene] { return settledIn(scene); });
}

FrameTask Autoplay::intoTheFirstLevel() {
    return FrameTask::inOrder(waitSettled("MainMenu"), tap("btnStart"), waitSettled("LevelMenu"), tap("confirm"),
                              waitForBoard());
}

bool Autoplay::boardReady() const {
    const GameData& data = GameData::getInstance();
    const onestroke::MainScript* main = onestroke::MainScript::current();
    return settledIn("Game") && main && !main->lvAnswerData.empty() && !data.isWin && !data.isLock &&
           panelIdle(componentOn<onestroke::WinPanel>(engine_, "PanelWin"), false);
}

FrameTask Autoplay::waitForBoard() {
    if (co_await waitUntil("a board to play", kSceneSeconds, [this] { return boardReady(); })) co_return true;
    // Say what held it up.
    const GameData& data = GameData::getInstance();
    const onestroke::MainScript* main = onestroke::MainScript::current();
    failure_ += std::string(" (") + (settledIn("Game") ? "" : "not settled in the game scene, ") +
                (main ? "" : "no controller, ") + (main && main->lvAnswerData.empty() ? "no answer, " : "") +
                (data.isWin ? "won, " : "") + (data.isLock ? "locked, " : "") +
                (panelIdle(componentOn<onestroke::WinPanel>(engine_, "PanelWin"), false) ? "" : "win panel busy, ") +
                "level " + std::to_string(data.cLevel + 1) + ")";
    co_return false;
}

std::optional<engine::Vec2> Autoplay::nodePoint(const std::string& number) const {
    const engine::SceneObject* node = engine_.find("node_" + number);
    if (!node) return std::nullopt;
    return engine_.screenPointOf(*node);
}

FrameTask Autoplay::drawAnswer(std::optional<std::size_t> count) {
    const std::vector<std::string> answer = onestroke::MainScript::current()->lvAnswerData;
    const std::size_t n = std::min(count.value_or(answer.size()), answer.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto point = nodePoint(answer[i]);
        if (!point) {
            failure_ = "the answer's node " + answer[i] + " is not on the screen";
            co_return false;
        }
        if (!co_await FrameTask::inOrder(press(i == 0 ? Kind::Down : Kind::Move, *point), frames(kFramesPerNode - 1))) {
            co_return false;
        }
        if (i + 1 == n) {
            if (!co_await press(Kind::Up, *point)) co_return false;
        }
    }
    co_return true;
}

FrameTask Autoplay::playLevel(int& level, int& secondsUsed, int& stars) {
    if (random_) {
        if (!co_await detourBeforeDrawing()) co_return false;
    }
    GameData& data = GameData::getInstance();
    level = data.cLevel;
    if (!co_await drawAnswer()) co_return false;
    if (!co_await waitUntil("the win after the whole answer", kWinSeconds, [&] { return data.isWin; })) co_return false;
    secondsUsed = onestroke::MainScript::kClockStart - onestroke::MainScript::current()->timeCount;
    if (!co_await waitUntil("the win panel", kSceneSeconds, [this] {
            return panelIdle(componentOn<onestroke::WinPanel>(engine_, "PanelWin"), true);
        })) {
        co_return false;
    }
    stars = shownStars(*engine_.find("PanelWin"));
    co_return true;
}

FrameTask Autoplay::leaveWinPanel() {
    const std::string button = chance(0.15) ? "btnRetry" : "btnConti";
    auto panel = [this] { return componentOn<onestroke::WinPanel>(engine_, "PanelWin"); };
    // An ad that comes up as the button is pressed takes the press; then the
    // panel still waits and the press is made again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int adsBefore = popupsClosed_;
        if (!co_await tap(button)) co_return false;
        if (!co_await waitUntil("the next board", kSceneSeconds, [&] {
                return boardReady() || (popupsClosed_ > adsBefore && panelIdle(panel(), true));
            })) {
            co_return co_await waitForBoard();
        }
        if (boardReady()) co_return true;
    }
    co_return co_await waitForBoard();
}

FrameTask Autoplay::detourBeforeDrawing() {
    // At most a few per level, so the levels keep coming.
    for (int i = 0; i < 3 && chance(0.35); ++i) {
        ++detours_;
        if (!co_await detour(std::uniform_int_distribution<int>(0, 5)(*random_))) co_return false;
    }
    co_return true;
}

FrameTask Autoplay::detour(int pick) {
    switch (pick) {
        case 0:
            return retryMidStroke();
        case 1:
            return spendHint();
        case 2:
            return watchRewardedVideo();
        case 3:
            return backKeyRoundTrip();
        case 4:
            return throughTheLevelSelect();
        default:
            return throughTheMainMenu();
    }
}

FrameTask Autoplay::retryMidStroke() {
    // At most all nodes but the last: the stroke stops one link short of a win.
    const std::size_t nodes = onestroke::MainScript::current()->lvAnswerData.size();
    const std::size_t part = std::uniform_int_distribution<std::size_t>(1, std::max<std::size_t>(1, nodes - 1))(*random_);
    return FrameTask::inOrder(drawAnswer(part), tap("btnRetryB"), waitForBoard());
}

bool Autoplay::buttonOn(const std::string& name) const {
    const engine::SceneObject* object = engine_.find(name);
    const engine::Button* button = object ? object->getComponent<engine::Button>() : nullptr;
    return button && button->interactable();
}

FrameTask Autoplay::openHintPanel() {
    auto tipPanel = [this] { return componentOn<onestroke::TipPanel>(engine_, "PanelTip"); };
    co_return co_await FrameTask::inOrder(tap("btnTip"), waitUntil("the hint panel", kSceneSeconds, [&] {
        return panelIdle(tipPanel(), true);
    }));
}

FrameTask Autoplay::spendHint() {
    // A hint shown on a board switches the hint button off until the next board.
    if (!buttonOn("btnTip")) co_return true;
    if (!co_await openHintPanel()) co_return false;
    // With no hint left the yes button is greyed out.
    const bool spend = buttonOn("btnYes") && chance(0.8);
    const std::string answer = spend ? "btnYes" : "btnNo";
    if (!co_await FrameTask::inOrder(tap(answer), waitForBoard())) co_return false;
    // Written once the frames that stored the count are over: a test that
    // kills the game may hold the store to it.
    const GameData& data = GameData::getInstance();
    if (spend) {
        engine::Log::info("autoplay: hint on level " + std::to_string(data.cLevel + 1) + ", " +
                          std::to_string(data.tipRemain) + " left");
    }
    co_return true;
}

FrameTask Autoplay::watchRewardedVideo() {
    // A hint shown on a board switches the hint button off until the next board.
    if (!buttonOn("btnTip")) co_return true;
    if (!co_await openHintPanel()) co_return false;
    // The video is offered only once the hints are spent.
    const GameData& data = GameData::getInstance();
    if (data.tipRemain > 0) co_return co_await FrameTask::inOrder(tap("btnNo"), waitForBoard());
    const int before = data.tipRemain;
    // From here on the count may rise at any frame.
    engine::Log::info("autoplay: rewarded video on level " + std::to_string(data.cLevel + 1) + " starts");
    const engine::Log::Capture said;
    if (!co_await tap("btnReward")) co_return false;
    if (said.contains("no rewarded video to show")) {
        // The build has no ad service; the game said so and closed the panel.
        engine::Log::info("autoplay: no rewarded video on level " + std::to_string(data.cLevel + 1) + ", " +
                          std::to_string(data.tipRemain) + " left");
        co_return co_await waitForBoard();
    }
    if (!co_await waitUntil("the rewarded video's hints", kVideoSeconds,
                            [&] { return data.tipRemain > before && boardReady(); })) {
        co_return false;
    }
    engine::Log::info("autoplay: rewarded video on level " + std::to_string(data.cLevel + 1) + ", " +
                      std::to_string(data.tipRemain) + " left");
    co_return true;
}

FrameTask Autoplay::backKeyRoundTrip() {
    return FrameTask::inOrder(key("Escape"), waitSettled("LevelMenu"), tap("confirm"), waitForBoard());
}

FrameTask Autoplay::throughTheLevelSelect() {
    return FrameTask::inOrder(tap("btnMenu"), waitSettled("LevelMenu"), tap("confirm"), waitForBoard());
}

FrameTask Autoplay::throughTheMainMenu() {
    return FrameTask::inOrder(tap("btnMain"), waitSettled("MainMenu"), tap("btnStart"), waitSettled("LevelMenu"),
                              tap("confirm"), waitForBoard());
}

FrameTask Autoplay::play(int levels) {
    const double startTime = engine_.time().unscaledTime();
    int won = 0;
    bool ok = co_await intoTheFirstLevel();
    while (ok && won < levels) {
        int level = 0, secondsUsed = 0, stars = 0;
        ok = co_await playLevel(level, secondsUsed, stars);
        if (!ok) break;
        ++won;
        engine::Log::info("autoplay: level " + std::to_string(level + 1) + " won, " + std::to_string(secondsUsed) +
                          " s used, " + std::to_string(stars) + " stars");
        if (won % kMemoryEvery == 0) {
            engine::Log::info("autoplay: " + std::to_string(won) + " levels, frame " +
                              std::to_string(engine_.time().frameCount()) + ", " + memoryText());
        }
        if (won < levels) ok = co_await leaveWinPanel();
    }
    const std::string summary = std::to_string(won) + " of " + std::to_string(levels) + " levels won in " +
                                std::to_string(engine_.time().frameCount()) + " frames (" +
                                std::to_string(static_cast<long long>(engine_.time().unscaledTime() - startTime)) +
                                " s of game time), " + std::to_string(detours_) + " detours, " +
                                std::to_string(popupsClosed_) + " pop-ups closed, " + memoryText();
    if (ok) {
        engine::Log::info("autoplay: " + summary);
        co_return true;
    }
    engine::Log::error("autoplay: " + failure_ + "; " + summary + " (scene \"" + engine_.scenes().currentScene() +
                       "\")");
    co_return false;
}

}  // namespace app

/*
 * Builds the board of the level in play from its line in the level file, then keeps the clock and
 * the stroke's record until a win is stored. start() does the one-time setup and calls initData(),
 * which a retry runs again after clearGame(). Nodes are cloned before links, because links find
 * their ends by node name, and the board is centred last, once the nodes' bounds are known.
 * VornNode reaches this controller through GameData's main and reports the stroke's steps and the
 * win.
 */
#include "puzzle/MainScript.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "common/GameData.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Sprite.h"
#include "panels/WinPanel.h"
#include "puzzle/BoardNames.h"
#include "puzzle/Datas.h"
#include "puzzle/VornNode.h"
#include "puzzle/WinRecord.h"
#include "services/GameManager.h"
#include "services/Localization.h"

namespace onestroke {

namespace {

// std::atan2 answers in radians, while the bars' rotation is in degrees.
constexpr float kDegreesPerRadian = 57.29578f;

engine::Text* textOn(const engine::Engine& engine, std::string_view name) {
    engine::SceneObject* object = engine.find(name);
    return object ? object->getComponentInChildren<engine::Text>() : nullptr;
}

engine::Button* buttonOn(const engine::Engine& engine, std::string_view name) {
    engine::SceneObject* object = engine.find(name);
    return object ? object->getComponent<engine::Button>() : nullptr;
}

std::string levelName(int index) { return "level " + std::to_string(index + 1) + " of \"" + Datas::kResource + "\""; }

}  // namespace

void MainScript::start() {
    chessboard = engine().find("chessboard");
    container = engine().find("container");
    // Taken before initData(), which puts the container back here on every build; centre() adds to
    // the position it finds, so without this a retry would shift the board again.
    if (container) startPosition = container->position();
    clockStarted_ = engine().time().time();
    initData();
    refreshView();
    startRoutine("waitAsecond", waitAsecond());
    startRoutine("waitaframe", waitaframe());
    fadeOut();
}

MainScript* MainScript::current() { return dynamic_cast<MainScript*>(GameData::getInstance().main.get()); }

void MainScript::initData() {
    GameData& data = GameData::getInstance();
    data.resetData(prefs());
    data.main = this;
    nodeOrigin = engine().find("nodeOri");
    linkLine = engine().find("linkLine");
    Datas* datas = Datas::Instance(engine());
    // Read only after resetData(), so cLevel is the value that call leaves. Without a Datas object
    // the list is empty, and readLevel() logs that and gives an empty level.
    levelData = readLevel(datas ? datas->getData() : std::vector<std::string>{}, data.cLevel);
    if (container) container->setPosition(startPosition);
    stroke.clear();
    strokeSteps.clear();
    initLevelData();
}

// Pushes to both lists together, so strokeSteps[i] is the time of stroke[i]. With the clock
// started at 2.0 s, a node reached at 3.2504 s is noted as 1250 ms. Times run on through a retry,
// as only start() sets clockStarted_.
void MainScript::noteStroke(int node) {
    stroke.push_back(node);
    const double ms = (engine().time().time() - clockStarted_) * 1000.0;
    strokeSteps.push_back(static_cast<int>(std::lround(std::max(0.0, ms))));
}

rules::Level MainScript::readLevel(const std::vector<std::string>& lines, int index) const {
    // The sign is tested first because a negative index cast to size_t would become a huge number.
    if (index < 0 || static_cast<std::size_t>(index) >= lines.size()) {
        engine::Log::error("level index " + std::to_string(index) + " is outside the level file (" +
                           std::to_string(lines.size()) + " lines); the board stays empty");
        return {};
    }
    std::string why;
    std::optional<rules::Level> level = rules::Level::read(lines[static_cast<std::size_t>(index)], why);
    if (!level) {
        engine::Log::error(levelName(index) + " is not a level: " + why + "; the board stays empty");
        return {};
    }
    // Only a warning: the level is still returned and its board built.
    if (!level->hasAnswer) engine::Log::warn(levelName(index) + " has no answer list; it cannot be won");
    return std::move(*level);
}

void MainScript::initLevelData() {
    lvAnswerData = levelData.answer;
    // Moves still to make. VornNode takes one off for each newly travelled link and tests for the
    // win on what is left.
    GameData::getInstance().nLink = levelData.movesToWin();

    if (!container || !nodeOrigin || !linkLine) {
        engine::Log::error("the game scene lacks \"container\", \"nodeOri\" or \"linkLine\"; no board");
        return;
    }
    buildNodes();
    if (!levelData.brokenLink.empty()) {
        // Half a board cannot be played: show none, so nothing can be won by
        // a level the file got wrong.
        engine::Log::error(levelName(GameData::getInstance().cLevel) + ": " + levelData.brokenLink +
                           "; the board stays empty");
        clearGame();
        lvAnswerData.clear();
        GameData::getInstance().nLink = -1;
        return;
    }
    buildLinks();
    centre();
    engine::Log::info("board of level " + std::to_string(GameData::getInstance().cLevel + 1) + ": " +
                      std::to_string(levelData.nodeEntries) + " node entries, " + std::to_string(levelData.linkEntries) +
                      " link entries");
}

// Clones one node per entry, scaled by kUnit (200 level units become 3 board units), and gathers
// the bounds centre() needs. The name matters: buildLinks() finds nodes by it, and VornNode reads
// the number back out of it.
void MainScript::buildNodes() {
    for (const rules::Level::Node& entry : levelData.nodes) {
        engine::SceneObject& node = engine().clone(*nodeOrigin, container.get());
        const float x = entry.x * kUnit;
        const float y = entry.y * kUnit;
        node.setLocalPosition({x, y, 0.f});
        node.setName("node_" + entry.number);
        nodes.emplace_back(&node);
        // The first entry restarts the bounds, so a rebuilt board does not inherit those of the
        // one before.
        if (entry.entry == 0) {
            minx = maxx = x;
            miny = maxy = y;
        } else {
            minx = std::min(minx, x);
            maxx = std::max(maxx, x);
            miny = std::min(miny, y);
            maxy = std::max(maxy, y);
        }
    }
}

void MainScript::buildLinks() {
    for (const rules::Level::Link& entry : levelData.links) {
        engine::SceneObject* a = engine().find("node_" + entry.first);
        engine::SceneObject* b = engine().find("node_" + entry.second);
        if (!a || !b) continue;  // the level names only nodes it has; only a broken scene finds none
        engine::SceneObject& link = engine().clone(*linkLine, container.get());
        link.setPosition((a->position() + b->position()) / 2.f);
        link.setName(BoardNames::link(entry.a, entry.b));
        if (engine::SceneObject* bar = link.findChild("mc")) {
            // The factor multiplies the scale the bar already has: nodes 3 apart and a sprite 1.5
            // wide double it. Without a sprite, w is 0 and the length stays as cloned, which
            // avoids a division by zero.
            const float d = engine::Vec3::distance(a->localPosition(), b->localPosition());
            const auto* sprite = bar->getComponent<engine::Sprite>();
            const float w = sprite ? sprite->bounds().w : 0.f;
            const engine::Vec3 scale = bar->localScale();
            if (w > 0.f) bar->setLocalScale({d / w * scale.x, scale.y, 1.f});
            const engine::Vec3 pa = a->position();
            const engine::Vec3 pb = b->position();
            // The angle of the line from b to a, added to the bar's own rotation: a at (3, 3) and
            // b at (0, 0) turn it by 45 degrees.
            bar->setLocalRotation(bar->localRotation() + std::atan2(pa.y - pb.y, pa.x - pb.x) * kDegreesPerRadian);
        }
        // Each link moves to the front of the container's children, so all links come before the
        // nodes cloned earlier.
        link.setAsFirstSibling();
        // Links share the list with the nodes so that clearGame() removes both.
        nodes.emplace_back(&link);
    }
}

// Moves the container so that the middle of the nodes' bounds lies half a board from where the
// container stood. On a board 6 wide with nodes from x = 1 to 3 the shift is 3 - 1 - 1 = 1, so
// they span 2 to 4, around 3. The container must exist, which initLevelData() checks first.
void MainScript::centre() {
    const auto* board = chessboard ? chessboard->getComponent<engine::Sprite>() : nullptr;
    if (!board) {
        engine::Log::error("the game scene has no board sprite \"chessboard\"; the level is not centred");
        return;
    }
    const engine::Rect bounds = board->bounds();
    container->setPosition(container->position() + engine::Vec3{bounds.w * 0.5f - (maxx - minx) * 0.5f - minx,
                                                                 bounds.h * 0.5f - (maxy - miny) * 0.5f - miny, 0.f});
}

void MainScript::refreshView() {
    GameData& data = GameData::getInstance();
    if (engine::Text* tip = textOn(engine(), "btnTip")) tip->setText(std::to_string(data.tipRemain));
    if (engine::Text* level = textOn(engine(), "lb_level")) {
        level->setText(Localization::Get(engine(), "level") + " " + std::to_string(data.cLevel + 1));
    }
    // cLevel counts from 0, so the "lb_ins" object is hidden from the second level on.
    if (data.cLevel >= 1) {
        if (engine::SceneObject* ins = engine().find("lb_ins")) ins->setActive(false);
    }
    timeTxt = textOn(engine(), "timeTxt");
    Localization::SetCaption(engine(), "lb_ins", "lb_ins");
    Localization::SetCaption(engine(), "btnRetryB", "btnRetry");
    Localization::SetCaption(engine(), "btnMain", "btnReturn");
}

// Each run counts one second and starts the next run. The test comes after the wait, so a win
// during that second costs nothing, and the count stops at 0: the run that finds 0 ends the chain.
// A retry leaves timeCount as it is.
engine::Routine MainScript::waitAsecond() {
    co_await engine::waitSeconds(1.0);
    if (timeCount < 1 || GameData::getInstance().isWin) co_return;
    timeCount -= 1;
    startRoutine("waitAsecond", waitAsecond());
    if (timeTxt) timeTxt->setText(std::to_string(timeCount));
}

engine::Routine MainScript::waitaframe() { co_await engine::waitEndOfFrame(); }

void MainScript::gameWin() {
    GameManager::getInstance().playSfx("win");
    GameData& data = GameData::getInstance();
    // Ends the countdown at its next check, so the time left stays as it was rated.
    data.isWin = true;
    const int stars = rules::Scoring::starsFor(levelData.linkEntries, timeCount);

    engine::SceneObject* panel = engine().find("PanelWin");
    winpanel = panel ? panel->getComponent<WinPanel>() : nullptr;
    if (winpanel) {
        winpanel->showHidePanel(stars);
    } else {
        engine::Log::error("the game scene has no win panel \"PanelWin\"");
    }
    if (engine::Button* tip = buttonOn(engine(), "btnTip")) tip->setInteractable(false);

    // After the last level next wraps to 0, which cannot raise levelPassed. Elsewhere progress
    // only grows: winning level index 3 with levelPassed at 2 stores 4, while replaying index 1
    // changes nothing.
    const int next = data.cLevel < GameData::totalLevel - 1 ? data.cLevel + 1 : 0;
    if (data.levelPassed < next) {
        prefs().setInt("levelPassed", next);
        data.levelPassed = next;
    }
    const std::string level = std::to_string(data.cLevel);
    // Score, stars and stroke are replaced together or not at all, so the stored stroke is the one
    // that earned the stored score. A level without a score counts as 0.
    if (!rules::Scoring::improves(prefs().getInt("levelScore_" + level, 0), timeCount)) return;
    prefs().setInt("levelScore_" + level, timeCount);
    prefs().setInt("levelStar_" + level, stars);
    WinRecord::store(prefs(), data.cLevel, stroke, strokeSteps, timeCount);
    if (data.cLevel >= 0 && data.lvStar.size() > static_cast<std::size_t>(data.cLevel)) {
        data.lvStar[static_cast<std::size_t>(data.cLevel)] = stars;
    }
    // Totalled from the preferences, so it must follow the writes above; submitGameCenter() comes
    // after it.
    data.bestScore = GameData::totalScore(prefs());
    GameManager::getInstance().submitGameCenter();
}

void MainScript::clearGame() {
    for (const engine::Ref<engine::SceneObject>& object : nodes) {
        // Destroyed at once, not at the end of the frame: a retry rebuilds straight away under the
        // same names, and a lookup by name must not meet an old object.
        if (object) engine().destroyImmediate(*object);
    }
    nodes.clear();
    // currentNode is static and outlasts the board; emptied, it makes the next press start a new
    // stroke.
    VornNode::currentNode = nullptr;
    if (engine::Button* tip = buttonOn(engine(), "btnTip")) tip->setInteractable(true);
}

void MainScript::OnRetryClick() {
    GameManager::getInstance().playSfx("click");
    clearGame();
    initData();
}

// Only asks for the fade, passing the scene's name; a control with another name just clicks.
void MainScript::buttonHandler(engine::SceneObject& control) {
    GameManager::getInstance().playSfx("click");
    if (control.name() == "btnMain") {
        fadeIn("MainMenu");
    } else if (control.name() == "btnMenu") {
        fadeIn("LevelMenu");
    }
}

void MainScript::hideParticle() {
    if (engine::SceneObject* particle = engine().find("particle")) particle->setActive(false);
}

void MainScript::loadMainScene() {
    hideParticle();
    scenes().loadScene("MainMenu");
}

void MainScript::loadLevelScene() {
    hideParticle();
    scenes().loadScene("LevelMenu");
}

void MainScript::describe(nlohmann::json& out) const {
    ScreenFade::describe(out);
    out["timeCount"] = timeCount;
    out["lvAnswerData"] = lvAnswerData;
    out["stroke"] = stroke;
    out["strokeSteps"] = strokeSteps;
}

}  // namespace onestroke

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
    if (container) startPosition = container->position();
    clockStarted_ = engine().time().time();
    initData();
    refreshView();
    startRoutine("waitAsecond", waitAsecond());
    startRoutine("waitaframe", waitaframe());
    fadeOut();
}

void MainScript::initData() {
    GameData& data = GameData::getInstance();
    data.resetData(prefs());
    data.main = this;
    nodeOrigin = engine().find("nodeOri");
    linkLine = engine().find("linkLine");
    Datas* datas = Datas::Instance(engine());
    levelData = readLevel(datas ? datas->getData() : std::vector<std::string>{}, data.cLevel);
    if (container) container->setPosition(startPosition);
    stroke.clear();
    strokeSteps.clear();
    initLevelData();
}

void MainScript::noteStroke(int node) {
    stroke.push_back(node);
    const double ms = (engine().time().time() - clockStarted_) * 1000.0;
    strokeSteps.push_back(static_cast<int>(std::lround(std::max(0.0, ms))));
}

engine::Json MainScript::readLevel(const std::vector<std::string>& lines, int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= lines.size()) {
        engine::Log::error("level index " + std::to_string(index) + " is outside the level file (" +
                           std::to_string(lines.size()) + " lines); the board stays empty");
        return {};
    }
    engine::Json level = engine::Json::parse(lines[static_cast<std::size_t>(index)]);
    bool wellFormed = level.isArray() && level[0].isArray() && level[1].isArray();
    for (int list = 0; list < 2 && wellFormed; ++list) {
        for (int k = 0; k < level[list].count(); ++k) wellFormed = wellFormed && level[list][k].isArray();
    }
    if (!wellFormed) {
        engine::Log::error(levelName(index) +
                           " is not a level: it must be an array of a node list and a link list of arrays, then the"
                           " answer; the board stays empty");
        return {};
    }
    if (!level[2].isArray()) engine::Log::warn(levelName(index) + " has no answer list; it cannot be won");
    return level;
}

void MainScript::initLevelData() {
    const engine::Json answer = levelData[2];
    const int n = answer.count();
    lvAnswerData.assign(static_cast<std::size_t>(n), std::string());
    for (int i = 0; i < n; ++i) lvAnswerData[static_cast<std::size_t>(i)] = answer[i].str();
    GameData::getInstance().nLink = n - 1;

    if (!container || !nodeOrigin || !linkLine) {
        engine::Log::error("the game scene lacks \"container\", \"nodeOri\" or \"linkLine\"; no board");
        return;
    }
    buildNodes();
    if (!buildLinks()) {
        // Half a board cannot be played: show none, so nothing can be won by
        // a level the file got wrong.
        clearGame();
        lvAnswerData.clear();
        GameData::getInstance().nLink = -1;
        return;
    }
    centre();
    engine::Log::info("board of level " + std::to_string(GameData::getInstance().cLevel + 1) + ": " +
                      std::to_string(levelData[0].count()) + " node entries, " + std::to_string(levelData[1].count()) +
                      " link entries");
}

void MainScript::buildNodes() {
    const engine::Json nodeList = levelData[0];
    const engine::Json linkList = levelData[1];
    std::string number;
    float x = 0.f;
    for (int k = 0; k < nodeList.count(); ++k) {
        const engine::Json entry = nodeList[k];
        for (int j = 0; j < entry.count(); ++j) {
            if (j == 0) {
                // The marker and the first end of the link entry of the same
                // position decide whether the entry gets a number of its own.
                if (!(entry[0] == "") && !(linkList[k][0] == 0)) number = std::to_string(k + 1);
            } else if (j == 1) {
                x = entry[1].toFloat() * kUnit;
            } else {
                const float v = entry[j].toFloat();
                if (j % 3 != 2) continue;
                engine::SceneObject& node = engine().clone(*nodeOrigin, container.get());
                const float y = v * kUnit;
                node.setLocalPosition({x, y, 0.f});
                node.setName("node_" + number);
                nodes.emplace_back(&node);
                if (k == 0) {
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
    }
}

bool MainScript::buildLinks() {
    const engine::Json linkList = levelData[1];
    const int index = GameData::getInstance().cLevel;
    std::string first;
    for (int k = 0; k < linkList.count(); ++k) {
        const engine::Json entry = linkList[k];
        // Only the first two positions matter; later ones are ignored.
        if (entry.count() >= 1 && !(entry[0] == "") && !(entry[0] == 0)) first = entry[0].str();
        if (entry.count() < 2) continue;
        const std::string second = entry[1].str();
        engine::SceneObject* a = engine().find("node_" + first);
        engine::SceneObject* b = engine().find("node_" + second);
        const std::optional<int> na = BoardNames::decimal(first);
        const std::optional<int> nb = BoardNames::decimal(second);
        if (!a || !b || !na || !nb) {
            engine::Log::error(levelName(index) + ": link entry " + std::to_string(k + 1) + " joins \"" + first +
                               "\" and \"" + second + "\", which are not both nodes of the level; the board stays empty");
            return false;
        }
        engine::SceneObject& link = engine().clone(*linkLine, container.get());
        link.setPosition((a->position() + b->position()) / 2.f);
        link.setName(BoardNames::link(*na, *nb));
        if (engine::SceneObject* bar = link.findChild("mc")) {
            const float d = engine::Vec3::distance(a->localPosition(), b->localPosition());
            const auto* sprite = bar->getComponent<engine::Sprite>();
            const float w = sprite ? sprite->bounds().w : 0.f;
            const engine::Vec3 scale = bar->localScale();
            if (w > 0.f) bar->setLocalScale({d / w * scale.x, scale.y, 1.f});
            const engine::Vec3 pa = a->position();
            const engine::Vec3 pb = b->position();
            bar->setLocalRotation(bar->localRotation() + std::atan2(pa.y - pb.y, pa.x - pb.x) * kDegreesPerRadian);
        }
        link.setAsFirstSibling();
        nodes.emplace_back(&link);
    }
    return true;
}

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
    if (data.cLevel >= 1) {
        if (engine::SceneObject* ins = engine().find("lb_ins")) ins->setActive(false);
    }
    timeTxt = textOn(engine(), "timeTxt");
    Localization::SetCaption(engine(), "lb_ins", "lb_ins");
    Localization::SetCaption(engine(), "btnRetryB", "btnRetry");
    Localization::SetCaption(engine(), "btnMain", "btnReturn");
}

engine::Routine MainScript::waitAsecond() {
    co_await engine::waitSeconds(1.0);
    if (timeCount < 1 || GameData::getInstance().isWin) co_return;
    timeCount -= 1;
    startRoutine("waitAsecond", waitAsecond());
    if (timeTxt) timeTxt->setText(std::to_string(timeCount));
}

engine::Routine MainScript::waitaframe() { co_await engine::waitEndOfFrame(); }

int MainScript::starsFor(int links, int timeLeft) {
    const int h = links / 2;
    // Worked out in single precision on purpose: 18 / 1.2f falls just short
    // of 15, and the stars players have earned were rated that way.
    const int a = static_cast<int>(static_cast<float>(h) / 1.2f);
    const int used = kClockStart - timeLeft;
    if (used <= a + 2) return 3;
    if (used <= a + 7) return 2;
    if (used <= a + 22) return 1;
    return 0;
}

void MainScript::gameWin() {
    GameManager::getInstance().playSfx("win");
    GameData& data = GameData::getInstance();
    data.isWin = true;
    const int stars = starsFor(levelData[1].count(), timeCount);

    engine::SceneObject* panel = engine().find("PanelWin");
    winpanel = panel ? panel->getComponent<WinPanel>() : nullptr;
    if (winpanel) {
        winpanel->showHidePanel(stars);
    } else {
        engine::Log::error("the game scene has no win panel \"PanelWin\"");
    }
    if (engine::Button* tip = buttonOn(engine(), "btnTip")) tip->setInteractable(false);

    const int next = data.cLevel < GameData::totalLevel - 1 ? data.cLevel + 1 : 0;
    if (data.levelPassed < next) {
        prefs().setInt("levelPassed", next);
        data.levelPassed = next;
    }
    const std::string level = std::to_string(data.cLevel);
    if (prefs().getInt("levelScore_" + level, 0) >= timeCount) return;
    prefs().setInt("levelScore_" + level, timeCount);
    prefs().setInt("levelStar_" + level, stars);
    WinRecord::store(prefs(), data.cLevel, stroke, strokeSteps, timeCount);
    if (data.cLevel >= 0 && data.lvStar.size() > static_cast<std::size_t>(data.cLevel)) {
        data.lvStar[static_cast<std::size_t>(data.cLevel)] = stars;
    }
    data.bestScore = GameData::totalScore(prefs());
    GameManager::getInstance().submitGameCenter();
}

void MainScript::clearGame() {
    for (const engine::Ref<engine::SceneObject>& object : nodes) {
        if (object) engine().destroyImmediate(*object);
    }
    nodes.clear();
    VornNode::currentNode = nullptr;
    if (engine::Button* tip = buttonOn(engine(), "btnTip")) tip->setInteractable(true);
}

void MainScript::OnRetryClick() {
    GameManager::getInstance().playSfx("click");
    clearGame();
    initData();
}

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

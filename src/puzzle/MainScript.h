#pragma once
// The game scene's screen controller: it builds the board of the level in
// play, runs the level clock, rates and stores a win, rebuilds the board on
// retry, and leaves the scene through its menu buttons under a fade.
#include <string>
#include <vector>

#include "common/ScreenFade.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "engine/Text.h"
#include "rules/Level.h"
#include "rules/Scoring.h"

namespace onestroke {

class WinPanel;

class MainScript final : public ScreenFade {
public:
    static constexpr int kClockStart = rules::Scoring::kClockStart;
    // Level units to board units.
    static constexpr float kUnit = 0.015f;

    MainScript() : ScreenFade(engine::Clock::Scaled) {}

    // The controller of the last board built (`GameData.main`); none once its
    // scene is gone.
    static MainScript* current();

    int timeCount = kClockStart;
    engine::Ref<engine::Text> timeTxt;
    engine::Ref<engine::SceneObject> chessboard;
    engine::Ref<engine::SceneObject> container;
    engine::Vec3 startPosition;
    engine::Ref<engine::SceneObject> nodeOrigin;
    engine::Ref<engine::SceneObject> linkLine;
    // Every node and link object of the board, nodes first, in build order.
    std::vector<engine::Ref<engine::SceneObject>> nodes;
    // The level line as read; an empty level when the line is not one.
    rules::Level levelData;
    std::vector<std::string> lvAnswerData;
    float minx = 0.f;
    float miny = 0.f;
    float maxx = 0.f;
    float maxy = 0.f;
    engine::Ref<engine::SceneObject> panelWin;
    engine::Ref<WinPanel> winpanel;
    // The stroke on the board in play: the node numbers in the order it
    // reached them, the start node first, and when, in milliseconds since the
    // level clock started. A won level keeps them with its best score.
    std::vector<int> stroke;
    std::vector<int> strokeSteps;

    void initData();
    void initLevelData();
    void refreshView();
    void gameWin();
    // The stroke reached `node`: its start, or the far end of a travelled link.
    void noteStroke(int node);
    void clearGame();
    void OnRetryClick();
    // The scene's menu buttons, told apart by the pressed button's name.
    void buttonHandler(engine::SceneObject& control);
    void loadMainScene();
    void loadLevelScene();

    void describe(nlohmann::json& out) const override;

protected:
    void start() override;

private:
    engine::Routine waitAsecond();
    engine::Routine waitaframe();
    void hideParticle();
    // The level of line `index`, or an empty one (with the reason in the log)
    // when the file has no such line or the line is not a level.
    rules::Level readLevel(const std::vector<std::string>& lines, int index) const;
    void buildNodes();
    void buildLinks();
    void centre();

    double clockStarted_ = 0.0;  // the scaled time the level clock counts from
};

}  // namespace onestroke

#include "scenes/GameScene.h"

#include "engine/RectTransform.h"
#include "puzzle/MainScript.h"
#include "puzzle/RetryCue.h"
#include "puzzle/WinConfetti.h"
#include "scenes/GameBoard.h"
#include "scenes/GamePanels.h"
#include "scenes/UiKit.h"

namespace onestroke {

namespace {

constexpr engine::Color kMuted{0.66f, 0.71f, 0.85f, 1.f};
constexpr engine::Color kBadge{0.96f, 0.97f, 1.f, 1.f};
constexpr engine::Color kBadgeText{0.09f, 0.11f, 0.20f, 1.f};
constexpr engine::Color kRetryAlert{0.86f, 0.30f, 0.30f, 1.f};

// The hint button: its caption, and the hint count on a round badge. The
// count is the first text under the button, which is where the controller
// writes it.
void hintButton(engine::SceneObject& canvas) {
    engine::Button& button = ui::button(canvas, "btnTip", {115.f, -280.f}, {200.f, 70.f}, "btnTip");
    engine::SceneObject& object = button.sceneObject();
    object.findChild("Text")->setLocalPosition({-22.f, 0.f, 0.f});
    engine::SceneObject& badge = object.engine().createObject("badge", &object);
    badge.setLocalPosition({62.f, 0.f, 0.f});
    badge.addComponent<engine::RectTransform>().setSize({46.f, 46.f});
    auto& disc = badge.addComponent<engine::Image>();
    disc.setShape(engine::ShapeKind::Circle);
    disc.setColor(kBadge);
    disc.setRaycastTarget(false);
    badge.setAsFirstSibling();
    ui::label(badge, "count", {0.f, 0.f}, {46.f, 46.f}, 26, "", kBadgeText);
}

}  // namespace

void GameScene::build(engine::Engine& engine, const platform::Settings& settings) {
    ui::localization(engine);
    // The screen canvas first: it is the scene's "Canvas" when looked up by
    // name, ahead of the small canvases on the nodes.
    engine::SceneObject& canvas = ui::canvas(engine);
    GameBoard::build(engine);
    auto& controller = engine.createObject("MainScript").addComponent<MainScript>();

    ui::bindObjectClick(ui::button(canvas, "btnMain", {-165.f, 350.f}, {130.f, 56.f}, "btnReturn", ui::kPanel),
                        controller, &MainScript::buttonHandler);
    ui::bindObjectClick(ui::button(canvas, "btnMenu", {165.f, 350.f}, {130.f, 56.f}, "btnLevels", ui::kPanel),
                        controller, &MainScript::buttonHandler);
    ui::label(canvas, "lb_level", {0.f, 350.f}, {190.f, 56.f}, 30, "", ui::kAccent);
    ui::label(canvas, "timeTxt", {0.f, 292.f}, {200.f, 44.f}, 36, std::to_string(MainScript::kClockStart));
    ui::label(canvas, "lb_ins", {0.f, -190.f}, {440.f, 50.f}, 18, "", kMuted);
    engine::Button& retry = ui::button(canvas, "btnRetryB", {-115.f, -280.f}, {200.f, 70.f}, "", ui::kPanel);
    ui::bindClick(retry, controller, &MainScript::OnRetryClick);
    retry.sceneObject().addComponent<RetryCue>(ui::kPanel, kRetryAlert);
    hintButton(canvas);
    engine.createObject("particle").addComponent<WinConfetti>(GameBoard::kConfettiOrder);

    GamePanels::build(engine, canvas, settings);
    controller.mask = &ui::fadeMask(canvas);
}

}  // namespace onestroke

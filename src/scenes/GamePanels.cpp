/*
 * Builds two sliding cards under the canvas and ties their buttons to the WinPanel and TipPanel
 * components placed on them. panel() makes the card both share, and the two build functions fill
 * it with labels, buttons and star pictures. The hint button is looked up by name rather than made
 * here, so it has to exist before GamePanels::build() runs.
 */
#include "scenes/GamePanels.h"

#include <string>

#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "panels/StarPicture.h"
#include "panels/TipPanel.h"
#include "panels/WinPanel.h"
#include "scenes/UiKit.h"
#include "services/TextLocalizer.h"

namespace onestroke {

namespace {

constexpr engine::Vec2 kPanelSize{440.f, 340.f};
constexpr engine::Color kFrame{0.42f, 0.50f, 0.82f, 1.f};
constexpr engine::Color kFace{0.13f, 0.16f, 0.29f, 1.f};
constexpr engine::Color kRibbon{0.09f, 0.11f, 0.21f, 1.f};
constexpr engine::Color kStarDim{0.30f, 0.33f, 0.46f, 1.f};
constexpr engine::Color kSecondary{0.40f, 0.45f, 0.60f, 1.f};
constexpr engine::Color kReward{0.25f, 0.68f, 0.42f, 1.f};

// The position is relative to the parent's origin, so directly on a card y counts up from the
// bottom edge, while inside a star ribbon it counts from the ribbon's centre.
engine::Image& image(engine::SceneObject& parent, std::string name, engine::Vec2 position, engine::Vec2 size,
                     engine::ShapeKind shape, float param, engine::Color color) {
    engine::SceneObject& object = parent.engine().createObject(std::move(name), &parent);
    object.setLocalPosition({position.x, position.y, 0.f});
    object.addComponent<engine::RectTransform>().setSize(size);
    auto& picture = object.addComponent<engine::Image>();
    picture.setShape(shape, param);
    picture.setColor(color);
    return picture;
}

// A framed card whose origin is its bottom edge: at the hidden height it lies
// wholly above the screen, and shown it hangs over the upper half of the
// board. Its face catches presses, so nothing under it is touched.
engine::SceneObject& panel(engine::SceneObject& canvas, std::string name) {
    engine::SceneObject& object = canvas.engine().createObject(std::move(name), &canvas);
    object.setLocalPosition({0.f, SlidePanel::kHiddenY, 0.f});
    auto& rect = object.addComponent<engine::RectTransform>();
    rect.setSize(kPanelSize);
    // With the pivot in the middle of the bottom edge, the card spans y from 0 to 340 and x from
    // -220 to 220 in its children's coordinates. Moving the pivot would shift everything placed on
    // it.
    rect.setPivot({0.5f, 0.f});
    auto& frame = object.addComponent<engine::Image>();
    frame.setShape(engine::ShapeKind::RoundedRect, 0.12f);
    frame.setColor(kFrame);
    // Centred at half the card's height and 8 smaller both ways, which leaves a border of 4 of the
    // frame's colour all round.
    image(object, "face", {0.f, kPanelSize.y / 2.f}, {kPanelSize.x - 8.f, kPanelSize.y - 8.f},
          engine::ShapeKind::RoundedRect, 0.11f, kFace);
    return object;
}

// "starN": N gold stars and the rest dim on a dark ribbon, the middle star
// larger and raised, switched off until a win shows it.
void starPicture(engine::SceneObject& panel, int stars) {
    engine::Image& ribbon = image(panel, "star" + std::to_string(stars), {0.f, 190.f}, {320.f, 110.f},
                                  engine::ShapeKind::RoundedRect, 0.5f, kRibbon);
    ribbon.setEnabled(false);
    ribbon.setRaycastTarget(false);
    engine::SceneObject& picture = ribbon.sceneObject();
    picture.addComponent<StarPicture>();
    constexpr struct {
        float x, y, size;
    } kSlots[] = {{-95.f, -6.f, 78.f}, {0.f, 8.f, 96.f}, {95.f, -6.f, 78.f}};
    for (int i = 0; i < 3; ++i) {
        // With stars = 2, slots 0 and 1 become "lit0" and "lit1" in gold and slot 2 becomes
        // "dim2".
        const bool lit = i < stars;
        engine::Image& star = image(picture, (lit ? "lit" : "dim") + std::to_string(i), {kSlots[i].x, kSlots[i].y},
                                    {kSlots[i].size, kSlots[i].size}, engine::ShapeKind::Star, 0.f,
                                    lit ? ui::kAccent : kStarDim);
        // Each star is an image with its own switch, so showing one picture means enabling the
        // ribbon and its three stars, four images in all.
        star.setEnabled(false);
        star.setRaycastTarget(false);
    }
}

void buildWinPanel(engine::SceneObject& canvas) {
    engine::SceneObject& object = panel(canvas, "PanelWin");
    auto& winPanel = object.addComponent<WinPanel>();
    ui::label(object, "txtComplete", {0.f, 290.f}, {400.f, 56.f}, 36, "", ui::kAccent);
    // Four pictures, "star0" to "star3", lie in the same place, so at most one should be switched
    // on at a time. Zero has its own picture, with all three stars dim.
    for (int stars = 0; stars <= 3; ++stars) starPicture(object, stars);
    ui::bindClick(ui::button(object, "btnRetry", {-105.f, 62.f}, {180.f, 72.f}, "", kSecondary), winPanel,
                  &WinPanel::OnRetryEventHandler);
    ui::bindClick(ui::button(object, "btnConti", {105.f, 62.f}, {180.f, 72.f}, ""), winPanel,
                  &WinPanel::OnContinueEventHandler);
}

void buildTipPanel(engine::Engine& engine, engine::SceneObject& canvas, const platform::Settings& settings) {
    engine::SceneObject& object = panel(canvas, "PanelTip");
    auto& tipPanel = object.addComponent<TipPanel>();
    // Copied into the panel while the scene is being built; nothing here follows a later change of
    // the setting.
    tipPanel.developerKeysOn = settings.getBool("developerKeys");
    ui::label(object, "tipTitle", {0.f, 276.f}, {400.f, 84.f}, 28);
    ui::bindClick(ui::button(object, "btnYes", {-105.f, 188.f}, {180.f, 68.f}, ""), tipPanel, &TipPanel::yesHandler);
    ui::bindClick(ui::button(object, "btnNo", {105.f, 188.f}, {180.f, 68.f}, "", kSecondary), tipPanel,
                  &TipPanel::noHandler);
    // What is offered once no hint is left: the wait for a free one, or a video.
    engine::Text& countdown = ui::label(object, "lb_notip", {0.f, 116.f}, {400.f, 56.f}, 21, "", ui::kAccent);
    countdown.setEnabled(false);
    engine::Button& reward = ui::button(object, "btnReward", {0.f, 48.f}, {380.f, 60.f}, "btnReward", kReward);
    ui::bindClick(reward, tipPanel, &TipPanel::viewReward);
    // The panel is given the button's whole object, not its Button component. Unlike the countdown
    // above, it is not switched off here.
    tipPanel.button_reward = &reward.sceneObject();

    // A missing object and an object without a Button both end in the warning. The panel is
    // complete by then, so the scene still builds, but nothing here opens it.
    engine::SceneObject* hintButton = engine.find("btnTip");
    if (auto* button = hintButton ? hintButton->getComponent<engine::Button>() : nullptr) {
        ui::bindClick(*button, tipPanel, &TipPanel::showTipPanel);
    } else {
        engine::Log::warn("the game scene has no hint button \"btnTip\" to open the hint panel");
    }
}

}  // namespace

void GamePanels::build(engine::Engine& engine, engine::SceneObject& canvas, const platform::Settings& settings) {
    buildTipPanel(engine, canvas, settings);
    // Built second, so it is the later sibling and lies over the hint panel should both be on
    // screen.
    buildWinPanel(canvas);
    // Below the fade cover, which must stay on top of everything.
    if (engine::SceneObject* mask = canvas.findChild("mask")) mask->setSiblingIndex(static_cast<int>(canvas.childCount()) - 1);
}

}  // namespace onestroke

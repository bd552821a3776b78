#include "scenes/MainMenuScene.h"

#include <cmath>
#include <utility>

#include "engine/RectTransform.h"
#include "menus/AppExit.h"
#include "menus/PanelMain.h"
#include "menus/ShopPanel.h"
#include "scenes/ServiceManagerObject.h"
#include "scenes/UiKit.h"
#include "services/TextLocalizer.h"

namespace onestroke {

namespace {

// A small board under the title: four nodes and the five links of one
// stroke, so the menu shows at a glance what the game is.
void emblem(engine::SceneObject& parent) {
    engine::SceneObject& emblem = parent.engine().createObject("emblem", &parent);
    emblem.setLocalPosition({0.f, 95.f, 0.f});
    constexpr engine::Vec2 nodes[] = {{-70.f, 40.f}, {70.f, 40.f}, {70.f, -40.f}, {-70.f, -40.f}};
    constexpr std::pair<int, int> links[] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 2}};
    for (const auto& [a, b] : links) {
        const engine::Vec2 from = nodes[a];
        const engine::Vec2 to = nodes[b];
        const float dx = to.x - from.x;
        const float dy = to.y - from.y;
        engine::Image& link = ui::image(emblem, "link", {(from.x + to.x) / 2.f, (from.y + to.y) / 2.f},
                                        {std::sqrt(dx * dx + dy * dy), 8.f}, engine::ShapeKind::Bar, ui::kAccent);
        link.sceneObject().setLocalRotation(std::atan2(dy, dx) * 180.f / 3.14159265f);
    }
    for (const engine::Vec2 at : nodes) {
        ui::image(emblem, "node", at, {34.f, 34.f}, engine::ShapeKind::Circle, ui::kTextLight);
        ui::image(emblem, "nodeCore", at, {18.f, 18.f}, engine::ShapeKind::Circle, ui::kButton);
    }
}

// A round button with a glyph and a translated caption under it, to match
// the sound switches beside it.
engine::Button& roundButton(engine::SceneObject& parent, std::string name, engine::Vec2 position, std::string glyph,
                            std::string_view captionKey) {
    engine::Button& button = ui::button(parent, std::move(name), position, {84.f, 84.f}, "");
    button.sceneObject().getComponent<engine::Image>()->setShape(engine::ShapeKind::Circle);
    engine::Text* caption = button.sceneObject().getComponentInChildren<engine::Text>();
    caption->setText(std::move(glyph));
    ui::label(button.sceneObject(), "caption", {0.f, -62.f}, {160.f, 32.f}, 20)
        .sceneObject()
        .addComponent<TextLocalizer>(std::string(captionKey));
    return button;
}

// Hints are the game's currency; until they are sold, the shop says how
// they come back for free.
engine::SceneObject& shop(engine::SceneObject& canvas) {
    engine::SceneObject& panel = canvas.engine().createObject("PanelShop", &canvas);
    panel.addComponent<engine::RectTransform>().setSize({480.f, 800.f});
    // Dims the menu and keeps its buttons from taking presses meant for the shop.
    panel.addComponent<engine::Image>().setColor({0.f, 0.f, 0.f, 0.65f});
    auto& controller = panel.addComponent<ShopPanel>();

    // Tall enough for the words on how hints come back in every language,
    // and below the captions of the top row.
    engine::Image& card = ui::image(panel, "card", {0.f, -12.f}, {400.f, 510.f}, engine::ShapeKind::RoundedRect,
                                    ui::kPanel, 0.12f);
    card.setRaycastTarget(true);
    engine::SceneObject& body = card.sceneObject();
    ui::label(body, "shopTitle", {0.f, 208.f}, {360.f, 60.f}, 40, "", ui::kAccent)
        .sceneObject()
        .addComponent<TextLocalizer>("shopTitle");
    ui::image(body, "hintIcon", {0.f, 150.f}, {48.f, 48.f}, engine::ShapeKind::Star, ui::kAccent);
    ui::label(body, "shopBody", {0.f, -12.f}, {340.f, 250.f}, 21).sceneObject().addComponent<TextLocalizer>("shopBody");
    ui::bindClick(ui::button(body, "btnCloseShop", {0.f, -190.f}, {200.f, 64.f}, "btnClose"), controller,
                  &ShopPanel::close);
    panel.setActive(false);
    return panel;
}

}  // namespace

void MainMenuScene::build(engine::Engine& engine, const platform::Settings& settings) {
    ui::localization(engine);
    engine::SceneObject& canvas = ui::canvas(engine);
    ui::backdrop(canvas);

    engine::SceneObject& panel = engine.createObject("PanelMain", &canvas);
    auto& controller = panel.addComponent<PanelMain>();
    controller.links.searchHost = settings.getString("storeSearchHost");
    controller.links.reviewHost = settings.getString("storeReviewHost");
    controller.links.searchTerm = settings.getString("storeSearchTerm");
    controller.runningPlatform = settings.getString("platform");

    ui::label(panel, "title", {0.f, 215.f}, {440.f, 90.f}, 60, "", ui::kAccent)
        .sceneObject()
        .addComponent<TextLocalizer>("title");
    emblem(panel);

    // The music switch starts ticked: PanelMain unticks it when music is
    // allowed, and that change is what starts the background music.
    engine::Toggle& music = ui::soundSwitch(panel, "ToggleMusic", {-180.f, 330.f}, "\u266B", "musicLabel");
    music.setIsOnWithoutNotify(true);
    engine::Toggle& sfx = ui::soundSwitch(panel, "ToggleSfx", {-80.f, 330.f}, "\u25C0)", "sfxLabel");
    sfx.setIsOnWithoutNotify(false);
    ui::bindToggle(music, controller, &PanelMain::OnToggle);
    ui::bindToggle(sfx, controller, &PanelMain::OnToggle);
    controller.toggleMusic = &music;
    controller.toggleSFX = &sfx;

    // PanelMain writes the first two captions itself when it starts.
    ui::bindObjectClick(ui::button(panel, "btnStart", {0.f, -40.f}, {280.f, 90.f}, ""), controller, &PanelMain::OnClick);
    ui::bindObjectClick(ui::button(panel, "btnMore", {0.f, -135.f}, {260.f, 64.f}, "", ui::kPanel), controller,
                        &PanelMain::OnClick);
    ui::bindObjectClick(ui::button(panel, "btnReview", {0.f, -210.f}, {260.f, 64.f}, "btnReview", ui::kPanel),
                        controller, &PanelMain::OnClick);
    ui::bindObjectClick(ui::button(panel, "btnShop", {0.f, -285.f}, {260.f, 64.f}, "btnShop", ui::kPanel), controller,
                        &PanelMain::OnClick);
    ui::bindObjectClick(roundButton(panel, "btnGC", {180.f, 330.f}, "\u265B", "btnGC"), controller, &PanelMain::OnClick);

    ServiceManagerObject::buildMenuParts(canvas, settings);
    // Over every button of the menu, the rank button included. The house-ad
    // panel and the rate window only open as the menu starts, never over the
    // shop, which the player opens later.
    controller.panelShop = &shop(canvas);
    engine.createObject("PanelFade", &canvas).addComponent<AppExit>();
    controller.mask = &ui::fadeMask(canvas);
}

}  // namespace onestroke

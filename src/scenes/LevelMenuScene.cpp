/*
 * Builds the level select screen: title, score line, a strip holding a page of level tiles, page
 * dots, arrows and a continue button. buildAround creates the canvas, has the caller put its
 * controller there, then binds the buttons to that controller and hands it the hidden tile and dot
 * templates and the fade mask. build supplies LevelMenu as the controller and adds swipe input
 * afterwards. Objects made later are drawn over earlier ones, so the backdrop comes first and the
 * mask last.
 */
#include "scenes/LevelMenuScene.h"

#include "engine/GridLayout.h"
#include "engine/RectTransform.h"
#include "menus/LevelMenu.h"
#include "menus/SwipeHandler.h"
#include "scenes/UiKit.h"
#include "services/TextLocalizer.h"

namespace onestroke {

namespace {

constexpr float kStripY = 40.f;
// Five tiles and four gaps of 10 make 440, which fits the 460 wide page; a tile wider than 84
// would overflow it.
constexpr engine::Vec2 kTile{80.f, 104.f};
constexpr engine::Color kTileColor{0.22f, 0.42f, 0.78f, 1.f};
constexpr engine::Color kLockColor{0.80f, 0.84f, 0.95f, 1.f};

// The template level button: its number, three stars that a win switches
// on, and a padlock that unlocking switches off.
engine::SceneObject& levelButtonTemplate(engine::SceneObject& page) {
    engine::Button& button = ui::button(page, "levelButton", {0.f, 0.f}, kTile, "", kTileColor);
    engine::SceneObject& tile = button.sceneObject();
    tile.getComponent<engine::Image>()->setShape(engine::ShapeKind::RoundedRect, 0.3f);
    engine::Text& label = *tile.getComponentInChildren<engine::Text>();
    // Lifted by 14 with a height of 60, the number spans -16 to 44 and clears the stars, whose
    // tops reach -22.
    label.sceneObject().setLocalPosition({0.f, 14.f, 0.f});
    label.sceneObject().getComponent<engine::RectTransform>()->setSize({kTile.x, 60.f});
    // Three digits with room to spare from the edges.
    label.setFontSize(30);
    // Dim places for the stars, so one earned star reads as one of three.
    for (int k = 1; k <= 3; ++k) {
        ui::image(tile, "starSlot", {-23.f + 23.f * static_cast<float>(k - 1), -32.f}, {20.f, 20.f},
                  engine::ShapeKind::Star, {0.f, 0.f, 0.f, 0.16f});
    }
    for (int k = 1; k <= 3; ++k) {
        // Same positions as the slots, x = -23, 0 and 23, and made after them, so a lit star
        // covers its dim place.
        engine::Image& star = ui::image(tile, "star" + std::to_string(k), {-23.f + 23.f * static_cast<float>(k - 1), -32.f},
                                        {20.f, 20.f}, engine::ShapeKind::Star, ui::kAccent);
        // The image component is switched off, not the object, so lighting a star means enabling
        // its Image.
        star.setEnabled(false);
    }
    ui::image(tile, "lock", {0.f, 6.f}, {34.f, 44.f}, engine::ShapeKind::Padlock, kLockColor);
    tile.setActive(false);
    return tile;
}

// The template page dot: the dot itself, and a larger tappable area over it
// that hands itself to clickDot.
engine::SceneObject& dotTemplate(engine::SceneObject& row, LevelSelect& controller) {
    engine::Image& dot = ui::image(row, "dot", {0.f, 0.f}, {16.f, 16.f}, engine::ShapeKind::Circle, ui::kTextLight);
    engine::SceneObject& object = dot.sceneObject();
    // Twenty-six dots share two rows: each takes its whole place in them,
    // and no more.
    engine::Button& tap = ui::button(object, "btnDot", {0.f, 0.f}, {24.f, 28.f}, "");
    engine::Image& area = *tap.sceneObject().getComponent<engine::Image>();
    // Fully transparent, so the small dot shows through while the area still takes taps.
    area.setColor({1.f, 1.f, 1.f, 0.f});
    area.setTouchSize({});
    // What clickDot receives is btnDot, the child, so the dot itself is its parent.
    ui::bindObjectClick(tap, controller, &LevelSelect::clickDot);
    object.setActive(false);
    return object;
}

engine::Button& arrow(engine::SceneObject& canvas, std::string name, float x, std::string glyph) {
    engine::Button& button = ui::button(canvas, std::move(name), {x, -150.f}, {60.f, 60.f}, "", ui::kPanel);
    button.sceneObject().getComponent<engine::Image>()->setShape(engine::ShapeKind::Circle);
    button.sceneObject().getComponentInChildren<engine::Text>()->setText(std::move(glyph));
    return button;
}

}  // namespace

LevelSelect& LevelMenuScene::buildAround(engine::Engine& engine, AddController addController) {
    ui::localization(engine);
    engine::SceneObject& canvas = ui::canvas(engine);
    ui::backdrop(canvas);
    // The controller must exist before the buttons below, which bind to it.
    LevelSelect& controller = addController(canvas);

    ui::label(canvas, "title", {0.f, 335.f}, {300.f, 64.f}, 38, "", ui::kAccent)
        .sceneObject()
        .addComponent<TextLocalizer>("selectLevel");
    ui::bindClick(ui::button(canvas, "btnBack", {-180.f, 335.f}, {100.f, 52.f}, "btnBack", ui::kPanel), controller,
                  &LevelSelect::backMain);
    ui::label(canvas, "txtScore", {0.f, 275.f}, {440.f, 44.f}, 28);

    // One page wide: the page spacing.
    engine::Image& band = ui::image(canvas, "bg", {0.f, kStripY}, {480.f, 330.f}, engine::ShapeKind::Rect,
                                    {1.f, 1.f, 1.f, 0.04f});
    band.sceneObject().setName("bg");

    engine::SceneObject& strip = engine.createObject("mainContainer", &canvas);
    // Shares the band's centre, so the 300 tall page sits inside the 330 tall band with 15 to
    // spare above and below.
    strip.setLocalPosition({0.f, kStripY, 0.f});
    engine::SceneObject& page = engine.createObject("page", &strip);
    page.addComponent<engine::RectTransform>().setSize({460.f, 300.f});
    auto& grid = page.addComponent<engine::GridLayout>();
    grid.setColumns(5);
    grid.setCellSize(kTile);
    grid.setSpacing({10.f, 28.f});
    grid.setAlignment(engine::GridLayout::Alignment::Center);
    controller.levelButton = &levelButtonTemplate(page);

    ui::bindClick(arrow(canvas, "btnLeft", -200.f, "\u25C0"), controller, &LevelSelect::GoLeft);
    ui::bindClick(arrow(canvas, "btnRight", 200.f, "\u25B6"), controller, &LevelSelect::GoRight);
    engine::SceneObject& dots = engine.createObject("dots", &canvas);
    dots.setLocalPosition({0.f, -150.f, 0.f});
    dots.addComponent<engine::RectTransform>().setSize({320.f, 56.f});
    auto& row = dots.addComponent<engine::GridLayout>();
    // Thirteen cells of 16 and twelve gaps of 8 make 304 of the 320 width. Cell plus gap is 24 by
    // 28, the size of the tap area, so neighbouring areas touch without overlapping; change them
    // together.
    row.setColumns(13);
    row.setCellSize({16.f, 16.f});
    row.setSpacing({8.f, 12.f});
    row.setAlignment(engine::GridLayout::Alignment::Center);
    controller.dot = &dotTemplate(dots, controller);

    // LevelMenu writes the continue caption itself when it starts.
    ui::bindClick(ui::button(canvas, "confirm", {0.f, -260.f}, {260.f, 80.f}, ""), controller,
                  &LevelSelect::continueLevel);

    controller.mask = &ui::fadeMask(canvas);
    return controller;
}

void LevelMenuScene::build(engine::Engine& engine) {
    // AddController is a plain function pointer, so this lambda cannot capture anything.
    buildAround(engine, [](engine::SceneObject& canvas) -> LevelSelect& { return canvas.addComponent<LevelMenu>(); });
    engine.createObject("SwipeHandler").addComponent<SwipeHandler>();
}

}  // namespace onestroke

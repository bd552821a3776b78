#include "scenes/GameBoard.h"

#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/CircleCollider.h"
#include "engine/RectTransform.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "puzzle/Datas.h"
#include "puzzle/DragDraw.h"
#include "puzzle/HintTag.h"
#include "puzzle/StateColors.h"
#include "puzzle/VornLink.h"
#include "puzzle/VornNode.h"
#include "scenes/UiKit.h"

namespace onestroke {

namespace {

// The board lies a little behind the camera's plane and the drawing surface
// in it, so a press over the board always lands on the surface first and the
// pieces are found by the stroke's own ray. The gap is far too small to show
// in the feedback line's length.
constexpr float kBoardDepth = 0.01f;
// The templates wait far to the left of the board, where no ray through the
// screen reaches them.
constexpr float kParkedX = -100.f;

constexpr engine::Color kBoardColor{0.13f, 0.16f, 0.28f, 1.f};
constexpr engine::Color kBoardEdge{0.22f, 0.27f, 0.44f, 1.f};
constexpr engine::Color kRim{0.f, 0.f, 0.f, 0.28f};
constexpr engine::Color kFeedback{0.62f, 0.86f, 1.f, 0.85f};

// Sprites draw by order: board, links, feedback line, nodes.
enum Order { kBoardOrder = -10, kLinkOrder = 0, kLineOrder = 1, kNodeOrder = 2 };

engine::Sprite& sprite(engine::SceneObject& object, engine::ShapeKind shape, float param, engine::Vec2 size,
                       engine::Color color, int order) {
    auto& picture = object.addComponent<engine::Sprite>();
    picture.setShape(shape, param);
    picture.setSize(size);
    picture.setColor(color);
    picture.setOrder(order);
    return picture;
}

void camera(engine::Engine& engine) {
    engine::SceneObject& object = engine.createObject("gameCam");
    object.setPosition({0.f, -GameBoard::kBoardLift, 0.f});
    auto& cam = object.addComponent<engine::Camera>();
    cam.setOrthographicSize(GameBoard::kCameraSize);
    // The scene's calm backdrop: the screen canvas draws over the board, so
    // the background is the camera's clear colour.
    cam.setBackgroundColor(ui::kBackground);
}

void board(engine::Engine& engine) {
    engine::SceneObject& object = engine.createObject("chessboard");
    object.setPosition({0.f, 0.f, kBoardDepth});
    const float size = GameBoard::kBoardSize;
    sprite(object, engine::ShapeKind::RoundedRect, 0.08f, {size, size}, kBoardColor, kBoardOrder);
    engine::SceneObject& edge = engine.createObject("edge", &object);
    sprite(edge, engine::ShapeKind::RoundedRect, 0.08f, {size + 0.08f, size + 0.08f}, kBoardEdge, kBoardOrder - 1);

    // The level is centred on the board from its lower-left corner.
    engine.createObject("container").setPosition({-size * 0.5f, -size * 0.5f, kBoardDepth});
}

// "nodeOri": the picture, collider and node component on a child, so that a
// node component's parent is the node object "node_N"; and a world canvas
// with the hint label "lb_tip" and its backing, both switched off and empty.
void nodeTemplate(engine::Engine& engine) {
    engine::SceneObject& node = engine.createObject("nodeOri");
    node.setPosition({kParkedX, 0.f, kBoardDepth});
    engine::SceneObject& dot = engine.createObject("dot", &node);
    sprite(dot, engine::ShapeKind::Circle, 0.f, {GameBoard::kNodeSize, GameBoard::kNodeSize}, StateColors::kUntouched,
           kNodeOrder);
    dot.addComponent<engine::CircleCollider>().setRadius(GameBoard::kNodeReach);
    dot.addComponent<VornNode>();
    engine::SceneObject& rim = engine.createObject("rim", &dot);
    sprite(rim, engine::ShapeKind::Ring, 0.16f, {GameBoard::kNodeSize, GameBoard::kNodeSize}, kRim, kNodeOrder + 1);

    // Canvas units are hundredths of a board unit.
    engine::SceneObject& canvas = engine.createObject("Canvas", &node);
    canvas.setLocalScale({0.01f, 0.01f, 1.f});
    canvas.addComponent<engine::RectTransform>().setSize({100.f, 100.f});
    // Under the screen canvas, so a panel over the board hides the numbers.
    canvas.addComponent<engine::Canvas>(engine::Canvas::RenderMode::WorldSpace).setSortingOrder(-1);
    engine::Image& back = ui::image(canvas, "tipBack", {0.f, 0.f}, {0.f, 0.f}, engine::ShapeKind::RoundedRect,
                                    HintTag::kBacking);
    back.setEnabled(false);
    engine::Text& tip =
        ui::label(canvas, "lb_tip", {0.f, 0.f}, {160.f, 60.f}, HintTag::kOneRowFont, "", HintTag::kText);
    tip.setEnabled(false);
    tip.sceneObject().addComponent<HintTag>().backing = &back;
}

// "linkLine": the bar "mc", one board unit long, stretched and turned by the
// build; the link component colours it.
void linkTemplate(engine::Engine& engine) {
    engine::SceneObject& link = engine.createObject("linkLine");
    link.setPosition({kParkedX, 4.f, kBoardDepth});
    engine::SceneObject& bar = engine.createObject("mc", &link);
    sprite(bar, engine::ShapeKind::Bar, 0.f, {1.f, 0.16f}, StateColors::kUntouched, kLinkOrder);
    bar.addComponent<VornLink>();
}

// "white": the feedback line's picture, one board unit long and grown from
// its left end, where it is anchored at a node.
void lineTemplate(engine::Engine& engine) {
    engine::SceneObject& line = engine.createObject("white");
    line.setPosition({kParkedX, 8.f, kBoardDepth});
    sprite(line, engine::ShapeKind::Bar, 0.f, {1.f, 0.14f}, kFeedback, kLineOrder).setPivot({0.f, 0.5f});
}

void drawingSurface(engine::Engine& engine) {
    engine::SceneObject& surface = engine.createObject("DragDraw");
    surface.addComponent<engine::BoxCollider>().setSize({GameBoard::kBoardSize, GameBoard::kBoardSize});
    surface.addComponent<DragDraw>();
}

}  // namespace

void GameBoard::build(engine::Engine& engine) {
    engine.createObject("Datas").addComponent<Datas>();
    camera(engine);
    board(engine);
    nodeTemplate(engine);
    linkTemplate(engine);
    lineTemplate(engine);
    drawingSurface(engine);
}

}  // namespace onestroke

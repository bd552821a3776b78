/*
 * Checks the draw list that a frame hands to the backend. The first group builds small scenes and
 * compares order, rectangles, rotation and content with worked values. The second group sets up
 * one larger scene, applies a single named change to it, and compares the presented list with one
 * built from scratch. Lists are read after a frame has run, because that is when the backend
 * receives them.
 */
#include <stdexcept>
#include <string>
#include <string_view>

#include <gmock/gmock.h>

#include "EngineFixture.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/DrawListBuilder.h"
#include "engine/GridLayout.h"
#include "engine/Image.h"
#include "engine/RawImage.h"
#include "engine/RectTransform.h"
#include "engine/Sprite.h"
#include "engine/Text.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

class DrawListTest : public EngineFixture {
protected:
    DrawListTest() {
        SceneObject& eye = engine.createObject("gameCam");
        eye.setPosition({0.f, 0.f, -10.f});
        camera = &eye.addComponent<Camera>();
        // Four units lie above and four below the centre, so 8 units cover 800 canvas pixels.
        camera->setOrthographicSize(4.f);  // 100 canvas pixels per unit
        camera->setBackgroundColor({0.1f, 0.2f, 0.3f, 1.f});
    }

    Sprite& sprite(const std::string& name, int order, Color color) {
        auto& s = engine.createObject(name).addComponent<Sprite>();
        s.setOrder(order);
        s.setColor(color);
        return s;
    }
    SceneObject& canvas(const std::string& name, int sortingOrder) {
        SceneObject& object = engine.createObject(name);
        object.addComponent<Canvas>().setSortingOrder(sortingOrder);
        return object;
    }
    // Runs a frame and returns the red channel of the items in draw order. Tests give each object
    // its own red value, which then serves as its tag.
    std::vector<float> reds() {
        frames(1);
        std::vector<float> out;
        for (const DrawItem& item : backend.lastPresented().items) {
            out.push_back(item.color.r);
        }
        return out;
    }

    Camera* camera;
};

// Creation order is deliberately mixed. Sprite a has order 0 and comes first, b and c share order
// 1 and keep creation order, and the bottom canvas precedes the top one although it was created
// later. The inactive 0.9 must not appear.
TEST_F(DrawListTest, SpritesByOrderThenCreationThenCanvasesBySortingOrderThenHierarchy) {
    sprite("b", 1, {0.2f});
    sprite("a", 0, {0.1f});
    sprite("c", 1, {0.3f});
    SceneObject& top = canvas("top", 5);
    SceneObject& bottom = canvas("bottom", 0);
    engine.createObject("panel", &top).addComponent<Image>().setColor({0.7f});
    engine.createObject("back", &bottom).addComponent<Image>().setColor({0.5f});
    engine.createObject("front", &bottom).addComponent<Image>().setColor({0.6f});
    SceneObject& hidden = engine.createObject("hidden", &bottom);
    hidden.addComponent<Image>().setColor({0.9f});
    hidden.setActive(false);

    EXPECT_THAT(reds(), ElementsAre(0.1f, 0.2f, 0.3f, 0.5f, 0.6f, 0.7f));
    EXPECT_EQ(backend.lastPresented().clear, (Color{0.1f, 0.2f, 0.3f, 1.f}));
}

TEST_F(DrawListTest, ASpriteDrawsItsTurnedScaledBoxAroundItsPivot) {
    Sprite& bar = sprite("mc", 0, {});
    bar.setSize({2.f, 0.5f});
    bar.setPivot({0.f, 0.5f});
    bar.setShape(ShapeKind::Bar);
    bar.sceneObject().setPosition({1.f, 1.f, 0.f});
    bar.sceneObject().setLocalScale({1.5f, 1.f, 1.f});
    bar.sceneObject().setLocalRotation(90.f);
    frames(1);
    const DrawItem& item = backend.lastPresented().items.at(0);
    EXPECT_EQ(item.kind, DrawItem::Kind::Shape);
    EXPECT_EQ(item.shape, ShapeKind::Bar);
    // The rectangle is the box before rotation. The pivot at world 1, 1 lands at 240 + 100 = 340
    // and 400 + 100 = 500. Width is 2 x 1.5 x 100 = 300 and height 0.5 x 100 = 50, and the pivot
    // sits halfway up the left edge, so y starts at 500 - 25 = 475.
    EXPECT_EQ(item.rect, (Rect{340.f, 475.f, 300.f, 50.f}));
    EXPECT_EQ(item.pivot, (Vec2{340.f, 500.f}));
    EXPECT_NEAR(item.rotation, 90.f, 1e-4f);

    // Its world bounds turn with it: 3 units long, now upright.
    const Rect bounds = bar.bounds();
    EXPECT_NEAR(bounds.w, 0.5f, 1e-5f);
    EXPECT_NEAR(bounds.h, 3.f, 1e-5f);
    EXPECT_NEAR(bounds.y, 1.f, 1e-5f);
}

TEST_F(DrawListTest, AWorldCanvasLabelFollowsItsObjectThroughTheCamera) {
    SceneObject& node = engine.createObject("node_1");
    node.setPosition({2.f, -1.f, 0.f});
    SceneObject& labels = engine.createObject("Canvas", &node);
    labels.addComponent<Canvas>(Canvas::RenderMode::WorldSpace);
    // At 100 pixels per unit this scale makes one canvas unit one pixel, so the 60 by 40 label
    // keeps its size on screen.
    labels.setLocalScale({0.01f, 0.01f, 1.f});
    SceneObject& tip = engine.createObject("lb_tip", &labels);
    tip.addComponent<RectTransform>().setSize({60.f, 40.f});
    auto& text = tip.addComponent<Text>();
    text.setText("2,5");
    text.setFontSize(30);
    frames(1);
    const DrawItem& item = backend.lastPresented().items.at(0);
    EXPECT_EQ(item.kind, DrawItem::Kind::Text);
    EXPECT_EQ(item.text, "2,5");
    EXPECT_EQ(item.fontSize, 30);
    // The node at 2, -1 projects to 440, 300; the label is centred there, so its corner is half
    // its size away: 440 - 30 = 410 and 300 - 20 = 280.
    EXPECT_NEAR(item.rect.x, 410.f, 1e-3f);
    EXPECT_NEAR(item.rect.y, 280.f, 1e-3f);
    EXPECT_NEAR(item.rect.w, 60.f, 1e-3f);

    text.setEnabled(false);
    frames(1);
    EXPECT_TRUE(backend.lastPresented().items.empty());
}

TEST_F(DrawListTest, TexturesAndEmptyWidgets) {
    SceneObject& ui = canvas("Canvas", 0);
    auto& picture = engine.createObject("myImage", &ui).addComponent<RawImage>();
    engine.createObject("label", &ui).addComponent<Text>();
    auto& image = engine.createObject("houseAd", &ui).addComponent<Image>();
    image.setTexture("images/houseAd1");
    frames(1);
    // The raw image has no texture yet and the label no text: neither draws.
    ASSERT_EQ(backend.lastPresented().items.size(), 1u);
    EXPECT_EQ(backend.lastPresented().items[0].kind, DrawItem::Kind::Texture);
    EXPECT_EQ(backend.lastPresented().items[0].texture, "images/houseAd1");

    // Setting the texture later must bring in an item that the previous frame left out.
    picture.setTexture("images/player");
    frames(1);
    EXPECT_EQ(backend.lastPresented().items.size(), 2u);
}

// The list is kept from frame to frame and only the items of what changed are
// taken again: after every kind of change it must read as a fresh build of
// the scene reads.
struct Change {
    const char* name;
    // A plain function pointer, so the lambdas below cannot capture and must reach the scene
    // through the engine they are given.
    void (*apply)(Engine& engine);
};

// GoogleTest finds this overload by argument lookup and prints the change's name in failure
// messages instead of raw bytes.
void PrintTo(const Change& change, std::ostream* out) { *out << change.name; }

// Returns the first object with that name, so names in the scene should be unique. Throwing turns
// a mistyped name into a test failure instead of a null dereference.
SceneObject& named(Engine& engine, std::string_view name) {
    for (SceneObject* object : engine.objects()) {
        if (object->name() == name) return *object;
    }
    throw std::runtime_error("no object " + std::string(name));
}

// The named object must carry a T, because the pointer is dereferenced without a check.
template <class T>
T& part(Engine& engine, std::string_view name) {
    return *named(engine, name).getComponent<T>();
}

// The scene mixes a world sprite, a canvas with two grid pages under one strip, and a second
// canvas above it, so a change can strike at different depths of the hierarchy.
class KeptDrawListTest : public EngineFixture, public ::testing::WithParamInterface<Change> {
protected:
    KeptDrawListTest() {
        SceneObject& eye = engine.createObject("eye");
        eye.setPosition({0.f, 0.f, -10.f});
        eye.addComponent<Camera>();
        engine.createObject("ball").addComponent<Sprite>().setShape(ShapeKind::Circle);
        SceneObject& ui = engine.createObject("Canvas");
        ui.addComponent<RectTransform>();
        ui.addComponent<Canvas>();
        SceneObject& strip = engine.createObject("strip", &ui);
        for (int page = 0; page < 2; ++page) {
            SceneObject& grid = engine.createObject("page" + std::to_string(page), &strip);
            grid.setLocalPosition({480.f * static_cast<float>(page), 0.f, 0.f});
            grid.addComponent<RectTransform>().setSize({400.f, 400.f});
            grid.addComponent<GridLayout>().setColumns(2);
            for (int b = 0; b < 3; ++b) {
                // Names encode page and position: b01 is the second button of page 0, and l01 its
                // label, which reads 2.
                SceneObject& button = engine.createObject("b" + std::to_string(page) + std::to_string(b), &grid);
                button.addComponent<RectTransform>();
                button.addComponent<Image>().setShape(ShapeKind::RoundedRect, 0.2f);
                SceneObject& label = engine.createObject("l" + std::to_string(page) + std::to_string(b), &button);
                label.addComponent<RectTransform>();
                label.addComponent<Text>().setText(std::to_string(b + 1));
            }
        }
        SceneObject& top = engine.createObject("top");
        top.addComponent<Canvas>().setSortingOrder(1);
        engine.createObject("mask", &top).addComponent<Image>().setColor({0.f, 0.f, 0.f, 1.f});
    }

    // Runs the frame first so the presented list reflects the latest change, then compares it with
    // a new builder that has nothing kept from earlier frames. Both must use the same screen
    // offset, or ScreenShaken would differ for the wrong reason.
    void expectKeptMatchesFresh() {
        frames(1);
        EXPECT_EQ(backend.lastPresented(), DrawListBuilder(engine).built(engine.screenOffset()));
    }
};

TEST_P(KeptDrawListTest, ReadsAsAFreshBuildAfterTheChange) {
    // Presents the scene once before the change, so there is a kept list to update; otherwise the
    // first frame after it would itself be a full build.
    expectKeptMatchesFresh();
    const DrawList before = backend.lastPresented();
    GetParam().apply(engine);
    expectKeptMatchesFresh();
    // Without this check, a change that alters nothing visible would pass trivially.
    EXPECT_NE(backend.lastPresented(), before) << "the change shows";
    // Further frames with no change must leave the list matching too.
    frames(1);
    expectKeptMatchesFresh();
}

INSTANTIATE_TEST_SUITE_P(
    Changes, KeptDrawListTest,
    ::testing::Values(
        Change{"StripMoved", [](Engine& e) { named(e, "strip").translate({-50.f, 0.f, 0.f}); }},
        Change{"PageScaled", [](Engine& e) { named(e, "page1").setLocalScale({0.5f, 0.5f, 1.f}); }},
        Change{"CanvasTurned", [](Engine& e) { named(e, "Canvas").setLocalRotation(10.f); }},
        Change{"LabelSetEmpty", [](Engine& e) { part<Text>(e, "l01").setText(""); }},
        Change{"LabelSetAgain", [](Engine& e) {
                   part<Text>(e, "l01").setText("");
                   // Presents a frame with the label empty, so the next text has to restore an
                   // item that had dropped out. The new text is 7 rather than the original 2, so
                   // the final list still differs from the first.
                   e.runFrame();
                   part<Text>(e, "l01").setText("7");
               }},
        Change{"FontSize", [](Engine& e) { part<Text>(e, "l10").setFontSize(40); }},
        Change{"Colour", [](Engine& e) { part<Image>(e, "b02").setColor({1.f, 0.f, 0.f, 1.f}); }},
        Change{"StateTint", [](Engine& e) { part<Image>(e, "b02").setStateTint({0.5f, 0.5f, 0.5f, 1.f}); }},
        Change{"Texture", [](Engine& e) { part<Image>(e, "b11").setTexture("images/lock"); }},
        Change{"RectResized", [](Engine& e) { part<RectTransform>(e, "l12").setSize({30.f, 30.f}); }},
        Change{"GridCellsResized", [](Engine& e) { part<GridLayout>(e, "page0").setCellSize({50.f, 60.f}); }},
        Change{"ButtonHidden", [](Engine& e) { named(e, "b00").setActive(false); }},
        Change{"ImageDisabled", [](Engine& e) { part<Image>(e, "b10").setEnabled(false); }},
        Change{"MaskDestroyed", [](Engine& e) { e.destroyImmediate(named(e, "mask")); }},
        Change{"ButtonMovedToTheOtherPage", [](Engine& e) { named(e, "b00").setParent(&named(e, "page1"), false); }},
        Change{"ButtonBroughtFirst", [](Engine& e) { named(e, "b02").setAsFirstSibling(); }},
        Change{"ButtonCloned", [](Engine& e) { e.clone(named(e, "b01"), &named(e, "page1")); }},
        Change{"CanvasesSwapped", [](Engine& e) { part<Canvas>(e, "top").setSortingOrder(-1); }},
        Change{"SpriteRecoloured", [](Engine& e) { part<Sprite>(e, "ball").setColor({0.f, 1.f, 0.f, 1.f}); }},
        Change{"CameraMoved", [](Engine& e) { named(e, "eye").setPosition({1.f, 0.f, -10.f}); }},
        Change{"CameraGone", [](Engine& e) { part<Camera>(e, "eye").setEnabled(false); }},
        Change{"ScreenShaken", [](Engine& e) { e.setScreenOffset({3.f, -2.f}); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::test

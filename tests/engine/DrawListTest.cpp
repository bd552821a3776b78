#include <gmock/gmock.h>

#include "EngineFixture.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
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

    picture.setTexture("images/player");
    frames(1);
    EXPECT_EQ(backend.lastPresented().items.size(), 2u);
}

}  // namespace
}  // namespace engine::test

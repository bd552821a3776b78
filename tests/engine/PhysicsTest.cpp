/*
 * Checks which colliders the engine finds at a point of the screen or along a sweep across it, and
 * which object pointer input then reaches. The fixture sets up one orthographic camera; the tests
 * place circles and boxes, turn screen points into rays through that camera and compare the names
 * of the hits, in order. A world offset (x, y) sits at pixel (240 + 50x, 400 + 50y), so the
 * expected lists follow from plain geometry. The last test goes through injected events and whole
 * frames instead of direct queries.
 */
#include <gmock/gmock.h>

#include "EngineFixture.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/CircleCollider.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

// Compares axis by axis, so a point may be off by the tolerance on all three axes at once and
// still match.
MATCHER_P2(Near3, expected, tolerance, "") {
    return std::abs(arg.x - expected.x) <= tolerance && std::abs(arg.y - expected.y) <= tolerance &&
           std::abs(arg.z - expected.z) <= tolerance;
}

class PhysicsTest : public EngineFixture {
protected:
    PhysicsTest() {
        SceneObject& eye = engine.createObject("gameCam");
        eye.setPosition({0.f, 0.f, -10.f});
        camera = &eye.addComponent<Camera>();
        // The size is half the visible height: 800 canvas pixels show 16 units, and 800 / 16 = 50.
        camera->setOrthographicSize(8.f);  // 50 canvas pixels per unit
    }

    SceneObject& circle(const std::string& name, Vec3 at, float radius) {
        SceneObject& object = engine.createObject(name);
        object.setPosition(at);
        object.addComponent<CircleCollider>().setRadius(radius);
        return object;
    }
    // Keeps the hits in the order raycastAll reports them, so callers can check the order as well
    // as the set.
    std::vector<std::string> namesUnder(Vec2 screen) const {
        std::vector<std::string> names;
        for (const RaycastHit& hit : engine.physics().raycastAll(camera->screenPointToRay(screen))) {
            names.push_back(hit.collider->name());
        }
        return names;
    }

    Camera* camera;
};

// Screen and world through an orthographic camera of size 8 at (0, 0, -10).
struct ProjectionCase {
    const char* name;
    Vec3 world;
    Vec3 screen;
};

class ProjectionTest : public PhysicsTest, public ::testing::WithParamInterface<ProjectionCase> {};

TEST_P(ProjectionTest, ScreenAndWorldMapBothWays) {
    const ProjectionCase c = GetParam();
    EXPECT_THAT(camera->worldToScreenPoint(c.world), Near3(c.screen, 1e-3f));
    // The z of a screen point is its depth from the camera, which the way back needs to find one
    // world point. For Inside, x = 240 + 1 * 50 = 290, y = 400 - 2 * 50 = 300 and z = 5 - (-10) =
    // 15.
    EXPECT_THAT(camera->screenToWorldPoint(c.screen), Near3(c.world, 1e-4f));
}

INSTANTIATE_TEST_SUITE_P(Points, ProjectionTest,
                         ::testing::Values(ProjectionCase{"Centre", {0.f, 0.f, 0.f}, {240.f, 400.f, 10.f}},
                                           ProjectionCase{"BottomLeft", {-4.8f, -8.f, 0.f}, {0.f, 0.f, 10.f}},
                                           ProjectionCase{"TopRightNear", {4.8f, 8.f, -10.f}, {480.f, 800.f, 0.f}},
                                           ProjectionCase{"Inside", {1.f, -2.f, 5.f}, {290.f, 300.f, 15.f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, RaycastAllReturnsEveryColliderUnderThePointNearestFirst) {
    // Depths from the camera are 12 for far, 11 for both ties and 10 for the box, so the
    // nearest-first list cannot come from creation order. The circle at z -20 is on the ray's line
    // but on the other side of the camera.
    circle("far", {0.f, 0.f, 2.f}, 1.f);
    circle("tie1", {0.5f, 0.f, 1.f}, 1.f);
    circle("tie2", {-0.5f, 0.f, 1.f}, 1.f);
    circle("elsewhere", {3.f, 0.f, 0.f}, 1.f);
    circle("behind", {0.f, 0.f, -20.f}, 1.f);
    SceneObject& box = engine.createObject("box");
    box.setLocalRotation(45.f);
    box.addComponent<BoxCollider>().setSize({2.f, 2.f});

    auto at = [](float x, float y) { return Vec2{240.f + x * 50.f, 400.f + y * 50.f}; };
    // At equal depth the circle created first, tie1, is expected first.
    EXPECT_THAT(namesUnder(at(0.f, 0.f)), ElementsAre("box", "tie1", "tie2", "far"));
    // The turned square's corner points straight up, 1.41 units from its centre.
    EXPECT_THAT(namesUnder(at(0.f, 1.3f)), ElementsAre("box"));
    // The turned box holds points with |x| + |y| up to 1.41, here 1.3. The point is 0.58 from
    // tie1's centre and 0.94 from far's, but 1.39 from tie2's.
    EXPECT_THAT(namesUnder(at(0.8f, 0.5f)), ElementsAre("box", "tie1", "far"));
    // Here |x| + |y| is 1.6, outside the box, and far's centre is 1.17 away.
    EXPECT_THAT(namesUnder(at(1.f, 0.6f)), ElementsAre("tie1"));
}

// A sweep meets what the ray crossed on its way, in the order met: between
// its two ends as well as at them, whatever the collider's shape or turn.
TEST_F(PhysicsTest, ASweepMeetsEveryColliderOnItsWayInOrder) {
    // Creation order differs from the order on the way. Going right, start already covers the
    // origin, then first is entered at x 0.5, grazed at 1.7, ahead at 2.5 and the box at 3.65.
    circle("ahead", {3.f, 0.f, 0.f}, 0.5f);
    circle("first", {1.f, 0.f, 0.f}, 0.5f);
    circle("grazed", {2.f, 0.4f, 0.f}, 0.5f);   // its edge dips 0.1 into the way
    circle("missed", {2.f, -0.6f, 0.f}, 0.5f);  // 0.1 short of it
    SceneObject& box = engine.createObject("box");
    box.setPosition({4.f, 0.f, 0.f});
    box.setLocalRotation(45.f);
    box.addComponent<BoxCollider>().setSize({0.5f, 0.5f});
    circle("start", {-0.2f, 0.f, 0.f}, 0.5f);
    frames(1);
    auto at = [](float x, float y) { return Vec2{240.f + x * 50.f, 400.f + y * 50.f}; };
    auto sweep = [&](Vec2 from, Vec2 to) {
        std::vector<std::string> names;
        for (const RaycastHit& hit : engine.physics().sweepAll(camera->screenPointToRay(at(from.x, from.y)),
                                                               camera->screenPointToRay(at(to.x, to.y)))) {
            names.push_back(hit.collider->name());
            EXPECT_GE(hit.along, 0.f);
            EXPECT_LE(hit.along, 1.f);
        }
        return names;
    };
    EXPECT_THAT(sweep({0.f, 0.f}, {5.f, 0.f}), ElementsAre("start", "first", "grazed", "ahead", "box"));
    // Going left, the right-hand edges count: 4.35 for the box, 3.5, 2.3, 1.5, and 0.3 for start.
    EXPECT_THAT(sweep({5.f, 0.f}, {0.f, 0.f}), ElementsAre("box", "ahead", "grazed", "first", "start"));
    // A way that ends inside meets it; a way of no length is a ray.
    EXPECT_THAT(sweep({2.6f, -0.7f}, {2.7f, 0.f}), ElementsAre("ahead"));
    EXPECT_EQ(sweep({1.f, 0.f}, {1.f, 0.f}), namesUnder(at(1.f, 0.f)));
    // The turned box's corner reaches 0.35 from its centre, its side 0.25.
    EXPECT_THAT(sweep({3.7f, 0.3f}, {4.3f, 0.3f}), ElementsAre("box"));
    // At a height of 0.4 the way passes above the corner, which ends at 0.35.
    EXPECT_TRUE(sweep({3.6f, 0.4f}, {4.4f, 0.4f}).empty());
}

TEST_F(PhysicsTest, InactiveObjectsAndDisabledCollidersAreNotHit) {
    SceneObject& a = circle("a", {0.f, 0.f, 0.f}, 1.f);
    SceneObject& b = circle("b", {0.f, 0.f, 0.f}, 1.f);
    // One circle is switched off through its object, the other through its collider alone; either
    // must be enough.
    a.setActive(false);
    b.getComponent<CircleCollider>()->setEnabled(false);
    EXPECT_TRUE(namesUnder({240.f, 400.f}).empty());
}

TEST_F(PhysicsTest, AColliderScalesWithItsObjectAndKeepsItsOffset) {
    SceneObject& node = circle("node", {0.f, 0.f, 0.f}, 0.5f);
    node.setLocalScale({3.f, 3.f, 1.f});
    EXPECT_THAT(namesUnder({240.f + 1.4f * 50.f, 400.f}), ElementsAre("node"));
    // The radius is 0.5 * 3 = 1.5 units or 75 pixels, so the rectangle starts at 240 - 75 = 165
    // and 400 - 75 = 325 and is 150 wide.
    EXPECT_EQ(engine.screenRectOf(node), (Rect{165.f, 325.f, 150.f, 150.f}));

    node.getComponent<CircleCollider>()->setOffset({1.f, 0.f});  // local units: 3 world units right
    // The centre is now at x 3, so x 4 is 1 unit away and inside, while the origin is 3 away and
    // outside.
    EXPECT_THAT(namesUnder({240.f + 4.f * 50.f, 400.f}), ElementsAre("node"));
    EXPECT_TRUE(namesUnder({240.f, 400.f}).empty());
}

TEST_F(PhysicsTest, AnObjectWithoutItsOwnShapeShowsAtItsPosition) {
    SceneObject& node = engine.createObject("node_2");
    node.setPosition({1.f, 2.f, 0.f});
    // Passing false keeps the child's local position, so it moves along to its parent's place: 240
    // + 50 = 290 and 400 + 2 * 50 = 500.
    circle("node", {0.f, 0.f, 0.f}, 1.f).setParent(&node, false);
    // The child's collider does not count as a shape of the parent.
    EXPECT_EQ(engine.screenRectOf(node), std::nullopt);
    EXPECT_EQ(engine.screenPointOf(node), (Vec2{290.f, 500.f}));
    EXPECT_EQ(engine.screenPointOf(node.child(0)), (Vec2{290.f, 500.f}));
}

TEST_F(PhysicsTest, APressReachesTheNearestColliderAndItsReleaseTheSameObject) {
    Journal journal = makeJournal();
    circle("node_1", {0.f, 0.f, 0.f}, 1.f).addComponent<Probe>(journal, "node");
    circle("board", {0.f, 0.f, 1.f}, 5.f).addComponent<Probe>(journal, "board");
    frames(1);
    journal->clear();

    inject(InputEvent::Type::MouseDown, {240.f, 400.f});
    frames(1);
    // This is 160 / 50 = 3.2 units from the centre, off the pressed circle but still on the board.
    // The board must nevertheless get no release.
    inject(InputEvent::Type::MouseMove, {400.f, 400.f});
    frames(1);
    inject(InputEvent::Type::MouseUp, {400.f, 400.f});
    frames(1);
    std::vector<std::string> presses;
    std::copy_if(journal->begin(), journal->end(), std::back_inserter(presses),
                 [](const std::string& e) { return e.find("Pointer") != std::string::npos; });
    EXPECT_THAT(presses, ElementsAre("node:onPointerDown", "node:onPointerUp"));
}

}  // namespace
}  // namespace engine::test

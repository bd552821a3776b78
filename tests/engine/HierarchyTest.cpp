/*
 * Checks the tree of scene objects: lookup by name, path and component type, placement through
 * parents, moves to another parent and the order of siblings. The tests build small trees and
 * compare the addresses or tag numbers they get back, since several objects share a name on
 * purpose. No test here runs a frame, so every change has to take effect at once.
 */
#include <gmock/gmock.h>

#include "EngineFixture.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

// The number tells which of several components of the same type a search returned.
struct Tag : Component {
    int value = 0;
};

// Compares axis by axis and includes the bound, so a tolerance of 0 asks for exact equality.
MATCHER_P2(Near3, expected, tolerance, "") {
    return std::abs(arg.x - expected.x) <= tolerance && std::abs(arg.y - expected.y) <= tolerance &&
           std::abs(arg.z - expected.z) <= tolerance;
}

class HierarchyTest : public EngineFixture {};

TEST_F(HierarchyTest, FindSeesActiveObjectsOnlyInHierarchyOrder) {
    SceneObject& hidden = engine.createObject("holder");
    engine.createObject("target", &hidden).addComponent<Tag>().value = 1;
    // The first target stays active itself and would come first in the order; only its inactive
    // parent hides it from the search.
    hidden.setActive(false);
    SceneObject& second = engine.createObject("target");
    second.addComponent<Tag>().value = 2;
    SceneObject& third = engine.createObject("target");
    third.addComponent<Tag>().value = 3;

    EXPECT_EQ(engine.find("target"), &second);
    EXPECT_EQ(engine.findObjectOfType<Tag>()->value, 2);
    second.setActive(false);
    EXPECT_EQ(engine.find("target"), &third);
    third.setActive(false);
    EXPECT_EQ(engine.find("target"), nullptr);
    EXPECT_EQ(engine.findObjectOfType<Tag>(), nullptr);
    // Switching the holder back on is enough to bring its target back, while the second and third
    // are still off.
    hidden.setActive(true);
    EXPECT_EQ(engine.find("target")->getComponent<Tag>()->value, 1);
}

TEST_F(HierarchyTest, FindReachesPersistentObjectsAfterTheScene) {
    SceneObject& kept = engine.createObject("service");
    engine.dontDestroyOnLoad(kept);
    SceneObject& local = engine.createObject("service");
    // The persistent object was made first, yet the one in the scene wins: the scene is searched
    // before what outlives it.
    EXPECT_EQ(engine.find("service"), &local);
    local.setActive(false);
    EXPECT_EQ(engine.find("service"), &kept);
}

TEST_F(HierarchyTest, ChildrenByNameAndPathIncludeInactiveOnes) {
    SceneObject& node = engine.createObject("node_1");
    SceneObject& canvas = engine.createObject("Canvas", &node);
    SceneObject& label = engine.createObject("lb_tip", &canvas);
    label.setActive(false);
    EXPECT_EQ(node.findChild("Canvas"), &canvas);
    EXPECT_EQ(node.findChild("Canvas/lb_tip"), &label);
    EXPECT_EQ(node.findChild("lb_tip"), nullptr);  // not a direct child
    EXPECT_EQ(node.findChild("Canvas/missing"), nullptr);
    EXPECT_EQ(label.path(), "node_1/Canvas/lb_tip");
}

TEST_F(HierarchyTest, ComponentInChildrenSearchesSelfFirstAndSkipsInactive) {
    SceneObject& button = engine.createObject("btnTip");
    SceneObject& off = engine.createObject("off", &button);
    off.addComponent<Tag>().value = 1;
    off.setActive(false);
    SceneObject& on = engine.createObject("on", &button);
    on.addComponent<Tag>().value = 2;

    EXPECT_EQ(button.getComponentInChildren<Tag>()->value, 2);
    // With true, inactive objects count as well, and "off" stands before "on" among the children,
    // so 1 is found first.
    EXPECT_EQ(button.getComponentInChildren<Tag>(true)->value, 1);
    button.addComponent<Tag>().value = 3;
    EXPECT_EQ(button.getComponentInChildren<Tag>()->value, 3);
    EXPECT_EQ(button.getComponentsInChildren<Tag>(true).size(), 3u);
    // The search upwards starts at the object itself: it finds its own 2 and not the 3 on its
    // parent.
    EXPECT_EQ(on.getComponentInParent<Tag>()->value, 2);
}

TEST_F(HierarchyTest, WorldTransformsComposeThroughParents) {
    SceneObject& parent = engine.createObject("parent");
    parent.setLocalPosition({10.f, 0.f, 1.f});
    parent.setLocalRotation(90.f);
    parent.setLocalScale({2.f, 2.f, 1.f});
    SceneObject& child = engine.createObject("child", &parent);
    child.setLocalPosition({1.f, 0.f, 0.f});

    // Scale comes first, then rotation, then the offset: (1, 0) grows to (2, 0), turns by 90
    // degrees to (0, 2) and lands at (10, 2) once the parent's position is added.
    EXPECT_THAT(child.position(), Near3(Vec3{10.f, 2.f, 1.f}, 1e-5f));
    EXPECT_NEAR(child.rotation(), 90.f, 1e-4f);
    EXPECT_THAT(child.lossyScale(), Near3(Vec3{2.f, 2.f, 1.f}, 1e-5f));

    child.setPosition({10.f, 6.f, 1.f});
    // The same steps backwards: (10, 6) less the parent's position is (0, 6), turned back it is
    // (6, 0), and halved (3, 0).
    EXPECT_THAT(child.localPosition(), Near3(Vec3{3.f, 0.f, 0.f}, 1e-5f));
    child.setRotation(45.f);
    // The local angle is what remains after the parent's: 45 - 90 = -45.
    EXPECT_NEAR(child.localRotation(), -45.f, 1e-4f);

    // Own axes, world units: turned by 90 degrees, x moves up the screen.
    child.setRotation(90.f);
    // The parent's scale of 2 must not double this step: y goes from 6 to 7.
    child.translate({1.f, 0.f, 0.f});
    EXPECT_THAT(child.position(), Near3(Vec3{10.f, 7.f, 1.f}, 1e-4f));
}

TEST_F(HierarchyTest, ReparentingKeepsTheWorldPlacementWhenAsked) {
    SceneObject& page = engine.createObject("page");
    page.setLocalPosition({480.f, 0.f, 0.f});
    page.setLocalScale({0.5f, 0.5f, 1.f});
    SceneObject& button = engine.createObject("button");
    button.setPosition({100.f, 50.f, 0.f});

    // Keeping the world placement is the default, so the local values are worked out anew: scale 1
    // / 0.5 = 2 and x (100 - 480) / 0.5 = -760.
    button.setParent(&page);
    EXPECT_THAT(button.position(), Near3(Vec3{100.f, 50.f, 0.f}, 1e-4f));
    EXPECT_THAT(button.localScale(), Near3(Vec3{2.f, 2.f, 1.f}, 1e-5f));

    SceneObject& other = engine.createObject("other");
    // With false the local values stay as they are, and the object moves along to where its new
    // parent is.
    other.setParent(&page, false);
    EXPECT_THAT(other.localPosition(), Near3(Vec3{}, 0.f));
    EXPECT_EQ(page.childCount(), 2u);

    // A cycle is refused.
    page.setParent(&button);
    EXPECT_EQ(page.parent(), nullptr);
}

TEST_F(HierarchyTest, ReparentingUnderAnInactiveParentDeactivates) {
    Journal journal = makeJournal();
    SceneObject& hidden = engine.createObject("hidden");
    hidden.setActive(false);
    SceneObject& object = engine.createObject("object");
    object.addComponent<Probe>(journal, "o");
    // Drops whatever adding the probe has written, so that only the effect of the move is
    // compared.
    journal->clear();
    object.setParent(&hidden);
    EXPECT_FALSE(object.activeInHierarchy());
    EXPECT_THAT(*journal, ElementsAre("o:onDisable"));
}

TEST_F(HierarchyTest, SiblingOrderCanBeChanged) {
    SceneObject& container = engine.createObject("container");
    SceneObject& a = engine.createObject("a", &container);
    SceneObject& b = engine.createObject("b", &container);
    SceneObject& c = engine.createObject("c", &container);
    c.setAsFirstSibling();
    EXPECT_THAT(container.children(), ElementsAre(&c, &a, &b));
    EXPECT_EQ(b.siblingIndex(), 2);
    // An index past the end is cut to the last place instead of failing.
    a.setSiblingIndex(99);
    EXPECT_THAT(container.children(), ElementsAre(&c, &b, &a));
}

TEST_F(HierarchyTest, ObjectsWalkInHierarchyOrderSceneFirst) {
    SceneObject& kept = engine.createObject("kept");
    engine.dontDestroyOnLoad(kept);
    SceneObject& root = engine.createObject("root");
    SceneObject& child = engine.createObject("child", &root);
    SceneObject& second = engine.createObject("second");
    // A child comes right after its parent and before the parent's next sibling. The persistent
    // object comes last although it was made first.
    EXPECT_THAT(engine.objects(), ElementsAre(&root, &child, &second, &kept));
    EXPECT_TRUE(kept.persistent());
    EXPECT_FALSE(child.persistent());
}

}  // namespace
}  // namespace engine::test

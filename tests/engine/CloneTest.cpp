/*
 * Checks that cloning an object copies its whole subtree, component fields included, and that
 * handles are redirected by where they point. The shared fixture builds a small template with
 * links inside and outside itself, and the tests clone it under a parent, without one, while
 * inactive, and into its own subtree. Each then compares the copy with the template, which must
 * stay unchanged.
 */
#include <gmock/gmock.h>

#include "EngineFixture.h"
#include "engine/Button.h"
#include "engine/CloneMap.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"

namespace engine::test {
namespace {

// A component with plain fields and handles inside and outside its subtree.
struct Linker : Component {
    int state = 0;
    std::string label;
    Ref<SceneObject> inside;
    Ref<SceneObject> outside;
    Ref<Linker> sibling;

protected:
    // Offers each handle to the map, which redirects those whose target was cloned and leaves the
    // rest alone. A handle left out here would keep pointing into the original after a clone.
    void remapRefs(const CloneMap& map) override {
        map.remap(inside);
        map.remap(outside);
        map.remap(sibling);
    }
};

// Template tree: nodeOri has the children node and Canvas, in that order, and outsider stands
// apart. The linker on nodeOri points at node, at outsider and at the linker on node, so one clone
// covers object and component handles as well as a target that is not copied.
class CloneTest : public EngineFixture {
protected:
    CloneTest() {
        outsider = &engine.createObject("outsider");
        tmpl = &engine.createObject("nodeOri");
        tmpl->setLocalPosition({5.f, 6.f, 0.f});
        tmpl->setLocalRotation(30.f);
        body = &engine.createObject("node", tmpl);
        engine.createObject("Canvas", tmpl);
        auto& linker = tmpl->addComponent<Linker>();
        linker.state = 7;
        linker.label = "seven";
        linker.inside = *body;
        linker.outside = *outsider;
        auto& other = body->addComponent<Linker>();
        linker.sibling = other;
    }

    SceneObject* outsider;
    SceneObject* tmpl;
    SceneObject* body;
};

TEST_F(CloneTest, CopiesChildrenComponentsAndFieldsAndRemapsHandles) {
    SceneObject& container = engine.createObject("container");
    SceneObject& copy = engine.clone(*tmpl, &container);

    EXPECT_EQ(copy.name(), "nodeOri(Clone)");
    EXPECT_EQ(copy.parent(), &container);
    ASSERT_EQ(copy.childCount(), 2u);
    EXPECT_EQ(copy.child(0).name(), "node");
    EXPECT_EQ(copy.child(1).name(), "Canvas");

    auto* linker = copy.getComponent<Linker>();
    ASSERT_NE(linker, nullptr);
    EXPECT_NE(linker, tmpl->getComponent<Linker>());
    EXPECT_EQ(linker->state, 7);
    EXPECT_EQ(linker->label, "seven");
    // The copied handle must name the copy's own node; outside, whose target was not cloned, still
    // names the original outsider.
    EXPECT_TRUE(linker->inside == &copy.child(0));
    EXPECT_TRUE(linker->outside == outsider);
    EXPECT_TRUE(linker->sibling == copy.child(0).getComponent<Linker>());

    // The original is untouched and independent.
    linker->state = 1;
    EXPECT_EQ(tmpl->getComponent<Linker>()->state, 7);
    EXPECT_TRUE(tmpl->getComponent<Linker>()->inside == body);
}

TEST_F(CloneTest, UnderAParentKeepsLocalPlacementWithoutOneTheWorldPlacement) {
    SceneObject& container = engine.createObject("container");
    container.setLocalPosition({100.f, 0.f, 0.f});
    SceneObject& local = engine.clone(*tmpl, &container);
    EXPECT_EQ(local.localPosition(), (Vec3{5.f, 6.f, 0.f}));

    // With no parent given, node keeps its world placement: it inherits position 5, 6 and 30
    // degrees from nodeOri. Moving nodeOri afterwards must not drag the copy along, so x stays 5.
    SceneObject& child = engine.clone(*body);
    tmpl->setLocalPosition({1.f, 1.f, 0.f});
    EXPECT_EQ(child.parent(), nullptr);
    EXPECT_NEAR(child.rotation(), 30.f, 1e-4f);
    EXPECT_NEAR(child.position().x, 5.f, 1e-5f);
}

TEST_F(CloneTest, AnInactiveTemplateGivesInactiveCopiesThatWakeWhenActivated) {
    Journal journal = makeJournal();
    tmpl->addComponent<Probe>(journal, "copy");
    tmpl->setActive(false);
    // Drops whatever adding the probe and deactivating the template logged, so later entries can
    // only come from the copy.
    journal->clear();

    SceneObject& copy = engine.clone(*tmpl);
    EXPECT_FALSE(copy.activeSelf());
    EXPECT_TRUE(journal->empty());
    copy.setActive(true);
    EXPECT_THAT(*journal, ::testing::ElementsAre("copy:awake", "copy:onEnable"));
}

TEST_F(CloneTest, ClickListenersAreCopiedAndActOnTheCopy) {
    SceneObject& dot = engine.createObject("dot");
    dot.addComponent<RectTransform>();
    auto& image = dot.addComponent<Image>();
    auto& button = dot.addComponent<Button>();
    std::vector<std::string> clicked;
    // The listener names its sender rather than a captured button, which is how the copied
    // listener can report dot_3 while the original reports dot.
    button.onClick().addListener([&](Button& sender) { clicked.push_back(sender.name()); });

    SceneObject& copy = engine.clone(dot);
    copy.setName("dot_3");
    auto* copied = copy.getComponent<Button>();
    copied->click();
    button.click();
    EXPECT_THAT(clicked, ::testing::ElementsAre("dot_3", "dot"));
    // The engine's own handles are remapped too.
    EXPECT_EQ(copied->targetGraphic(), copy.getComponent<Image>());
    EXPECT_EQ(button.targetGraphic(), &image);
}


// The copy lands inside the original's own tree.
struct IntoItselfCase {
    const char* name;
    const char* parentPath;  // "" is the template itself
};

class CloneIntoOwnSubtree : public CloneTest, public ::testing::WithParamInterface<IntoItselfCase> {
protected:
    // Lists the descendants depth first as paths relative to the root, leaving out the root's own
    // name so that a copy and its template compare equal. With leaf added the template reads node,
    // node/leaf, Canvas.
    static std::vector<std::string> shape(const SceneObject& root) {
        std::vector<std::string> paths;
        auto walk = [&](auto&& self, const SceneObject& o, const std::string& prefix) -> void {
            for (const SceneObject* child : o.children()) {
                paths.push_back(prefix + child->name());
                self(self, *child, prefix + child->name() + "/");
            }
        };
        walk(walk, root, "");
        return paths;
    }
};

TEST_P(CloneIntoOwnSubtree, CopiesTheTreeAsItWas) {
    engine.createObject("leaf", body);
    const std::vector<std::string> before = shape(*tmpl);
    // An empty path selects the template itself, so the lookup is skipped.
    SceneObject* parent = *GetParam().parentPath ? tmpl->findChild(GetParam().parentPath) : tmpl;
    ASSERT_NE(parent, nullptr);
    SceneObject& copy = engine.clone(*tmpl, parent);
    // If the walk over the children also met the new copy, its shape would hold an extra
    // nodeOri(Clone) entry, or the cloning would not end.
    EXPECT_EQ(shape(copy), before);
    EXPECT_EQ(copy.parent(), parent);
    EXPECT_EQ(copy.getComponent<Linker>()->inside.get(), copy.findChild("node"));
}

INSTANTIATE_TEST_SUITE_P(Parents, CloneIntoOwnSubtree,
                         ::testing::Values(IntoItselfCase{"UnderTheOriginal", ""},
                                           IntoItselfCase{"UnderAChild", "node"},
                                           IntoItselfCase{"UnderAGrandchild", "node/leaf"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::test

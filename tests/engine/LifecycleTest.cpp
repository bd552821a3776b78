/*
 * Checks when component hooks run and when objects are really gone: activation, passes that change
 * while they run, destruction at once or at the end of the frame, and hooks that use the engine
 * during teardown. Probe components write "name:hook" entries to a shared journal, which many
 * tests clear after their setup so that the comparison covers just the step in question. A Ref
 * tells whether its target still exists. Two of the parameterised suites put an OnTheWayOut
 * component on an object and let it run the case's action from onDisable or onDestroy.
 */
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <gmock/gmock.h>

#include "EngineFixture.h"
#include "engine/Log.h"
#include "engine/Routine.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class LifecycleTest : public EngineFixture {
protected:
    // A handle to one list: copies given to components write to the same entries, which stay
    // readable after the component that wrote them is freed.
    Journal journal = makeJournal();
};

TEST_F(LifecycleTest, HooksRunInOrderAndStartComesBeforeTheFirstUpdate) {
    SceneObject& object = engine.createObject("a");
    object.addComponent<Probe>(journal, "a");
    // awake and onEnable have run by the time addComponent returns, while start waits for a frame.
    // Fields set right after addComponent are therefore in place for start and update, but not for
    // awake.
    EXPECT_THAT(*journal, ElementsAre("a:awake", "a:onEnable"));
    frames(2);
    EXPECT_THAT(*journal, ElementsAre("a:awake", "a:onEnable", "a:start", "a:update", "a:lateUpdate", "a:update",
                                      "a:lateUpdate"));
}

TEST_F(LifecycleTest, InactiveObjectsRunNoHooksUntilActivated) {
    SceneObject& parent = engine.createObject("parent");
    // Switched off before the child exists, so the child is never active in the hierarchy and even
    // its awake is held back.
    parent.setActive(false);
    SceneObject& child = engine.createObject("child", &parent);
    child.addComponent<Probe>(journal, "child");
    frames(2);
    EXPECT_THAT(*journal, IsEmpty());
    EXPECT_FALSE(child.activeInHierarchy());

    // Activation reaches down to the child within the call: awake and onEnable are in the journal
    // before the next frame, which then brings start.
    parent.setActive(true);
    EXPECT_THAT(*journal, ElementsAre("child:awake", "child:onEnable"));
    frames(1);
    EXPECT_THAT(*journal, ElementsAre("child:awake", "child:onEnable", "child:start", "child:update",
                                      "child:lateUpdate"));

    journal->clear();
    parent.setActive(false);
    frames(1);
    EXPECT_THAT(*journal, ElementsAre("child:onDisable"));
}

TEST_F(LifecycleTest, DisablingAComponentStopsItsHooksAndStartRunsOnce) {
    SceneObject& object = engine.createObject("a");
    auto& probe = object.addComponent<Probe>(journal, "a");
    frames(1);
    journal->clear();
    // The first frame used up awake and start. Switching off and on again adds onDisable and
    // onEnable, but no second start.
    probe.setEnabled(false);
    frames(1);
    probe.setEnabled(true);
    frames(1);
    EXPECT_THAT(*journal, ElementsAre("a:onDisable", "a:onEnable", "a:update", "a:lateUpdate"));
}

TEST_F(LifecycleTest, AComponentStartedLateGetsItsStartNextFrame) {
    struct Spawner : Component {
        void update() override {
            if (!spawned) {
                spawned = true;
                sceneObject().addComponent<Probe>(journal, "late");
            }
        }
        Journal journal;
        bool spawned = false;
    };
    SceneObject& object = engine.createObject("a");
    object.addComponent<Spawner>().journal = journal;
    frames(1);
    // The new probe is awake and enabled at once, yet the rest of the running frame gives it
    // neither update nor lateUpdate. That keeps the promise that start comes before the first
    // update.
    EXPECT_THAT(*journal, ElementsAre("late:awake", "late:onEnable"));
    frames(1);
    EXPECT_THAT(*journal, ElementsAre("late:awake", "late:onEnable", "late:start", "late:update", "late:lateUpdate"));
}

// A pass visits the live components only; what a component switches on or
// off, or destroys, during a pass is seen by the rest of the pass as a pass
// over every component in creation order would see it.
TEST_F(LifecycleTest, APassSeesWhatComesAliveOrGoesDuringIt) {
    struct Switcher : Component {
        void update() override {
            // Does nothing in the setup frames and acts in a single frame. Disarming matters too:
            // doomed points to a freed object afterwards and must not be used again.
            if (!armed) return;
            armed = false;
            early->setActive(true);
            late->setActive(true);
            gone->setActive(false);
            engine().destroyImmediate(*doomed);
        }
        SceneObject* early = nullptr;
        SceneObject* late = nullptr;
        SceneObject* gone = nullptr;
        SceneObject* doomed = nullptr;
        bool armed = false;
    };
    // Creation order decides the outcome here: early comes before the switcher in a pass; late,
    // gone and doomed come after it.
    SceneObject& early = engine.createObject("early");
    early.addComponent<Probe>(journal, "early");
    auto& switcher = engine.createObject("switcher").addComponent<Switcher>();
    SceneObject& late = engine.createObject("late");
    late.addComponent<Probe>(journal, "late");
    SceneObject& gone = engine.createObject("gone");
    gone.addComponent<Probe>(journal, "gone");
    SceneObject& doomed = engine.createObject("doomed");
    doomed.addComponent<Probe>(journal, "doomed");
    // Live company built without the journal: it makes the pass longer but leaves the expected
    // entries alone.
    for (int i = 0; i < 200; ++i) engine.createObject("idle " + std::to_string(i)).addComponent<Probe>();
    // Gets every start out of the way, so none turns up in the lists compared below.
    frames(1);
    early.setActive(false);
    late.setActive(false);
    frames(1);
    switcher.early = &early;
    switcher.late = &late;
    switcher.gone = &gone;
    switcher.doomed = &doomed;
    switcher.armed = true;
    journal->clear();
    frames(1);
    // The update pass was already beyond early when it was switched on, so early misses update but
    // is there for the separate lateUpdate pass. late still lay ahead and gets both. gone and
    // doomed also lay ahead and get neither.
    EXPECT_THAT(*journal, ElementsAre("early:onEnable", "late:onEnable", "gone:onDisable", "doomed:onDisable",
                                      "doomed:onDestroy", "late:update", "early:lateUpdate", "late:lateUpdate"));
    journal->clear();
    // With the changes settled, early gets its update again, ahead of late.
    frames(1);
    EXPECT_THAT(*journal, ElementsAre("early:update", "late:update", "early:lateUpdate", "late:lateUpdate"));
}

// destroy waits for the end of the frame; destroyImmediate is done when it returns.
struct DestroyCase {
    const char* name;
    bool immediate;
    bool component;
};

class DestroyTest : public LifecycleTest, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(DestroyTest, RefsBecomeNoneWhenTheDestroyTakesEffect) {
    const DestroyCase c = GetParam();
    SceneObject& object = engine.createObject("a");
    auto& probe = object.addComponent<Probe>(journal, "a");
    frames(1);
    Ref<SceneObject> objectRef(object);
    Ref<Probe> probeRef(probe);

    struct Destroyer : Component {
        // Destroys from within a frame, where the two kinds differ: after destroy the target can
        // still be seen until the frame ends, after destroyImmediate the Ref is none as soon as
        // the call returns.
        void update() override {
            Engine& e = engine();
            if (component) {
                immediate ? e.destroyImmediate(*target) : e.destroy(*target);
            } else {
                immediate ? e.destroyImmediate(target->sceneObject()) : e.destroy(target->sceneObject());
            }
            seenAfterCall = static_cast<bool>(target);
            // Keeps a later frame from calling update again, which would dereference a target that
            // is none by then.
            sceneObject().setActive(false);
        }
        Ref<Probe> target;
        bool component = false;
        bool immediate = false;
        bool seenAfterCall = false;
    };
    auto& destroyer = engine.createObject("destroyer").addComponent<Destroyer>();
    destroyer.target = probeRef;
    destroyer.component = c.component;
    destroyer.immediate = c.immediate;
    frames(1);

    EXPECT_EQ(destroyer.seenAfterCall, !c.immediate);
    EXPECT_TRUE(probeRef == nullptr);
    // Destroying the component alone leaves its object in place: objectRef holds and find still
    // gives the object. Destroying the object takes the probe along, so probeRef is none in all
    // four cases.
    EXPECT_EQ(objectRef == nullptr, !c.component);
    EXPECT_EQ(journal->back(), "a:onDestroy");
    EXPECT_EQ(engine.find("a") != nullptr, c.component);
}

// The case names become part of the test names, so they must differ and keep to letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, DestroyTest,
                         ::testing::Values(DestroyCase{"ObjectAtEndOfFrame", false, false},
                                           DestroyCase{"ObjectImmediately", true, false},
                                           DestroyCase{"ComponentAtEndOfFrame", false, true},
                                           DestroyCase{"ComponentImmediately", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Not only in debug builds: the shipped build (NDEBUG) stops with a log line
// too, where it would otherwise run on through a null pointer.
TEST_F(LifecycleTest, DereferencingAGoneRefStopsTheProgramWithAMessage) {
    SceneObject& object = engine.createObject("gone");
    Ref<SceneObject> ref(object);
    engine.destroyImmediate(object);
    ASSERT_EQ(ref.get(), nullptr);
    // The statement runs in a child process, so switching the log there changes nothing for later
    // tests. The pattern is matched against that process's stderr, which is why the log has to go
    // there first.
    EXPECT_DEATH(
        {
            Log::setStderr(true);
            (void)ref->name();
        },
        "dereferenced a Ref that is none");
}

TEST_F(LifecycleTest, DestroyingAnObjectTakesItsChildrenAndRunsTheirHooks) {
    SceneObject& parent = engine.createObject("parent");
    SceneObject& child = engine.createObject("child", &parent);
    parent.addComponent<Probe>(journal, "parent");
    child.addComponent<Probe>(journal, "child");
    Ref<SceneObject> childRef(child);
    journal->clear();
    engine.destroyImmediate(parent);
    EXPECT_TRUE(childRef == nullptr);
    // Two rounds, each with the parent first: the whole subtree is disabled before the first
    // onDestroy runs. An onDestroy hook may thus count on its parent and children having had their
    // onDisable.
    EXPECT_THAT(*journal, ElementsAre("parent:onDisable", "child:onDisable", "parent:onDestroy", "child:onDestroy"));
}

TEST_F(LifecycleTest, AnObjectNeverActivatedGetsNoOnDestroy) {
    SceneObject& object = engine.createObject("a");
    // Inactive before the probe is added, so awake never runs. onDestroy is the counterpart of
    // awake and is left out with it.
    object.setActive(false);
    object.addComponent<Probe>(journal, "a");
    engine.destroyImmediate(object);
    EXPECT_THAT(*journal, IsEmpty());
}

// Regression: a hook that destroys an object that is itself being destroyed
// (here its own parent, from onDestroy) must not free it twice.
TEST_F(LifecycleTest, DestroyFromOnDestroyOfTheSameSubtreeIsSafe) {
    struct KillParent : Component {
        // Asks for the destruction that is already under way; the call has to return without
        // starting over.
        void onDestroy() override { engine().destroyImmediate(*sceneObject().parent()); }
    };
    struct KillOther : Component {
        // Starts a second, unrelated destruction inside the first one.
        void onDestroy() override { engine().destroyImmediate(*other); }
        Ref<SceneObject> other;
    };
    SceneObject& parent = engine.createObject("parent");
    engine.createObject("child", &parent).addComponent<KillParent>();
    SceneObject& other = engine.createObject("other");
    parent.addComponent<KillOther>().other = other;
    Ref<SceneObject> otherRef(other);
    engine.destroyImmediate(parent);
    EXPECT_TRUE(otherRef == nullptr);
    // Nothing is listed any more, so parent, child and other have all left the engine's list,
    // whichever call took them.
    EXPECT_EQ(engine.objects().size(), 0u);
}

TEST_F(LifecycleTest, AComponentMayDestroyItsOwnObjectDuringUpdate) {
    struct SelfDestruct : Component {
        void update() override { engine().destroyImmediate(sceneObject()); }
    };
    // Created before "b", so the pass loses the component it is standing on. Exactly two updates
    // of "b" in two frames show that its neighbour was neither skipped nor visited twice.
    engine.createObject("a").addComponent<SelfDestruct>();
    engine.createObject("b").addComponent<Probe>(journal, "b");
    frames(2);
    EXPECT_EQ(engine.find("a"), nullptr);
    EXPECT_EQ(std::count(journal->begin(), journal->end(), "b:update"), 2);
}

TEST_F(LifecycleTest, MessagesReachLiveComponentsOnly) {
    SceneObject& object = engine.createObject("a");
    object.addComponent<Probe>(journal, "on");
    object.addComponent<Probe>(journal, "off").setEnabled(false);
    // Drops the entries from adding both probes and from disabling the second.
    journal->clear();
    object.sendMessage("exit");
    EXPECT_THAT(*journal, ElementsAre("on:exit"));
}


// Runs an action from one of its hooks on the way out.
struct OnTheWayOut : Component {
    void onDisable() override {
        if (inDisable && action) {
            // Empties action before calling it. If the action leads back into this hook, it finds
            // nothing to run, and the function being called lives on as a temporary until it
            // returns.
            std::exchange(action, {})(*this);
        }
    }
    void onDestroy() override {
        if (!inDisable && action) {
            std::exchange(action, {})(*this);
        }
    }
    // Gets the component itself, so a lambda without captures can still reach the engine and the
    // object.
    std::function<void(Component&)> action;
    bool inDisable = false;
};

// What a hook may do while the engine shuts down, as a quitting game does.
struct TeardownCase {
    const char* name;
    bool persistent;
    bool inDisable;
    std::function<void(Component&)> action;
};

class TeardownCrashTest : public LifecycleTest, public ::testing::WithParamInterface<TeardownCase> {};

TEST_P(TeardownCrashTest, HooksMayUseTheEngine) {
    const TeardownCase& c = GetParam();
    // Shared with the action, which is stored in a component and goes with the engine; this copy
    // of the pointer keeps the flag readable afterwards.
    auto ran = std::make_shared<bool>(false);
    {
        // An engine of its own on the fixture's services. The closing brace destroys it, and that
        // is when the hooks fire; object and hook are not to be used beyond it.
        Engine ending(backend, prefs, resources);
        ending.time().setFixedStep(kStep);
        SceneObject& object = ending.createObject("quitting");
        ending.createObject("neighbour").addComponent<Probe>(journal, "neighbour");
        auto& hook = object.addComponent<OnTheWayOut>();
        hook.inDisable = c.inDisable;
        // Sets the flag after the action, so a true flag means that the hook ran and that the
        // action came back.
        hook.action = [action = c.action, ran](Component& self) {
            action(self);
            *ran = true;
        };
        if (c.persistent) {
            ending.dontDestroyOnLoad(object);
        }
        ending.runFrame();
    }
    EXPECT_TRUE(*ran);
}

INSTANTIATE_TEST_SUITE_P(
    Hooks, TeardownCrashTest,
    ::testing::Values(
        TeardownCase{"FindInOnDestroy", false, false, [](Component& c) { (void)c.engine().find("neighbour"); }},
        TeardownCase{"FindObjectOfTypeInOnDisable", true, true,
                     [](Component& c) { (void)c.engine().findObjectOfType<Probe>(); }},
        TeardownCase{"DestroyInOnDestroy", true, false,
                     [](Component& c) {
                         // Teardown may have taken the neighbour already, so a null result is
                         // fine.
                         if (SceneObject* other = c.engine().find("neighbour")) {
                             // Both kinds on one object: the request queued by destroy is still
                             // pending when destroyImmediate takes the object away.
                             c.engine().destroy(*other);
                             c.engine().destroyImmediate(*other);
                         }
                     }},
        TeardownCase{"CreateObjectInOnDestroy", false, false,
                     [](Component& c) { c.engine().createObject("lastWords").addComponent<Probe>(); }},
        TeardownCase{"SetEnabledInOnDisable", false, true,
                     [](Component& c) {
                         if (Probe* probe = c.engine().findObjectOfType<Probe>()) {
                             probe->setEnabled(false);
                         }
                     }}),
    [](const auto& info) { return std::string(info.param.name); });

// Things made or moved by the hooks of an object being destroyed: nothing is
// left half alive, nothing freed is still listed.
struct DyingCase {
    const char* name;
    bool inDisable;
    // Runs in the hook of "dying" or of its child "kid"; returns what it made or moved.
    bool onKid;
    // A Ref, not a pointer, so the test can ask whether the thing is gone after it has been freed.
    std::function<Ref<Object>(Component& hook, const Journal&)> action;
};

class MadeOnADyingObject : public LifecycleTest, public ::testing::WithParamInterface<DyingCase> {};

TEST_P(MadeOnADyingObject, GoesWithIt) {
    const DyingCase& c = GetParam();
    SceneObject& dying = engine.createObject("dying");
    SceneObject& kid = engine.createObject("kid", &dying);
    auto& hook = (c.onKid ? kid : dying).addComponent<OnTheWayOut>();
    hook.inDisable = c.inDisable;
    Ref<Object> made;
    // Capturing by reference works because the action runs inside destroyImmediate below, while
    // these locals still exist.
    hook.action = [&](Component& self) { made = c.action(self, journal); };
    engine.createObject("bystander").addComponent<Probe>(journal, "bystander");
    frames(1);
    journal->clear();

    engine.destroyImmediate(dying);
    // Two frames give anything wrongly left alive the chance to write an update entry.
    frames(2);
    EXPECT_TRUE(made == nullptr);
    EXPECT_EQ(engine.find("kid"), nullptr);
    EXPECT_EQ(engine.find("made"), nullptr);
    // No "made" entry of any kind: a probe added to a dying object gets no awake, and so no
    // onDestroy either. Hooks of such a component can't be relied on for cleanup.
    EXPECT_THAT(*journal, ElementsAre("bystander:update", "bystander:lateUpdate", "bystander:update",
                                      "bystander:lateUpdate"));
    // Just the bystander remains, which also catches an object that lost its name or parent but
    // stayed listed.
    EXPECT_EQ(engine.objects().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Hooks, MadeOnADyingObject,
    ::testing::Values(
        DyingCase{"AChildMadeInOnDestroy", false, false,
                  [](Component& self, const Journal& journal) -> Ref<Object> {
                      SceneObject& made = self.engine().createObject("made", &self.sceneObject());
                      made.addComponent<Probe>(journal, "made");
                      return made;
                  }},
        DyingCase{"AGrandchildMadeInOnDisable", true, true,
                  [](Component& self, const Journal& journal) -> Ref<Object> {
                      SceneObject& made = self.engine().createObject("made", &self.sceneObject());
                      return made.addComponent<Probe>(journal, "made");
                  }},
        DyingCase{"ComponentsAddedInOnDisable", true, false,
                  [](Component& self, const Journal& journal) -> Ref<Object> {
                      // Enough of them to make the object's list grow while it is walked.
                      Ref<Object> last;
                      for (int i = 0; i < 8; ++i) {
                          last = self.sceneObject().addComponent<Probe>(journal, "made");
                      }
                      // The Ref follows the last of the eight; the other seven are covered by the
                      // journal, where any hook of theirs would show.
                      return last;
                  }},
        DyingCase{"AChildMovedOutInItsOnDestroy", false, true,
                  [](Component& self, const Journal&) -> Ref<Object> {
                      // Leaving the parent this late is no rescue: the kid's own destruction has
                      // begun, and it must still be gone at the end.
                      self.sceneObject().setParent(nullptr);
                      return self.sceneObject();
                  }},
        DyingCase{"AnOutsiderMovedInInOnDestroy", false, false,
                  [](Component& self, const Journal&) -> Ref<Object> {
                      // Refused: the bystander lives on where it was.
                      self.engine().find("bystander")->setParent(&self.sceneObject());
                      // Nothing to follow, so the check on made holds by itself. The weight lies
                      // on the bystander's two frames of entries and the object count of 1.
                      return nullptr;
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::test

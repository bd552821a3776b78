/*
 * Drives the UI through injected input and checks where widgets sit, which of them takes a press,
 * and what its listeners hear. The fixture puts a canvas in the engine, and its helpers hang
 * widgets under it; a button made by the helper appends its name to one shared list on each click,
 * so that list shows who was clicked and how often. Input is injected first and takes effect when
 * a frame runs, so a press is checked after a frame and before its release. Setters and listener
 * calls, by contrast, are mostly checked at once.
 */
#include <functional>
#include <memory>

#include <gmock/gmock.h>

#include "EngineFixture.h"
#include "engine/BoxCollider.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/GridLayout.h"
#include "engine/Image.h"
#include "engine/PressGuard.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/Toggle.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

class UiTest : public EngineFixture {
protected:
    UiTest() {
        canvas = &engine.createObject("Canvas");
        canvas->addComponent<RectTransform>();
        canvas->addComponent<Canvas>();
    }

    // A widget object under the canvas, its rect centred at `centre` (canvas pixels).
    SceneObject& widget(const std::string& name, Vec2 centre, Vec2 size, SceneObject* parent = nullptr) {
        // A child widget still gets its centre in canvas pixels, not relative to its parent: the
        // checkmark below passes the same centre as the toggle that holds it.
        SceneObject& object = engine.createObject(name, parent ? parent : canvas);
        object.setPosition({centre.x, centre.y, 0.f});
        object.addComponent<RectTransform>().setSize(size);
        return object;
    }
    Button& button(const std::string& name, Vec2 centre) {
        SceneObject& object = widget(name, centre, {100.f, 50.f});
        // The image is what a press can hit and what shows the button's state tint.
        object.addComponent<Image>();
        auto& b = object.addComponent<Button>();
        b.onClick().addListener([this](Button& sender) { clicks.push_back(sender.name()); });
        return b;
    }

    // Set in the constructor body, so the helpers may use it in every test; the engine creates the
    // object and this only points at it.
    SceneObject* canvas;
    std::vector<std::string> clicks;
};

TEST_F(UiTest, AScreenCanvasSitsAtTheCentreSoChildrenCountFromIt) {
    EXPECT_EQ(canvas->position(), (Vec3{240.f, 400.f, 0.f}));
    SceneObject& label = engine.createObject("label", canvas);
    // The canvas centre (240, 400) plus (-40, 100) puts the pivot at (200, 500). Pivot (0, 1) is
    // the upper left corner, so the 20 high rect starts at y = 500 - 20 = 480.
    label.setLocalPosition({-40.f, 100.f, 0.f});
    auto& rect = label.addComponent<RectTransform>();
    rect.setSize({80.f, 20.f});
    rect.setPivot({0.f, 1.f});
    EXPECT_EQ(rect.screenRect(), (Rect{200.f, 480.f, 80.f, 20.f}));
    EXPECT_EQ(engine.screenRectOf(label), (Rect{200.f, 480.f, 80.f, 20.f}));
}

// setIsOn notifies only when the state changes.
struct ToggleCase {
    // Becomes the last part of the test's name, so it must be letters and digits and differ from
    // the other cases.
    const char* name;
    bool initial;
    bool set;
    int notifications;
};

class ToggleTest : public UiTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(ToggleTest, NotifiesOnlyOnAChange) {
    const ToggleCase c = GetParam();
    auto& toggle = widget("ToggleMusic", {240.f, 400.f}, {60.f, 60.f}).addComponent<Toggle>();
    // The starting state is set silently and before the listener is added, so the count covers the
    // one setIsOn call below.
    toggle.setIsOnWithoutNotify(c.initial);
    int notified = 0;
    toggle.onValueChanged().addListener([&](Toggle& t) {
        ++notified;
        // The new state is already stored when listeners run, so a listener may read it from the
        // toggle it is given.
        EXPECT_EQ(t.isOn(), c.set);
    });
    // Listeners run inside this call; the count is checked without a frame in between.
    toggle.setIsOn(c.set);
    EXPECT_EQ(notified, c.notifications);
    EXPECT_EQ(toggle.isOn(), c.set);
}

// All four pairs of starting state and new state: the two that differ notify once, the two that
// match do not notify.
INSTANTIATE_TEST_SUITE_P(States, ToggleTest,
                         ::testing::Values(ToggleCase{"OffToOn", false, true, 1}, ToggleCase{"OnToOff", true, false, 1},
                                           ToggleCase{"OnToOn", true, true, 0}, ToggleCase{"OffToOff", false, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, ATapOnAToggleFlipsItAndItsGraphicShowsTheState) {
    SceneObject& object = widget("ToggleSfx", {240.f, 400.f}, {60.f, 60.f});
    object.addComponent<Image>();
    auto& toggle = object.addComponent<Toggle>();
    SceneObject& check = widget("Checkmark", {240.f, 400.f}, {40.f, 40.f}, &object);
    auto& mark = check.addComponent<Image>();
    // The mark lies over the tap point. Taken out of hit testing, it leaves the press to the
    // toggle's own image.
    mark.setRaycastTarget(false);
    toggle.setGraphic(&mark);
    // Handing over the graphic applies the current state at once: the toggle starts off, so the
    // mark is fully transparent before a frame has run.
    EXPECT_EQ(mark.stateTint().a, 0.f);
    tap({240.f, 400.f});
    EXPECT_TRUE(toggle.isOn());
    EXPECT_EQ(mark.stateTint().a, 1.f);
}

TEST_F(UiTest, AButtonClicksWhenPressedAndReleasedOverIt) {
    button("btnStart", {240.f, 400.f});
    tap({250.f, 410.f});
    EXPECT_THAT(clicks, ElementsAre("btnStart"));

    // Released elsewhere: no click.
    inject(InputEvent::Type::MouseDown, {240.f, 400.f});
    // Lets the engine handle the press by itself, so that the held state can be seen before the
    // move and the release arrive together in the next frame.
    frames(1);
    EXPECT_TRUE(engine.find("btnStart")->getComponent<Button>()->pressed());
    inject(InputEvent::Type::MouseMove, {10.f, 10.f});
    inject(InputEvent::Type::MouseUp, {10.f, 10.f});
    frames(1);
    // Still the one entry from the first tap; a click on this release would have added a second.
    EXPECT_THAT(clicks, ElementsAre("btnStart"));
}

// A small picture with a thumb-sized touch area: presses count within the
// area, centred on the picture, and nowhere else.
TEST_F(UiTest, ATouchSizeGrowsWherePressesCountAboutTheCentre) {
    struct Case {
        Vec2 at;
        bool clicks;
    };
    Button& small = button("btnDot", {240.f, 400.f});
    small.sceneObject().getComponent<RectTransform>()->setSize({20.f, 20.f});
    small.sceneObject().getComponent<Image>()->setTouchSize({60.f, 40.f});
    EXPECT_EQ(small.sceneObject().getComponent<Image>()->touchRect(), (Rect{210.f, 380.f, 60.f, 40.f}));
    // The touch area spans x 210 to 270 and y 380 to 420. (212, 382) and (268, 418) lie just
    // inside opposite corners, well off the 20 x 20 picture; (240, 422) is 2 above the top and
    // (207, 400) is 3 left of the edge.
    for (const Case& c : {Case{{240.f, 400.f}, true}, Case{{212.f, 382.f}, true}, Case{{268.f, 418.f}, true},
                          Case{{240.f, 422.f}, false}, Case{{207.f, 400.f}, false}}) {
        clicks.clear();
        tap(c.at);
        EXPECT_EQ(clicks.size(), c.clicks ? 1u : 0u) << c.at.x << ", " << c.at.y;
    }
    // A touch size smaller than the picture leaves the picture as it is.
    small.sceneObject().getComponent<Image>()->setTouchSize({10.f, 10.f});
    EXPECT_EQ(small.sceneObject().getComponent<Image>()->touchRect(), (Rect{230.f, 390.f, 20.f, 20.f}));
}

// A panel that appeared by itself: for its first half second a press on
// anything in it takes nothing, and it still blocks what lies under it.
TEST_F(UiTest, APressGuardedPanelTakesNoPressInItsFirstMoments) {
    button("btnUnder", {240.f, 400.f});
    SceneObject& panel = widget("panel", {240.f, 400.f}, {300.f, 300.f});
    panel.addComponent<Image>();
    panel.addComponent<PressGuard>();
    // Hidden before its button is added, so that the panel appears through setActive(true) below,
    // which is where the guarded time starts.
    panel.setActive(false);
    auto& inside = widget("btnAd", {240.f, 400.f}, {100.f, 50.f}, &panel).addComponent<Button>();
    inside.sceneObject().addComponent<Image>();
    inside.onClick().addListener([this](Button& sender) { clicks.push_back(sender.name()); });
    frames(1);

    panel.setActive(true);
    tap({240.f, 400.f});
    EXPECT_TRUE(clicks.empty()) << "neither the panel's control nor what is under it";
    // The last press in its half second (the tap above took two frames).
    frames(static_cast<int>(PressGuard::kSeconds * 60.0) - 4);
    EXPECT_TRUE(panel.getComponent<PressGuard>()->guarding());
    tap({240.f, 400.f});
    EXPECT_TRUE(clicks.empty());
    frames(1);
    EXPECT_FALSE(panel.getComponent<PressGuard>()->guarding());
    tap({240.f, 400.f});
    EXPECT_THAT(clicks, ElementsAre("btnAd"));

    // Shown again, it waits again.
    panel.setActive(false);
    frames(1);
    panel.setActive(true);
    tap({240.f, 400.f});
    // The list was not cleared, so the single entry from before means this tap added nothing.
    EXPECT_THAT(clicks, ElementsAre("btnAd"));
}

// A drag that took over the press (pages following the finger): the button
// no longer looks pressed, its release is handled as before, and the next
// press shows again.
TEST_F(UiTest, ADragThatTookThePressHidesItUntilTheRelease) {
    Button& b = button("btnStart", {240.f, 400.f});
    // A reference to the live graphic, so each check below reads its tint at that moment.
    const Graphic& face = *b.targetGraphic();
    inject(InputEvent::Type::MouseDown, {240.f, 400.f});
    frames(1);
    EXPECT_EQ(face.stateTint(), Selectable::kPressedTint);
    engine.dragTookThePress();
    // Only the look changes, and without a frame: the tint returns to the default while the button
    // stays pressed, which is why the release still clicks.
    EXPECT_EQ(face.stateTint(), Color{});
    EXPECT_TRUE(b.pressed());
    inject(InputEvent::Type::MouseUp, {240.f, 400.f});
    frames(1);
    EXPECT_THAT(clicks, ElementsAre("btnStart"));
    engine.dragTookThePress();  // with nothing pressed: nothing to hide
    // Shows that hiding lasted for one press only, and that the call with nothing pressed did not
    // carry over to this one.
    inject(InputEvent::Type::MouseDown, {240.f, 400.f});
    frames(1);
    EXPECT_EQ(face.stateTint(), Selectable::kPressedTint);
}

TEST_F(UiTest, ANonInteractableButtonIgnoresClicksAndShowsDimmed) {
    Button& b = button("btnTip", {240.f, 400.f});
    b.setInteractable(false);
    tap({240.f, 400.f});
    // Calls the button directly, past hit testing, so both ways to a click are shown to respect
    // the interactable flag.
    b.click();
    EXPECT_TRUE(clicks.empty());
    frames(1);
    const DrawList& drawn = backend.lastPresented();
    // The button's image is the only thing drawn, so item 0 must be it.
    ASSERT_EQ(drawn.items.size(), 1u);
    EXPECT_EQ(drawn.items[0].color, Selectable::kDisabledTint);

    b.setInteractable(true);
    tap({240.f, 400.f});
    EXPECT_THAT(clicks, ElementsAre("btnTip"));
}

TEST_F(UiTest, TheTopmostTargetTakesThePressAndTextDoesNotBlock) {
    // Both buttons have the same rect; the one created later under the canvas lies on top.
    button("under", {240.f, 400.f});
    button("over", {240.f, 400.f});
    tap({240.f, 400.f});
    EXPECT_THAT(clicks, ElementsAre("over"));

    // A label over a button leaves it clickable; a press on the label's own
    // area still reaches the button that holds it.
    clicks.clear();
    // The caption is larger than its 100 x 50 button and covers the tap point, so the press has to
    // get past the text.
    SceneObject& caption = widget("caption", {240.f, 400.f}, {200.f, 200.f}, engine.find("over"));
    caption.addComponent<Text>().setText("Start");
    tap({240.f, 400.f});
    EXPECT_THAT(clicks, ElementsAre("over"));
}

TEST_F(UiTest, UiHitTestingRunsBeforeWorldPickingAndABlockerStopsIt) {
    Journal journal = makeJournal();
    engine.createObject("gameCam").addComponent<Camera>();
    SceneObject& board = engine.createObject("board");
    board.addComponent<BoxCollider>().setSize({100.f, 100.f});
    board.addComponent<Probe>(journal, "board");
    frames(1);
    journal->clear();

    // Covers the whole 480 x 800 screen, so a tap anywhere meets the mask before the board.
    SceneObject& mask = widget("mask", {240.f, 400.f}, {480.f, 800.f});
    auto& image = mask.addComponent<Image>();
    tap({240.f, 400.f});
    EXPECT_TRUE(std::find(journal->begin(), journal->end(), "board:onPointerDown") == journal->end());

    image.setEnabled(false);
    tap({240.f, 400.f});
    // The journal was not cleared between the taps, but the entry was absent after the first, so
    // finding it now proves the second tap reached the board.
    EXPECT_TRUE(std::find(journal->begin(), journal->end(), "board:onPointerDown") != journal->end());
}

TEST_F(UiTest, AGridLayoutArrangesActiveChildrenRowByRow) {
    SceneObject& page = widget("page", {240.f, 400.f}, {300.f, 200.f});
    auto& grid = page.addComponent<GridLayout>();
    grid.setCellSize({100.f, 50.f});
    grid.setSpacing({10.f, 20.f});
    grid.setColumns(2);
    std::vector<SceneObject*> cells;
    for (int i = 0; i < 4; ++i) {
        // Cells start at the origin with a 1 x 1 size, so the rects checked below come from the
        // layout alone.
        cells.push_back(&widget("level" + std::to_string(i), {0.f, 0.f}, {1.f, 1.f}, &page));
    }
    cells[1]->setActive(false);
    frames(1);
    // Upper left of the page is (90, 500) on screen.
    EXPECT_EQ(engine.screenRectOf(*cells[0]), (Rect{90.f, 450.f, 100.f, 50.f}));
    // The inactive cell 1 leaves no gap: cell 2 takes the second column at 90 + 100 + 10 = 200,
    // and cell 3 opens the next row, whose top is 500 - 50 - 20 = 430, so its y is 380.
    EXPECT_EQ(engine.screenRectOf(*cells[2]), (Rect{200.f, 450.f, 100.f, 50.f}));
    EXPECT_EQ(engine.screenRectOf(*cells[3]), (Rect{90.f, 380.f, 100.f, 50.f}));

    grid.setAlignment(GridLayout::Alignment::Center);
    grid.arrange();
    // The block is 210 x 120, centred in the 300 x 200 page.
    EXPECT_EQ(engine.screenRectOf(*cells[0]), (Rect{135.f, 410.f, 100.f, 50.f}));
}


// Listens to a button while it lives, as a scene's controller does.
struct Subscriber : Component {
    // The listener captures this object, so it has to be removed before the object goes; target
    // and id are kept for that and hold only the latest subscription. The list must outlive the
    // clicks that write to it.
    void subscribe(Button& button, std::vector<std::string>& heard) {
        target = button;
        id = button.onClick().addListener([this, &heard](Button&) { heard.push_back(name()); });
    }
    void onDestroy() override {
        // Skips the removal when there is no button to remove from.
        if (target) {
            target->onClick().removeListener(id);
        }
    }
    Ref<Button> target;
    Event<Button&>::ListenerId id = 0;
};

struct ListenerCase {
    const char* name;
    // Adds the listeners; the first one writes "first".
    std::function<void(Engine&, Button&, std::vector<std::string>& heard)> listen;
};

class ClickListenersGone : public UiTest, public ::testing::WithParamInterface<ListenerCase> {};

TEST_P(ClickListenersGone, OnlyTheRemainingOnesRun) {
    SceneObject& object = widget("btnNext", {240.f, 400.f}, {100.f, 50.f});
    object.addComponent<Image>();
    Button& b = object.addComponent<Button>();
    std::vector<std::string> heard;
    GetParam().listen(engine, b, heard);
    // One tap runs the listeners while the first of them changes the list, so this checks that a
    // listener removed during the call is not run later in the same call.
    tap({240.f, 400.f});
    EXPECT_THAT(heard, ElementsAre("first"));
}

INSTANTIATE_TEST_SUITE_P(
    Listeners, ClickListenersGone,
    ::testing::Values(
        ListenerCase{"FirstDestroysTheButton",
                     [](Engine& e, Button& b, std::vector<std::string>& heard) {
                         b.onClick().addListener([&e, &heard](Button& sender) {
                             heard.push_back("first");
                             // The button goes away inside its own click, so this comes last and
                             // nothing after it uses the sender.
                             e.destroyImmediate(sender.sceneObject());
                         });
                         b.onClick().addListener([&heard](Button&) { heard.push_back("second"); });
                     }},
        ListenerCase{"FirstRemovesALaterOne",
                     [](Engine&, Button& b, std::vector<std::string>& heard) {
                         // The second listener's id exists only after the first has been added,
                         // and the first must be added first to run first. The shared value lets
                         // it read the id filled in later.
                         auto second = std::make_shared<Event<Button&>::ListenerId>(0);
                         b.onClick().addListener([&heard, second](Button& sender) {
                             heard.push_back("first");
                             sender.onClick().removeListener(*second);
                         });
                         *second = b.onClick().addListener([&heard](Button&) { heard.push_back("second"); });
                     }},
        ListenerCase{"FirstDestroysALaterOwner",
                     [](Engine& e, Button& b, std::vector<std::string>& heard) {
                         SceneObject& panel = e.createObject("panel");
                         b.onClick().addListener([&e, &heard, gone = Ref<SceneObject>(panel)](Button&) {
                             heard.push_back("first");
                             e.destroyImmediate(*gone);
                         });
                         // Subscribed after the first listener, so it would run second. Destroying
                         // the panel calls onDestroy here, which removes the listener while the
                         // click is still being delivered.
                         panel.addComponent<Subscriber>().subscribe(b, heard);
                     }}),
    [](const auto& info) { return std::string(info.param.name); });


// A finger that leaves the screen over a button, or is taken away there (the
// app lost the screen): only the first is a click.
struct TouchEndCase {
    const char* name;
    InputEvent::Type end;
    Vec2 endAt;
    std::vector<std::string> clicks;
};

class ACancelledTouchIsNoClickTest : public UiTest, public ::testing::WithParamInterface<TouchEndCase> {};

TEST_P(ACancelledTouchIsNoClickTest, OnlyALiftedFingerClicks) {
    const TouchEndCase& c = GetParam();
    Button& b = button("btnTip", {240.f, 400.f});
    // Covers the corner too, so a cancel that jumped there would still be over it.
    b.sceneObject().getComponent<RectTransform>()->setSize({480.f, 800.f});
    inject(InputEvent::Type::TouchDown, {240.f, 400.f}, 3);
    frames(1);
    EXPECT_TRUE(b.pressed());
    inject(c.end, c.endAt, 3);
    frames(1);
    // Both endings release the button; they differ only in the clicks recorded.
    EXPECT_FALSE(b.pressed());
    EXPECT_EQ(clicks, c.clicks);
}

INSTANTIATE_TEST_SUITE_P(Ends, ACancelledTouchIsNoClickTest,
                         ::testing::Values(TouchEndCase{"Lifted", InputEvent::Type::TouchUp, {240.f, 400.f}, {"btnTip"}},
                                           TouchEndCase{"Cancelled", InputEvent::Type::TouchCancel, {}, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::test

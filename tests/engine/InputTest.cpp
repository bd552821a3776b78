/*
 * Feeds made-up mouse, touch and key events to an engine and checks the input state that comes
 * out. Each test injects events, runs frames to have them taken in, and then reads the result
 * through input(). Touches and pointer are two views of the same contacts: a touch carries a phase
 * and a delta, the pointer carries the one-frame edges, the pressed state and the path.
 */
#include <gmock/gmock.h>

#include "EngineFixture.h"

namespace engine::test {
namespace {

using Type = InputEvent::Type;

class InputTest : public EngineFixture {
protected:
    const Input& input() const { return engine.input(); }
};

TEST_F(InputTest, TheMouseIsTouchZeroThroughEveryPhase) {
    inject(Type::MouseDown, {10.f, 20.f});
    frames(1);
    // ASSERT, not EXPECT: the checks below index touch 0, which needs an entry in the list.
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_EQ(input().touch(0).fingerId, 0);
    EXPECT_TRUE(input().touch(0).emulated);
    EXPECT_EQ(input().touch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(input().pointer().wentDown);
    EXPECT_TRUE(input().pointer().pressed);

    // Two moves in one frame give one Moved whose delta spans the whole frame: (10, 20) to (30,
    // 25) is (20, 5), not the (15, 5) of the last step alone.
    inject(Type::MouseMove, {15.f, 20.f});
    inject(Type::MouseMove, {30.f, 25.f});
    frames(1);
    EXPECT_EQ(input().touch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input().touch(0).deltaPosition, (Vec2{20.f, 5.f}));
    EXPECT_EQ(input().pointer().position, (Vec2{30.f, 25.f}));
    EXPECT_FALSE(input().pointer().wentDown);

    frames(1);
    EXPECT_EQ(input().touch(0).phase, TouchPhase::Stationary);

    inject(Type::MouseUp, {31.f, 25.f});
    frames(1);
    EXPECT_EQ(input().touch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(input().pointer().wentUp);
    EXPECT_FALSE(input().pointer().pressed);

    // The ended touch stays listed for the one frame that reports Ended, so the count drops to 0 a
    // frame after the release.
    frames(1);
    EXPECT_EQ(input().touchCount(), 0);
    EXPECT_FALSE(input().pointer().wentUp);
}

TEST_F(InputTest, APressAndReleaseInOneFrameShowInTwoFrames) {
    inject(Type::MouseDown, {5.f, 5.f});
    inject(Type::MouseMove, {6.f, 5.f});
    // A touch shows one phase per frame, so the release waits for the second frame. Without that
    // wait a tap shorter than a frame would lose either its Began or its Ended.
    inject(Type::MouseUp, {6.f, 5.f});
    frames(1);
    EXPECT_EQ(input().touch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(input().pointer().wentDown);
    frames(1);
    EXPECT_EQ(input().touch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input().touch(0).position, (Vec2{6.f, 5.f}));
    EXPECT_TRUE(input().pointer().wentUp);
}

// The pointer's path is the way it went during the frame, so a quick stroke
// on a slow frame still shows everything it passed.
TEST_F(InputTest, ThePointersPathIsEveryPositionOfTheFrameInOrder) {
    using ::testing::ElementsAre;
    inject(Type::TouchDown, {10.f, 10.f});
    inject(Type::TouchMove, {20.f, 10.f});  // waits: the contact began this frame
    frames(1);
    EXPECT_THAT(input().pointer().path, ElementsAre(Vec2{10.f, 10.f}));

    // The move to (20, 10) held back above is taken in first. The path opens with the last frame's
    // position, (10, 10), so successive paths join up without a gap.
    inject(Type::TouchMove, {30.f, 10.f});
    inject(Type::TouchMove, {30.f, 10.f});  // no move: no point
    inject(Type::TouchMove, {30.f, 40.f});
    frames(1);
    EXPECT_THAT(input().pointer().path,
                ElementsAre(Vec2{10.f, 10.f}, Vec2{20.f, 10.f}, Vec2{30.f, 10.f}, Vec2{30.f, 40.f}));

    frames(1);  // held still
    EXPECT_THAT(input().pointer().path, ElementsAre(Vec2{30.f, 40.f}));

    // The release's own position ends the path of the frame that lifts it.
    inject(Type::TouchMove, {50.f, 40.f});
    // Move and release both count in this frame because the contact began in an earlier one.
    inject(Type::TouchUp, {60.f, 40.f});
    frames(1);
    EXPECT_TRUE(input().pointer().wentUp);
    EXPECT_THAT(input().pointer().path, ElementsAre(Vec2{30.f, 40.f}, Vec2{50.f, 40.f}, Vec2{60.f, 40.f}));

    // Without a contact the pointer is where the mouse is, with no way behind it.
    inject(Type::MouseMove, {70.f, 70.f});
    inject(Type::MouseMove, {80.f, 70.f});
    frames(1);
    EXPECT_THAT(input().pointer().path, ElementsAre(Vec2{80.f, 70.f}));
}

TEST_F(InputTest, FingersTakeFreeIdsAndCancelIsItsOwnPhase) {
    // 77 is the id the event brings along; the touch gets the free fingerId 0 instead. The mouse
    // presses second and becomes 1, so it is touch 0 just when no finger came before it.
    inject(Type::TouchDown, {100.f, 100.f}, 77);
    inject(Type::MouseDown, {1.f, 1.f});
    frames(1);
    ASSERT_EQ(input().touchCount(), 2);
    EXPECT_EQ(input().touch(0).fingerId, 0);
    EXPECT_FALSE(input().touch(0).emulated);
    EXPECT_EQ(input().touch(1).fingerId, 1);
    EXPECT_TRUE(input().touch(1).emulated);
    // The contact that pressed first holds the pointer.
    EXPECT_EQ(input().pointer().position, (Vec2{100.f, 100.f}));

    // The raw id 77 is what ties the cancel to its contact. A cancel raises wentUp as well, so a
    // reader of wentUp alone takes it for a release.
    inject(Type::TouchCancel, {100.f, 100.f}, 77);
    frames(1);
    EXPECT_EQ(input().touch(0).phase, TouchPhase::Cancelled);
    EXPECT_TRUE(input().pointer().wentUp);
}

TEST_F(InputTest, KeysCountForOneFrameAndQuitReachesTheEngine) {
    key("Escape");
    key("1");
    frames(1);
    EXPECT_TRUE(input().keyDown("Escape"));
    EXPECT_TRUE(input().keyDown("1"));
    EXPECT_FALSE(input().keyDown("0"));
    frames(1);
    EXPECT_TRUE(input().keysDown().empty());

    // Still false after the Escape above: that key by itself asks for no quit.
    EXPECT_FALSE(engine.quitRequested());
    backend.inject(InputEvent{Type::Quit, {}, 0, ""});
    frames(1);
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(InputTest, WithoutAContactThePointerFollowsTheMouse) {
    // Hovering moves the pointer but makes no touch, so the touch count stays 0.
    inject(Type::MouseMove, {40.f, 50.f});
    frames(1);
    EXPECT_EQ(input().pointer().position, (Vec2{40.f, 50.f}));
    EXPECT_FALSE(input().pointer().pressed);
    EXPECT_EQ(input().touchCount(), 0);
}


TEST_F(InputTest, ACancelledTouchJumpsToTheCornerNoMore) {
    inject(Type::TouchDown, {100.f, 120.f}, 5);
    frames(1);
    inject(Type::TouchMove, {110.f, 130.f}, 5);
    frames(1);
    inject(Type::TouchCancel, {}, 5);  // a cancel's own position is no place at all
    frames(1);
    // The touch keeps its last known position, (110, 130). The delta is zero because nothing moved
    // since the frame before; a delta taken from the cancel's own position would look like a
    // sudden swipe.
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_EQ(input().touch(0).phase, TouchPhase::Cancelled);
    EXPECT_EQ(input().touch(0).position, (Vec2{110.f, 130.f}));
    EXPECT_EQ(input().touch(0).deltaPosition, (Vec2{0.f, 0.f}));
    EXPECT_EQ(input().pointer().position, (Vec2{110.f, 130.f}));
    EXPECT_TRUE(input().pointer().wentUp);
    EXPECT_TRUE(input().pointer().cancelled);

    // Down and up in one batch need two frames, and the second is the one that reports the
    // release. The cancelled flag of the contact before must not stick to this one.
    inject(Type::TouchDown, {10.f, 10.f}, 6);
    inject(Type::TouchUp, {10.f, 10.f}, 6);
    frames(2);
    EXPECT_TRUE(input().pointer().wentUp);
    EXPECT_FALSE(input().pointer().cancelled);
}

}  // namespace
}  // namespace engine::test

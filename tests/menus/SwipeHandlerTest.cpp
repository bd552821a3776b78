// The swipe detector on the real level select at 60 frames a second: how far
// a finger moves the pages, and the release force it hands over.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "menus/LevelMenu.h"
#include "menus/MenuTesting.h"
#include "menus/SwipeHandler.h"
#include "support/GameHarness.h"

namespace onestroke {
namespace {

using testing::GameHarness;
using testing::levelSelect;

// Plays touches on the level select and checks both ends of a swipe: how far the pages follow the
// finger, and what force the release hands over. The fixture opens the scene, waits out the reveal
// and keeps the SwipeHandler; the tests then go from touch down through moves to up or cancel.
// Results are read from the handler and from the level select, which turns force and page position
// into a page. Time is counted in frames, 60 to the second.
constexpr float kRestX = 240.f;
constexpr float kRowY = 440.f;

class Swipe : public ::testing::Test {
protected:
    Swipe() {
        game.open("LevelMenu");
        game.wait(1.1);
        swipe = game.find("SwipeHandler")->getComponent<SwipeHandler>();
    }

    float firstPageX() { return levelSelect(game).gContainer.front()->position().x; }

    GameHarness game;
    // Owned by the loaded scene, so the pointer holds only while this level select stays open.
    SwipeHandler* swipe = nullptr;
};

struct StepCase {
    const char* name;
    engine::Vec2 step;  // the finger's move between two frames, y up
    float pageMove;
};

// WithParamInterface adds the parameter alone; TestWithParam would bring in a second Test base
// beside the one from Swipe.
class DragStep : public Swipe, public ::testing::WithParamInterface<StepCase> {};

TEST_P(DragStep, MovesThePagesByTwoThirdsOfTheFingersPath) {
    const engine::Vec2 start{300.f, kRowY};
    game.touchDown(start);
    game.touchMove(start + GetParam().step);
    EXPECT_NEAR(firstPageX(), kRestX + GetParam().pageMove, 1e-3f);
    EXPECT_TRUE(swipe->SW);
    // A purely vertical move sets SW but leaves isMoving false: the finger moved, the pages did
    // not.
    EXPECT_EQ(levelSelect(game).isMoving, GetParam().pageMove != 0.f);
}

// DiagonalLeft moves 30 across and 40 up, a path of 50, of which two thirds are 33.3; the negative
// x makes it a move to the left. ThirtyUp has no horizontal part and so no direction, which gives
// 0.
INSTANTIATE_TEST_SUITE_P(Steps, DragStep,
                         ::testing::Values(StepCase{"ThirtyLeft", {-30.f, 0.f}, -20.f},
                                           StepCase{"ThirtyRight", {30.f, 0.f}, 20.f},
                                           StepCase{"ThirtyUp", {0.f, 30.f}, 0.f},
                                           // The whole length counts, in the direction of its horizontal part.
                                           StepCase{"DiagonalLeft", {-30.f, 40.f}, -50.f * 2.f / 3.f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ForceCase {
    const char* name;
    float dx;
    int frames;  // from the touch's first frame to its last
    float force;
};

class ReleaseForce : public Swipe, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ReleaseForce, IsFrameWeightedLengthOverTime) {
    const ForceCase& c = GetParam();
    // Starts on the side that leaves room for the path: 300 to the left runs from 400 to 100, 300
    // to the right from 80 to 380.
    const engine::Vec2 start{c.dx < 0.f ? 400.f : 80.f, kRowY};
    const engine::Vec2 end{start.x + c.dx, kRowY};
    game.touchDown(start);
    game.touchMove(end);
    // The touch calls account for the other two frames of the count, so a case needs at least 2.
    game.frames(c.frames - 2);
    game.touchUp(end);
    EXPECT_NEAR(swipe->lastForce(), c.force, 0.01f);
    // The length is signed and independent of time: 100 to the right gives 0.35 * 100 / 60 =
    // 0.5833.
    EXPECT_NEAR(swipe->length, 0.35f * std::fabs(c.dx) / 60.f * (c.dx < 0.f ? -1.f : 1.f), 1e-4f);
    EXPECT_TRUE(swipe->isSwiping()) << "a swipe of some length counts until the next touch";
}

// Force is that length divided by the seconds of the touch. For 100 in 12 frames, 0.5833 / 0.2 =
// 2.9167; for 300 to the left in 15 frames, -1.75 / 0.25 = -7. In 2 frames, 300 would give 52.5,
// which is held at 15 with its sign kept.
INSTANTIATE_TEST_SUITE_P(Figures, ReleaseForce,
                         ::testing::Values(ForceCase{"HundredIn02s", 100.f, 12, 2.9167f},
                                           ForceCase{"HundredIn05s", 100.f, 30, 1.1667f},
                                           ForceCase{"HundredIn1s", 100.f, 60, 0.5833f},
                                           ForceCase{"ThreeHundredLeftIn025s", -300.f, 15, -7.f},
                                           // Too fast: held at maxForce.
                                           ForceCase{"VeryFastRight", 300.f, 2, 15.f},
                                           ForceCase{"VeryFastLeft", -300.f, 2, -15.f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Swipe, MaxForceSetOnTheComponentBoundsTheRelease) {
    swipe->maxForce = 5.f;
    game.touchDown({80.f, kRowY});
    game.touchMove({380.f, kRowY});
    game.touchUp({380.f, kRowY});
    EXPECT_FLOAT_EQ(swipe->lastForce(), 5.f);
}

TEST_F(Swipe, ACancelledTouchIsAStrongReleaseWhateverTheFingerDid) {
    swipe->maxForce = 5.f;
    game.touchDown({300.f, kRowY});
    game.touchMove({297.f, kRowY});
    // Two seconds of rest after a move of 3 would make an ordinary release very weak, about 0.009,
    // so the force checked below can only come from the cancel.
    game.frames(120);
    game.touchCancel({297.f, kRowY});
    EXPECT_FLOAT_EQ(swipe->lastForce(), SwipeHandler::kCancelForce);
    EXPECT_FALSE(swipe->SW);
    // Strong, and the page had moved left: the next page.
    EXPECT_EQ(levelSelect(game).page, 1);
}

TEST_F(Swipe, WithoutHandleSwipesThePagesStayButReleasesStillCount) {
    swipe->handleSwipes = false;
    game.touchDown({400.f, kRowY});
    game.touchMove({200.f, kRowY});
    EXPECT_FLOAT_EQ(firstPageX(), kRestX);
    EXPECT_FALSE(levelSelect(game).isMoving);
    game.touchUp({200.f, kRowY});
    // Still computed from the finger's 200 to the left, although the pages never followed it.
    EXPECT_LE(swipe->lastForce(), -1.f);
    // A strong release, decided by the unmoved page: it returns.
    EXPECT_EQ(levelSelect(game).page, 0);
    EXPECT_FALSE(levelSelect(game).canmove);
}

TEST_F(Swipe, OnlyTheFirstTouchCounts) {
    game.touchDown({300.f, kRowY}, 0);
    game.touchDown({100.f, kRowY}, 1);
    game.touchMove({40.f, kRowY}, 1);
    game.touchMove({20.f, kRowY}, 1);
    EXPECT_FLOAT_EQ(firstPageX(), kRestX);
    EXPECT_FALSE(swipe->SW);
    game.touchUp({20.f, kRowY}, 1);
    // Still the start value, as no release has counted so far.
    EXPECT_EQ(swipe->lastForce(), 0.f) << "the second finger's release is not handed over";
    game.touchMove({270.f, kRowY}, 0);
    // The first finger is still tracked after the second has come and gone: 30 to the left moves
    // the page by 20.
    EXPECT_NEAR(firstPageX(), kRestX - 20.f, 1e-3f);
}

TEST_F(Swipe, AFingerAtRestClearsTheSwipeFlag) {
    game.touchDown({300.f, kRowY});
    game.touchMove({290.f, kRowY});
    EXPECT_TRUE(swipe->SW);
    // A single frame without movement is enough to clear SW, although the finger is still down.
    game.frames(1);
    EXPECT_FALSE(swipe->SW);
    EXPECT_FALSE(swipe->isSwiping()) << "the touch began anew: no length yet";
}

}  // namespace
}  // namespace onestroke

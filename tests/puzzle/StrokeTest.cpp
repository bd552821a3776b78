// Drawing the stroke: the move rules as a finger meets them on the board.
#include <gtest/gtest.h>

#include "PuzzleGame.h"
#include "common/GameData.h"
#include "engine/Camera.h"
#include "engine/CircleCollider.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "puzzle/DragDraw.h"
#include "puzzle/StrokeEffects.h"

#include <functional>

namespace onestroke {
namespace {

using testing::PuzzleGame;

// Stands in for the ad controller on "serviceManager" and notes each call
// with whether the level was already won at that moment.
class RecordingAds final : public engine::Component, public StrokeEffects {
public:
    explicit RecordingAds(std::vector<std::string>* calls = nullptr) : calls_(calls) {}
    void OnVibrate(int milliseconds) override { note("vibrate " + std::to_string(milliseconds)); }
    void ShowInterstitial() override { note("interstitial"); }

private:
    void note(std::string call) {
        if (calls_) calls_->push_back(call + (GameData::getInstance().isWin ? " after win" : ""));
    }
    std::vector<std::string>* calls_;
};

// A square's three sides: 1-2, 2-3, 3-4; nothing joins 4 and 1, or 1 and 3.
const std::string kHook = R"([[[1,100,100],[2,300,100],[3,300,300],[4,100,300]],[[1,2],[2,3],[3,4]],[1,2,3,4]])";

class Stroke : public ::testing::Test {
protected:
    Stroke() : puzzle({kHook}) {
        puzzle.openLevel(0);
        puzzle.game().engine().createObject("serviceManager").addComponent<RecordingAds>(&calls);
    }
    GameData& data() { return GameData::getInstance(); }
    DragDraw& drawing() { return *puzzle.game().engine().findObjectOfType<DragDraw>(); }
    engine::Vec3 line() { return puzzle.object("fakeline")->position(); }
    int state(int node) { return puzzle.node(node)->currentState(); }

    engine::Log::Capture log;
    std::vector<std::string> calls;
    PuzzleGame puzzle;
};

TEST_F(Stroke, TheFirstPressStartsItWithoutAMove) {
    puzzle.press("1");
    EXPECT_EQ(state(1), 1);
    EXPECT_EQ(VornNode::currentNode.get(), puzzle.object("node_1")->findChild("dot")->getComponent<engine::Sprite>());
    EXPECT_EQ(data().nLink, 3);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(drawing().picked);
    EXPECT_EQ(line(), puzzle.object("node_1")->findChild("dot")->position());
}

TEST_F(Stroke, AMoveOverAnUntravelledLinkTravelsIt) {
    puzzle.press("1");
    puzzle.moveTo("2");
    EXPECT_EQ(puzzle.link(1, 2)->state, 1);
    EXPECT_EQ(state(1), 1);
    EXPECT_EQ(state(2), 2);
    EXPECT_EQ(data().nLink, 2);
    EXPECT_FALSE(data().FailLink);
    EXPECT_EQ(calls, std::vector<std::string>{"vibrate 30"});
    EXPECT_TRUE(log.contains("으하하1"));
    // Holding still on the reached node changes nothing.
    puzzle.game().frames(5);
    EXPECT_EQ(data().nLink, 2);
    EXPECT_EQ(calls.size(), 1u);

    // The colours follow over 0.3 seconds.
    EXPECT_NE(puzzle.nodeColour(2), (engine::Color{0.f, 1.f, 0.f, 1.f}));
    puzzle.game().wait(0.3);
    EXPECT_EQ(puzzle.nodeColour(1), (engine::Color{0.2f, 0.6f, 0.8f, 1.f}));
    EXPECT_EQ(puzzle.nodeColour(2), (engine::Color{0.f, 1.f, 0.f, 1.f}));
    EXPECT_EQ(puzzle.linkColour(1, 2), (engine::Color{0.2f, 0.6f, 0.8f, 1.f}));
}

TEST_F(Stroke, GoingBackOverATravelledLinkFailsTheLevel) {
    puzzle.press("1");
    puzzle.moveTo("2");
    puzzle.moveTo("1");
    EXPECT_EQ(puzzle.link(1, 2)->state, 2);
    EXPECT_TRUE(data().isfail);
    EXPECT_TRUE(data().FailLink);
    EXPECT_TRUE(log.contains("으하하2"));
    EXPECT_EQ(data().nLink, 2);
    // The next frame stops drawing and hides the line.
    puzzle.game().frames(1);
    EXPECT_FALSE(drawing().startDraw);
    EXPECT_FALSE(drawing().picked);
    EXPECT_EQ(line().x, DragDraw::kHidden.x);
    // Nothing moves any more, not even over an untravelled link.
    puzzle.game().touchUp(puzzle.pointOfNode("1"));
    puzzle.drag({"2", "3"});
    EXPECT_EQ(puzzle.link(2, 3)->state, 0);
    EXPECT_EQ(state(3), 0);
    puzzle.game().wait(0.3);
    EXPECT_EQ(puzzle.linkColour(1, 2), (engine::Color{1.f, 0.f, 0.f, 1.f}));
}

TEST_F(Stroke, AFailedStrokePointsAtRetryUntilItIsPressed) {
    auto retryColour = [&] { return puzzle.object("btnRetryB")->getComponent<engine::Image>()->color(); };
    const engine::Color idle = retryColour();
    puzzle.drag({"1", "2", "1"});
    puzzle.game().frames(1);
    EXPECT_NE(retryColour(), idle);
    ASSERT_TRUE(puzzle.game().tap("btnRetryB"));
    EXPECT_FALSE(data().isfail);
    EXPECT_EQ(retryColour(), idle);
    EXPECT_EQ(puzzle.object("btnRetryB")->localScale(), (engine::Vec3{1.f, 1.f, 1.f}));
}

TEST_F(Stroke, ANodeWithoutALinkIsRefusedAndTheLineStaysAnchored) {
    puzzle.press("1");
    puzzle.moveTo("4");
    EXPECT_TRUE(data().FailLink);
    EXPECT_FALSE(data().isfail);
    EXPECT_EQ(state(1), 1);
    EXPECT_EQ(state(4), 0);
    EXPECT_EQ(data().nLink, 3);
    EXPECT_EQ(drawing().cPickNode.get(), puzzle.object("node_1")->findChild("dot"));
    // The line runs from node 1 to the finger over node 4.
    const engine::Vec3 from = puzzle.object("node_1")->position();
    const engine::Vec3 to = puzzle.object("node_4")->position();
    EXPECT_NEAR(line().x, from.x, 1e-4f);
    EXPECT_NEAR(puzzle.object("fakeline")->localScale().x, engine::Vec3::distance(from, to), 0.02f);
    EXPECT_NEAR(puzzle.object("fakeline")->rotation(), 90.f, 0.5f);
    // A link found again clears the refusal and moves on.
    puzzle.moveTo("2");
    EXPECT_FALSE(data().FailLink);
    EXPECT_EQ(state(2), 2);
}

TEST_F(Stroke, AStrokeGoesOnAfterTheFingerIsLifted) {
    puzzle.drag({"1", "2"});
    EXPECT_EQ(line().x, DragDraw::kHidden.x);  // the release hides the line
    EXPECT_FALSE(drawing().startDraw);
    // Pressing on an empty spot of the board and dragging on from node 2.
    const engine::Vec2 one = puzzle.pointOfNode("1");
    const engine::Vec2 three = puzzle.pointOfNode("3");
    puzzle.game().touchDown({one.x, three.y});
    EXPECT_TRUE(drawing().startDraw);
    puzzle.moveTo("3");
    EXPECT_EQ(puzzle.link(2, 3)->state, 1);
    EXPECT_EQ(state(2), 1);
    EXPECT_EQ(state(3), 2);
    EXPECT_EQ(data().nLink, 1);
}

TEST_F(Stroke, TheLastMoveBuzzesOffersAnAdAndThenWins) {
    puzzle.drag({"1", "2", "3", "4"});
    EXPECT_EQ(data().nLink, 0);
    EXPECT_TRUE(data().isWin);
    EXPECT_EQ(calls, (std::vector<std::string>{"vibrate 30", "vibrate 30", "vibrate 30", "vibrate 100", "interstitial"}));
    EXPECT_TRUE(log.contains("이김"));
    // Drawing stops at the next frame, however the finger goes on.
    puzzle.press("4");
    EXPECT_FALSE(drawing().startDraw);
}

TEST_F(Stroke, APressOnANodeAfterTheWinIsStillJudged) {
    puzzle.drag({"1", "2", "3", "4"});
    ASSERT_TRUE(data().isWin);
    // The engine hands a press on a node's own collider straight to it.
    puzzle.object("node_3")->findChild("dot")->getComponent<VornNode>()->OnMouseDown();
    EXPECT_EQ(puzzle.link(3, 4)->state, 2);
    EXPECT_TRUE(data().isfail);
}

TEST_F(Stroke, NothingMovesWhileTheBoardIsLocked) {
    data().isLock = true;
    puzzle.press("1");
    EXPECT_EQ(state(1), 0);
    EXPECT_FALSE(VornNode::currentNode);
}

TEST_F(Stroke, AStateWithoutAColourIsStoredUnseen) {
    puzzle.node(1)->changeState(7);
    puzzle.link(1, 2)->changeState(7);
    puzzle.game().wait(0.4);
    EXPECT_EQ(state(1), 7);
    EXPECT_EQ(puzzle.link(1, 2)->state, 7);
    EXPECT_EQ(puzzle.nodeColour(1), (engine::Color{1.f, 1.f, 1.f, 1.f}));
    EXPECT_EQ(puzzle.linkColour(1, 2), (engine::Color{1.f, 1.f, 1.f, 1.f}));
    EXPECT_FALSE(data().isfail);
}

TEST(StrokeNumbers, NodeTwelveMeetsNodeThreeOverLinkThreeTwelve) {
    PuzzleGame puzzle({R"([[[1,40,40],[2,140,40],[3,240,40],[4,340,40],[5,40,140],[6,140,140],[7,240,140],)"
                       R"([8,340,140],[9,40,240],[10,140,240],[11,240,240],[12,340,240]],[[12,3]],[12,3]])"});
    puzzle.openLevel(0);
    ASSERT_NE(puzzle.object("linkLine_3_12"), nullptr);
    puzzle.drag({"12", "3"});
    EXPECT_EQ(puzzle.link(3, 12)->state, 1);
    EXPECT_TRUE(GameData::getInstance().isWin);
}

// A quick finger, or a late frame, reports positions far apart: the stroke
// takes every node whose touch area the finger's way crossed, in the order
// crossed, at any frame rate. The device reports 60 positions a second; a
// frame takes all that arrived since the last one.
const std::string kRow = R"([[[1,80,240],[2,240,240],[3,400,240]],[[1,2],[2,3]],[1,2,3]])";
// The same nodes; only 1-3 (over node 2) and 3-2 are links.
const std::string kDetour = R"([[[1,80,240],[2,240,240],[3,400,240]],[[1,3],[3,2]],[1,3,2]])";

struct Board {
    PuzzleGame& puzzle;
    engine::Vec2 node(const std::string& n) const { return puzzle.pointOfNode(n); }
    // A node's touch radius in canvas pixels.
    float reach() const {
        const auto* collider = puzzle.object("node_2")->findChild("dot")->getComponent<engine::CircleCollider>();
        const engine::Rect r = collider->worldBounds();
        const engine::Camera& camera = *puzzle.game().engine().mainCamera();
        const engine::Vec3 left = camera.worldToScreenPoint({r.x, r.y, 0.f});
        const engine::Vec3 right = camera.worldToScreenPoint({r.x + r.w, r.y, 0.f});
        return (right.x - left.x) * 0.5f;
    }
};

struct QuickStrokeCase {
    const char* name;
    const std::string* level;
    // The reported positions, the first where the finger goes down and the
    // last where it lifts.
    std::function<std::vector<engine::Vec2>(const Board&)> samples;
    bool inOneFrame;  // every event of the stroke arrives before one frame
    std::vector<std::pair<int, int>> travelled;
    std::vector<std::pair<int, int>> untravelled;
    bool wins;
};

void PrintTo(const QuickStrokeCase& c, std::ostream* out) { *out << c.name; }

const QuickStrokeCase kQuickStrokes[] = {
    {"SamplesJumpOverANodesCentre", &kRow,
     [](const Board& b) {
         const float r = b.reach();
         const engine::Vec2 two = b.node("2");
         return std::vector{b.node("1"), two - engine::Vec2{1.5f * r, 0.f}, two + engine::Vec2{1.5f * r, 0.f},
                            b.node("3")};
     },
     false, {{1, 2}, {2, 3}}, {}, true},
    {"TheWayClipsATouchAreaOnlyBetweenSamples", &kRow,
     [](const Board& b) {
         const float r = b.reach();
         const engine::Vec2 two = b.node("2");
         return std::vector{b.node("1"), two + engine::Vec2{-1.5f * r, 0.8f * r}, two + engine::Vec2{1.5f * r, 0.8f * r},
                            b.node("3")};
     },
     false, {{1, 2}, {2, 3}}, {}, true},
    {"ANodeNoLinkJoinsIsRefusedAndTheStrokeGoesOn", &kDetour,
     [](const Board& b) {
         const float r = b.reach();
         const engine::Vec2 two = b.node("2");
         return std::vector{b.node("1"), two - engine::Vec2{1.5f * r, 0.f}, two + engine::Vec2{1.5f * r, 0.f},
                            b.node("3")};
     },
     false, {{1, 3}}, {{2, 3}}, false},
    {"APressAMoveOverTwoNodesAndAReleaseInOneFrame", &kRow,
     [](const Board& b) { return std::vector{b.node("1"), b.node("2"), b.node("3")}; }, true, {{1, 2}, {2, 3}}, {},
     true},
};

class QuickStroke : public ::testing::TestWithParam<std::tuple<QuickStrokeCase, int>> {};

TEST_P(QuickStroke, TakesEveryNodeItsWayCrosses) {
    const auto& [c, framesPerSecond] = GetParam();
    PuzzleGame puzzle({*c.level});
    puzzle.openLevel(0);
    engine::Engine& engine = puzzle.game().engine();
    const std::vector<engine::Vec2> samples = c.samples(Board{puzzle});
    auto report = [&](engine::InputEvent::Type type, engine::Vec2 at) {
        engine::InputEvent event;
        event.type = type;
        event.position = at;
        engine.injectEvent(event);
    };
    using Type = engine::InputEvent::Type;
    const std::size_t perFrame = c.inOneFrame ? samples.size() + 1 : static_cast<std::size_t>(60 / framesPerSecond);
    std::size_t reported = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        report(i == 0 ? Type::TouchDown : Type::TouchMove, samples[i]);
        if (++reported % perFrame == 0) puzzle.game().frames(1);
    }
    report(Type::TouchUp, samples.back());
    puzzle.game().frames(3);

    const GameData& data = GameData::getInstance();
    for (const auto& [a, b] : c.travelled) EXPECT_EQ(puzzle.link(a, b)->state, 1) << a << "-" << b;
    for (const auto& [a, b] : c.untravelled) EXPECT_EQ(puzzle.link(a, b)->state, 0) << a << "-" << b;
    EXPECT_FALSE(data.isfail);
    EXPECT_EQ(data.isWin, c.wins);
    if (!c.wins) {
        EXPECT_EQ(puzzle.node(2)->currentState(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, QuickStroke, ::testing::Combine(::testing::ValuesIn(kQuickStrokes), ::testing::Values(60, 20, 10)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "At" +
                                    std::to_string(std::get<1>(info.param)) + "Fps";
                         });

// Until the ad controller is placed in the scene the buzz and the ad are
// skipped, each with a line in the log, and the win goes on.
TEST(StrokeServices, AMissingAdControllerSkipsTheBuzzAndTheAdNotTheWin) {
    engine::Log::Capture log;
    PuzzleGame puzzle({kHook});
    puzzle.openLevel(0);
    puzzle.game().engine().destroyImmediate(*puzzle.object("serviceManager"));
    puzzle.drag({"1", "2", "3", "4"});
    EXPECT_TRUE(GameData::getInstance().isWin);
    auto count = [&](std::string_view text) {
        int n = 0;
        for (const std::string& line : log.lines()) n += line.find(text) != std::string::npos;
        return n;
    };
    EXPECT_EQ(count("no ad controller on \"serviceManager\"; the vibration skipped"), 4);
    EXPECT_EQ(count("no ad controller on \"serviceManager\"; the interstitial skipped"), 1);
}

}  // namespace
}  // namespace onestroke

// Drawing the stroke: the move rules as a finger meets them on the board.
#include <gtest/gtest.h>

#include "PuzzleGame.h"
#include "common/GameData.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "puzzle/DragDraw.h"
#include "puzzle/StrokeEffects.h"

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

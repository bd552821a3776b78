// Building the board from a level line, through the real game scene.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "PuzzleGame.h"
#include "common/GameData.h"
#include "engine/Sprite.h"

namespace onestroke {
namespace {

using testing::PuzzleGame;

struct Node {
    std::string name;
    float x;
    float y;
};

struct Bounds {
    float minx, maxx, miny, maxy;
};

struct BuildCase {
    const char* label;
    std::string line;
    std::vector<Node> nodes;         // in build order, local positions in board units
    std::vector<std::string> links;  // in build order
    std::vector<std::string> answer;
    int nLink;
    std::optional<Bounds> bounds;
};

class BoardBuild : public ::testing::TestWithParam<BuildCase> {};

TEST_P(BoardBuild, MakesNodesLinksAnswerAndBounds) {
    const BuildCase& c = GetParam();
    PuzzleGame puzzle({c.line});
    puzzle.openLevel(0);
    MainScript& main = puzzle.controller();

    std::vector<std::string> names;
    for (const auto& object : main.nodes) names.push_back(object ? object->name() : "(gone)");
    std::vector<std::string> expected;
    for (const Node& n : c.nodes) expected.push_back(n.name);
    expected.insert(expected.end(), c.links.begin(), c.links.end());
    ASSERT_EQ(names, expected);
    for (std::size_t i = 0; i < c.nodes.size(); ++i) {
        const engine::Vec3 at = main.nodes[i]->localPosition();
        EXPECT_NEAR(at.x, c.nodes[i].x, 1e-4f) << c.nodes[i].name;
        EXPECT_NEAR(at.y, c.nodes[i].y, 1e-4f) << c.nodes[i].name;
        EXPECT_EQ(at.z, 0.f);
    }
    EXPECT_EQ(main.lvAnswerData, c.answer);
    EXPECT_EQ(GameData::getInstance().nLink, c.nLink);
    if (c.bounds) {
        EXPECT_NEAR(main.minx, c.bounds->minx, 1e-4f);
        EXPECT_NEAR(main.maxx, c.bounds->maxx, 1e-4f);
        EXPECT_NEAR(main.miny, c.bounds->miny, 1e-4f);
        EXPECT_NEAR(main.maxy, c.bounds->maxy, 1e-4f);
    }
}

const std::string kThree = R"([[1,0,0],[2,100,0],[3,200,0]])";

INSTANTIATE_TEST_SUITE_P(
    Lines, BoardBuild,
    ::testing::Values(
        BuildCase{"TheLShape", R"([[[1,100,200],[2,300,200],[3,300,400]],[[1,2],[3,2]],[1,2,3]])",
                  {{"node_1", 1.5f, 3.f}, {"node_2", 4.5f, 3.f}, {"node_3", 4.5f, 6.f}},
                  {"linkLine_1_2", "linkLine_2_3"}, {"1", "2", "3"}, 2, Bounds{1.5f, 4.5f, 3.f, 6.f}},
        // [3] names a first end and makes no link; [] makes nothing.
        BuildCase{"ShortLinkEntries", "[" + kThree + R"(,[[1,2],[3],[],[0,1]],[1,2,3]])",
                  {{"node_1", 0.f, 0.f}, {"node_2", 1.5f, 0.f}, {"node_3", 3.f, 0.f}},
                  {"linkLine_1_2", "linkLine_1_3"}, {"1", "2", "3"}, 2, std::nullopt},
        // An empty text or a 0 takes the first end of the entry before.
        BuildCase{"CarriedFirstEnds", "[" + kThree + R"(,[[1,2],["",3],[3,2],[0,1]],[1,2,3,1]])",
                  {{"node_1", 0.f, 0.f}, {"node_2", 1.5f, 0.f}, {"node_3", 3.f, 0.f}},
                  {"linkLine_1_2", "linkLine_1_3", "linkLine_2_3", "linkLine_1_3"}, {"1", "2", "3", "1"}, 3,
                  std::nullopt},
        // An empty marker keeps the number before it: "node_" for the first.
        BuildCase{"EmptyMarkers", R"([[["",0,0],[2,100,0],["",200,0]],[],[]])",
                  {{"node_", 0.f, 0.f}, {"node_2", 1.5f, 0.f}, {"node_2", 3.f, 0.f}}, {}, {}, -1, std::nullopt},
        // A link entry that starts with 0 keeps the node of the same
        // position from getting a number of its own.
        BuildCase{"ZeroLinkStartKeepsTheNodeNumber", "[" + kThree + R"(,[[1,3],[0,3]],[1,3,1]])",
                  {{"node_1", 0.f, 0.f}, {"node_1", 1.5f, 0.f}, {"node_3", 3.f, 0.f}},
                  {"linkLine_1_3", "linkLine_1_3"}, {"1", "3", "1"}, 2, std::nullopt},
        // Positions 5, 8, ... add nodes of the same number; 3 and 4 are
        // ignored. The second node of entry 0 sets the bounds afresh.
        BuildCase{"ExtraNodesOfOneEntry", R"([[[1,100,300,7,"q",100],[2,300,200,1e9,1e9]],[[1,2,99]],[1,2]])",
                  {{"node_1", 1.5f, 4.5f}, {"node_1", 1.5f, 1.5f}, {"node_2", 4.5f, 3.f}}, {"linkLine_1_2"},
                  {"1", "2"}, 1, Bounds{1.5f, 4.5f, 1.5f, 3.f}},
        // Coordinates may be texts holding numbers; anything else is 0.
        BuildCase{"TextCoordinates", R"([[[1,"100"," 200 "],[2,true,"x"]],[[2,1]],["1",2.0]])",
                  {{"node_1", 1.5f, 3.f}, {"node_2", 0.f, 0.f}}, {"linkLine_1_2"}, {"1", "2"}, 1,
                  Bounds{0.f, 1.5f, 0.f, 3.f}},
        BuildCase{"NoAnswerList", R"([[[1,0,0],[2,100,0]],[[1,2]]])", {{"node_1", 0.f, 0.f}, {"node_2", 1.5f, 0.f}},
                  {"linkLine_1_2"}, {}, -1, std::nullopt}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(BoardBuild, LinksSitBetweenTheirNodesAndSpanThem) {
    PuzzleGame puzzle({R"([[[1,100,200],[2,300,200],[3,300,400]],[[1,2],[3,2]],[1,2,3]])"});
    puzzle.openLevel(0);
    struct Expect {
        const char* link;
        const char* a;
        const char* b;
        float width, height;
    };
    for (const Expect& e : {Expect{"linkLine_1_2", "node_1", "node_2", 3.f, 0.16f},
                            Expect{"linkLine_2_3", "node_2", "node_3", 0.16f, 3.f}}) {
        engine::SceneObject* link = puzzle.object(e.link);
        ASSERT_NE(link, nullptr) << e.link;
        const engine::Vec3 mid = (puzzle.object(e.a)->position() + puzzle.object(e.b)->position()) / 2.f;
        EXPECT_NEAR(link->position().x, mid.x, 1e-4f);
        EXPECT_NEAR(link->position().y, mid.y, 1e-4f);
        const engine::Rect bar = link->findChild("mc")->getComponent<engine::Sprite>()->bounds();
        EXPECT_NEAR(bar.w, e.width, 1e-3f) << e.link;
        EXPECT_NEAR(bar.h, e.height, 1e-3f) << e.link;
        // Links come first among the container's children, under the nodes.
        EXPECT_LT(link->siblingIndex(), puzzle.object("node_1")->siblingIndex());
    }
}

// The centre of the nodes' box lands on the board's centre, build after build.
TEST(BoardBuild, CentringHoldsOverRebuilds) {
    PuzzleGame puzzle;
    puzzle.openLevel(3);
    MainScript& main = puzzle.controller();
    const engine::Rect board = puzzle.object("chessboard")->getComponent<engine::Sprite>()->bounds();
    auto boxCentre = [&] {
        float minx = 1e9f, maxx = -1e9f, miny = 1e9f, maxy = -1e9f;
        for (const auto& piece : main.nodes) {
            if (piece->name().rfind("node_", 0) != 0) continue;
            minx = std::min(minx, piece->position().x);
            maxx = std::max(maxx, piece->position().x);
            miny = std::min(miny, piece->position().y);
            maxy = std::max(maxy, piece->position().y);
        }
        return engine::Vec2{(minx + maxx) / 2.f, (miny + maxy) / 2.f};
    };
    const engine::Vec2 first = boxCentre();
    EXPECT_NEAR(first.x, board.center().x, 1e-4f);
    EXPECT_NEAR(first.y, board.center().y, 1e-4f);
    const engine::Vec3 container = main.container->position();
    for (int retry = 0; retry < 3; ++retry) {
        main.OnRetryClick();
        puzzle.game().frames(1);
        EXPECT_EQ(main.container->position(), container);
        EXPECT_NEAR(boxCentre().x, first.x, 1e-5f);
        EXPECT_NEAR(boxCentre().y, first.y, 1e-5f);
    }
    // The old board is gone at once, so the rebuild's name searches find only
    // its own pieces.
    int named = 0;
    for (engine::SceneObject* object : puzzle.game().engine().objects()) named += object->name() == "node_1";
    EXPECT_EQ(named, 1);
}

}  // namespace
}  // namespace onestroke

// The win panel in the real game scene: a won level drops it in with its
// stars, and its buttons lift it out and reload the game scene.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Image.h"
#include "engine/Screen.h"
#include "panels/SlidePanel.h"
#include "panels/PanelsFixture.h"

namespace onestroke::testing {
namespace {

using WinPanelTest = PanelsFixture;

// Counts only children that have an enabled Image and a name beginning with "lit". Both tests
// matter: unearned stars show an enabled Image too, so the name is what tells gold from dim.
int litStarsShown(engine::SceneObject& picture) {
    int lit = 0;
    for (engine::SceneObject* star : picture.children()) {
        auto* image = star->getComponent<engine::Image>();
        if (image && image->enabled()) lit += star->name().starts_with("lit") ? 1 : 0;
    }
    return lit;
}

// Adds one for each enabled picture from star0 to star3, so 0 means no result is displayed and 1
// is the only right answer after a win. It reads the pictures' own Images and not the stars inside
// them. All four objects must exist with an Image, since neither lookup is checked.
int shownPictures(engine::SceneObject& panel) {
    int shown = 0;
    for (int stars = 0; stars <= 3; ++stars) {
        shown += panel.findChild("star" + std::to_string(stars))->getComponent<engine::Image>()->enabled() ? 1 : 0;
    }
    return shown;
}

TEST_F(WinPanelTest, AWonLevelSlidesThePanelInFromAboveTheScreenWithItsStars) {
    openLevel(0);
    engine::SceneObject& panel = *game.find("PanelWin");
    const engine::Rect hidden = *game.engine().screenRectOf(panel);
    // Screen y grows upwards and the rect's y is its lower edge, so a lower edge at or past
    // kHeight leaves no part of the panel in view.
    EXPECT_GE(hidden.y, static_cast<float>(engine::Screen::kHeight));  // wholly above the top edge
    EXPECT_EQ(localY("PanelWin"), SlidePanel::kHiddenY);
    EXPECT_EQ(shownPictures(panel), 0);

    drawAnswer();  // a quick win of a 3-link level: 3 stars
    ASSERT_TRUE(GameData::getInstance().isWin);
    // Both flags are false while the panel moves: it has not arrived, and it takes no new request
    // until it has.
    EXPECT_FALSE(winPanel().isShowed);
    EXPECT_FALSE(winPanel().canShow);
    EXPECT_FALSE(button("btnRetryB").interactable());
    EXPECT_TRUE(panel.findChild("star3")->getComponent<engine::Image>()->enabled());
    EXPECT_EQ(shownPictures(panel), 1);

    game.wait(0.5);
    const float halfway = localY("PanelWin");
    // Half a second in, an even slide would still have about half the way to go. Less than a tenth
    // is left here, which only a curve that starts fast and slows down can give.
    EXPECT_LT(halfway, SlidePanel::kShownY + 0.1f * (SlidePanel::kHiddenY - SlidePanel::kShownY));  // ease-out
    EXPECT_GT(halfway, SlidePanel::kShownY);
    EXPECT_FALSE(winPanel().isShowed);

    // Brings the total to 1.05 s, just past the end of the slide. The tests below use the same
    // wait for one whole slide, so a longer slide would need all of them changed.
    game.wait(0.55);
    EXPECT_EQ(localY("PanelWin"), SlidePanel::kShownY);
    EXPECT_EQ(panel.localPosition().x, 0.f);
    EXPECT_TRUE(winPanel().isShowed);
    EXPECT_TRUE(winPanel().canShow);
    const engine::Rect shown = *game.engine().screenRectOf(panel);
    EXPECT_GE(shown.y, 0.f);
    EXPECT_LE(shown.y + shown.h, static_cast<float>(engine::Screen::kHeight));
    EXPECT_EQ(litStarsShown(*panel.findChild("star3")), 3);
    // The button stays off while the panel is up, not just during the slide. The Continue test
    // finds it on again after the reload.
    EXPECT_FALSE(button("btnRetryB").interactable());
}

class StarPictures : public WinPanelTest, public ::testing::WithParamInterface<int> {};

TEST_P(StarPictures, OnlyThePictureOfTheStarCountShowsWithThatManyGoldStars) {
    openLevel(0);
    const int stars = GetParam();
    GameData::getInstance().isWin = true;
    // Asks the panel directly, because a quick win by drawing gives 3 stars and could not reach
    // the other counts. Zero is a valid count for a hidden panel: it slides in with star0.
    winPanel().showHidePanel(stars);
    game.wait(1.05);
    engine::SceneObject& panel = *game.find("PanelWin");
    EXPECT_EQ(shownPictures(panel), 1);
    engine::SceneObject& picture = *panel.findChild("star" + std::to_string(stars));
    EXPECT_TRUE(picture.getComponent<engine::Image>()->enabled());
    EXPECT_EQ(litStarsShown(picture), stars);
    int shownShapes = 0;
    // Each enabled Image adds 1. With one star earned, litStarsShown gives 1 and this sum is still
    // 3, the other two being dim. Every child must carry an Image here, as the pointer is not
    // checked.
    for (engine::SceneObject* star : picture.children()) shownShapes += star->getComponent<engine::Image>()->enabled();
    EXPECT_EQ(shownShapes, 3);  // the stars not earned show dim
}

INSTANTIATE_TEST_SUITE_P(Stars, StarPictures, ::testing::Values(0, 1, 2, 3), ::testing::PrintToStringParamName());

// No win is set, so the slide out does not reload the scene and the panel reference stays valid to
// the end.
TEST_F(WinPanelTest, RequestsWhileASlideRunsAreDroppedWhateverTheirStarCount) {
    openLevel(0);
    WinPanel& panel = winPanel();
    panel.showHidePanel(1);
    game.wait(0.4);
    // Tries every count, so a picture switched on before the request is refused would raise the
    // total above 1.
    for (int stars = 0; stars <= 3; ++stars) panel.showHidePanel(stars);
    EXPECT_EQ(shownPictures(*game.find("PanelWin")), 1);
    // 0.4 s and 0.65 s make 1.05 s from the first request. Had a dropped request restarted the
    // slide, the panel would still be short of its place here.
    game.wait(0.65);  // the first slide still ends on time
    EXPECT_EQ(localY("PanelWin"), SlidePanel::kShownY);
    EXPECT_TRUE(panel.isShowed);

    panel.showHidePanel(0);
    game.wait(0.4);
    panel.showHidePanel(2);  // no slide back in while it goes out
    game.wait(0.65);
    EXPECT_EQ(localY("PanelWin"), SlidePanel::kHiddenY);
    EXPECT_FALSE(panel.isShowed);
    // The refused request must leave no trace, so its picture may not be on either.
    EXPECT_FALSE(game.find("PanelWin")->findChild("star2")->getComponent<engine::Image>()->enabled());
}

TEST_F(WinPanelTest, WithoutAWinTheSlideOutEndsHiddenAndLoadsNothing) {
    openLevel(0);
    // A Ref turns false once its object is destroyed, so it can tell the same scene from a
    // reloaded one where a plain reference would dangle.
    engine::Ref<WinPanel> panel = &winPanel();
    panel->showHidePanel(2);
    game.wait(1.05);
    panel->showHidePanel(0);
    game.wait(1.05);
    ASSERT_TRUE(panel);  // the same scene: no reload
    EXPECT_EQ(localY("PanelWin"), SlidePanel::kHiddenY);
    EXPECT_FALSE(panel->isShowed);
    EXPECT_TRUE(panel->canShow);
}

// Both fields are level indexes counted from 0.
struct ContinueCase {
    int level;
    int next;
};

// googletest finds this overload through the parameter's namespace and uses it to describe the
// failing case, so it must stay beside the struct.
void PrintTo(const ContinueCase& c, std::ostream* out) { *out << "level " << c.level << " to " << c.next; }

class Continue : public WinPanelTest, public ::testing::WithParamInterface<ContinueCase> {};

TEST_P(Continue, SlidesOutThenReloadsTheGameWithTheNextLevel) {
    openLevel(GetParam().level);
    drawAnswer();
    game.wait(1.05);
    ASSERT_TRUE(winPanel().isShowed);
    engine::Ref<WinPanel> old = &winPanel();
    // Only the difference is checked, so clicks counted earlier do not matter.
    const int clicksBefore = clicks();

    ASSERT_TRUE(game.tap("btnConti"));
    EXPECT_EQ(clicks(), clicksBefore + 1);
    EXPECT_EQ(GameData::getInstance().cLevel, GetParam().next);  // at once, before the reload
    // 0.9 s falls just short of the slide's end and the 0.2 s below go past it. Together they show
    // that the reload waits for the panel to leave.
    game.wait(0.9);
    EXPECT_TRUE(old);
    EXPECT_GT(localY("PanelWin"), SlidePanel::kShownY);

    game.wait(0.2);
    EXPECT_FALSE(old);
    EXPECT_EQ(game.scene(), "Game");
    EXPECT_EQ(GameData::getInstance().cLevel, GetParam().next);
    EXPECT_FALSE(GameData::getInstance().isWin);
    EXPECT_EQ(localY("PanelWin"), SlidePanel::kHiddenY);
    // winPanel() is asked again after the reload, since the panel held by old is gone and these
    // checks are about its successor.
    EXPECT_FALSE(winPanel().isShowed);
    EXPECT_TRUE(winPanel().canShow);
    EXPECT_EQ(shownPictures(*game.find("PanelWin")), 0);
    EXPECT_TRUE(button("btnRetryB").interactable());
}

// 0 is a plain step, 258 reaches the last index, and 259 must wrap round to 0 and not go on to
// 260.
INSTANTIATE_TEST_SUITE_P(Levels, Continue,
                         ::testing::Values(ContinueCase{0, 1}, ContinueCase{258, 259}, ContinueCase{259, 0}),
                         [](const auto& info) { return "from" + std::to_string(info.param.level); });

TEST_F(WinPanelTest, RetryReplaysTheSameLevelAfterTheSlideOut) {
    openLevel(7);
    drawAnswer();
    game.wait(1.05);
    engine::Ref<WinPanel> old = &winPanel();
    const int clicksBefore = clicks();
    ASSERT_TRUE(game.tap("btnRetry"));
    EXPECT_EQ(clicks(), clicksBefore + 1);
    game.wait(1.05);
    EXPECT_FALSE(old);
    EXPECT_EQ(game.scene(), "Game");
    EXPECT_EQ(GameData::getInstance().cLevel, 7);
    EXPECT_FALSE(GameData::getInstance().isWin);
}

// first is tapped and second is clicked while the panel is on its way out; levelAfter is the index
// expected once the scene has reloaded.
struct SecondPressCase {
    const char* name;
    const char* first;
    const char* second;
    int levelAfter;  // of level 4, whose next (index 5) is still locked
};

void PrintTo(const SecondPressCase& c, std::ostream* out) { *out << c.name; }

class SecondPressWhileSlidingOut : public WinPanelTest, public ::testing::WithParamInterface<SecondPressCase> {};

// The panel answers once: a press during the slide out, on either button,
// neither skips a level nor turns a retry into a continue.
TEST_P(SecondPressWhileSlidingOut, TheFirstPressDecidesTheLevel) {
    const SecondPressCase& c = GetParam();
    openLevel(4);
    drawAnswer();
    game.wait(1.05);
    ASSERT_TRUE(winPanel().isShowed);
    ASSERT_TRUE(game.tap(c.first));
    // The panel moves away under the finger; a press that still lands on it
    // clicks the button it finds there.
    game.frames(3);
    button(c.second).click();
    game.wait(1.05);
    EXPECT_EQ(game.scene(), "Game");
    EXPECT_EQ(GameData::getInstance().cLevel, c.levelAfter);
    // Winning index 4 leaves 5 here in every row, so the progress is kept even when the level is
    // replayed.
    EXPECT_EQ(GameData::getInstance().levelPassed, 5);
}

// If the second press counted, the first row would end at 6 and the second at 5.
INSTANTIATE_TEST_SUITE_P(Presses, SecondPressWhileSlidingOut,
                         ::testing::Values(SecondPressCase{"ContinueTwice", "btnConti", "btnConti", 5},
                                           SecondPressCase{"RetryThenContinue", "btnRetry", "btnConti", 4},
                                           SecondPressCase{"ContinueThenRetry", "btnConti", "btnRetry", 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WinPanelTest, ContinueWhileThePanelSlidesInDoesNothingAndRetryOnlyClicks) {
    openLevel(3);
    drawAnswer();
    game.wait(0.3);
    const int clicksBefore = clicks();
    // tap() succeeds, so the press reached the button; the unchanged count shows that Continue
    // gives up before its click. Retry clicks first, and only its request to the panel is dropped.
    ASSERT_TRUE(game.tap("btnConti"));
    EXPECT_EQ(clicks(), clicksBefore);
    EXPECT_EQ(GameData::getInstance().cLevel, 3);
    ASSERT_TRUE(game.tap("btnRetry"));
    EXPECT_EQ(clicks(), clicksBefore + 1);

    game.wait(0.8);
    EXPECT_TRUE(winPanel().isShowed);  // neither request took
    // The slide in is already over, so this longer wait would expose a request that had been
    // queued instead of dropped.
    game.wait(2.0);
    EXPECT_TRUE(winPanel().isShowed);
    EXPECT_EQ(GameData::getInstance().cLevel, 3);
}

TEST_F(WinPanelTest, LeavingTheSceneDuringTheSlideOutEndsItWithoutAReload) {
    openLevel(0);
    drawAnswer();
    game.wait(1.05);
    ASSERT_TRUE(game.tap("btnConti"));
    game.wait(0.3);
    game.key("Escape");  // the back key leaves for the level select at once
    // Far longer than the rest of the slide. A reload still pending from the old panel would by
    // now have replaced LevelMenu with Game.
    game.wait(2.0);
    EXPECT_EQ(game.scene(), "LevelMenu");
}

TEST_F(WinPanelTest, TheCaptionsAreLocalized) {
    openLevel(0);
    EXPECT_EQ(textIn("txtComplete").text(), "Level Complete!");
    EXPECT_EQ(textIn("btnRetry").text(), "Retry");
    EXPECT_EQ(textIn("btnConti").text(), "Continue");
}

TEST_F(WinPanelTest, TheDumpShowsTheSlideFlags) {
    openLevel(0);
    nlohmann::json shown;
    winPanel().describe(shown);
    // Compares the whole object, so a key added to describe() fails this test until it is listed
    // here.
    EXPECT_EQ(shown, (nlohmann::json{{"isShowed", false}, {"canShow", true}}));
}

}  // namespace
}  // namespace onestroke::testing

// The main menu's house-ad panel and rate prompt, over many starts.
#include <climits>

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/PressGuard.h"
#include "monetization/myAdControl.h"
#include "monetization/rateControl.h"
#include "Services.h"

namespace onestroke {
namespace {

using testing::GameHarness;

// Relies on find() returning null for a closed panel or a hidden picture as well as for a missing
// one; the checks after each close depend on that.
bool shown(GameHarness& game, const char* name) { return game.find(name) != nullptr; }

// The first start stores 0, and each later one logs the stored count and then adds one. Start 5
// therefore logs 3 and start 8 logs 6, the multiples of three that open the panel, while the 0
// logged at start 2 does not. After start 8 the store holds 7.
TEST(HouseAd, EveryThirdStartFromTheFifthShowsOnePicture) {
    GameHarness game;
    engine::Log::Capture log;
    std::vector<bool> panels;
    for (int start = 1; start <= 8; ++start) {
        game.open("MainMenu");
        panels.push_back(shown(game, "PanelHouseAd"));
        if (panels.back()) {
            EXPECT_NE(shown(game, "adImage1"), shown(game, "adImage2")) << "one picture at a time";
        }
        // Leaving for another scene makes the next opening of the menu a new start.
        game.open("LevelMenu");
    }
    EXPECT_EQ(panels, (std::vector<bool>{false, false, false, false, true, false, false, true}));
    std::vector<std::string> counts;
    for (const std::string& line : log.lines()) {
        // The prefix "[info] " is seven characters long, so substr(7) keeps just the message.
        if (line.starts_with("[info] 에이디카운트")) counts.push_back(line.substr(7));
    }
    EXPECT_EQ(counts, (std::vector<std::string>{"에이디카운트 초기화", "에이디카운트 0", "에이디카운트 1", "에이디카운트 2",
                                                "에이디카운트 3", "에이디카운트 4", "에이디카운트 5", "에이디카운트 6"}));
    EXPECT_EQ(game.prefs().getInt("myAdCount", 0), 7);
}

TEST(HouseAd, ThePictureOpensItsStorePageAndClosesThePanel) {
    GameHarness game;
    // A stored 3 makes the very next start show the panel, without playing through the four before
    // it.
    game.prefs().setInt("myAdCount", 3);
    game.open("MainMenu");
    ASSERT_TRUE(shown(game, "PanelHouseAd"));
    game.wait(engine::PressGuard::kSeconds);
    // Which picture comes up is not fixed, so the test finds the visible one and expects the store
    // page that belongs to it.
    const std::string picture = shown(game, "adImage1") ? "adImage1" : "adImage2";
    const std::string package = picture == "adImage1" ? "com.onestroke.linkdots" : "com.onestroke.colorflow";
    ASSERT_TRUE(game.tap(picture));
    EXPECT_FALSE(shown(game, "PanelHouseAd"));
    EXPECT_EQ(game.backend().openedUrls(),
              std::vector<std::string>{"https://play.google.com/store/apps/details?id=" + package});

    // The first opening moved the counter on to 4, which would show nothing, so the next multiple
    // of three is stored.
    game.prefs().setInt("myAdCount", 6);
    game.open("MainMenu");
    game.wait(engine::PressGuard::kSeconds);
    ASSERT_TRUE(game.tap("btnCloseAd"));
    EXPECT_FALSE(shown(game, "PanelHouseAd"));
    EXPECT_EQ(game.backend().openedUrls().size(), 1u) << "closing opens nothing";
}

// The panel opens with the menu, where the player's finger is on its way to
// Play: a tap in its first half second takes nothing, neither the picture
// nor what is under the panel.
TEST(HouseAd, TakesNoTapInItsFirstHalfSecond) {
    struct Case {
        const char* when;
        double after;  // seconds from the panel's appearance to the tap
        bool opens;
    };
    // The last two cases stand on either side of the limit: at 0.4 seconds a tap is still
    // swallowed, and at exactly 0.5 it already counts.
    for (const Case& c : {Case{"at once", 0.0, false}, Case{"just before half a second", 0.4, false},
                          Case{"after half a second", 0.5, true}}) {
        SCOPED_TRACE(c.when);
        GameHarness game;
        game.prefs().setInt("myAdCount", 3);
        game.open("MainMenu");  // the panel shows from this frame on
        ASSERT_TRUE(shown(game, "PanelHouseAd"));
        const std::string picture = shown(game, "adImage1") ? "adImage1" : "adImage2";
        // The frame of the press counts too.
        game.wait(c.after - GameHarness::kStep);
        const auto start = game.pointOf("btnStart");
        ASSERT_TRUE(start);
        // This press lands on Play's own position under the panel, and must neither reach Play nor
        // close the panel.
        game.touchDown(*start);
        game.touchUp(*start);
        // The tap is delivered in every case, so a true result does not mean that the panel acted
        // on it; the opened pages and the panel's state tell that.
        ASSERT_TRUE(game.tap(picture));
        EXPECT_EQ(game.backend().openedUrls().size(), c.opens ? 1u : 0u);
        EXPECT_EQ(shown(game, "PanelHouseAd"), !c.opens);
        // Leaves time for a scene change to finish, since a press on Play would show only once the
        // new scene is open.
        game.wait(1.5);
        EXPECT_EQ(game.scene(), "MainMenu") << "Play under the panel was not pressed";
    }
}

TEST(HouseAd, APressBegunBeforeItAppearedNeverClicksIt) {
    GameHarness game;
    game.open("MainMenu");
    auto* controller = game.find("Promotions")->getComponent<myAdControl>();
    // This first showing serves only to learn where the picture lies, so that the later press can
    // begin there while the panel is closed.
    controller->adShow();
    game.frames(1);
    const std::string picture = shown(game, "adImage1") ? "adImage1" : "adImage2";
    const auto at = game.pointOf(picture);
    ASSERT_TRUE(at);
    controller->close();
    game.wait(1.2);  // the menu's reveal is over

    game.touchDown(*at);
    controller->adShow();
    game.frames(1);
    // The finger stays down for a full second, twice the guard time, so the release is refused
    // because the press began before the panel and not because it came too early.
    game.wait(1.0);
    game.touchUp(*at);
    EXPECT_TRUE(game.backend().openedUrls().empty());
    EXPECT_TRUE(shown(game, "PanelHouseAd"));
}

TEST(HouseAd, ASinglePictureIsAlwaysTheOneShown) {
    GameHarness game;
    game.open("MainMenu");
    auto* controller = game.find("Promotions")->getComponent<myAdControl>();
    // With one entry left, 0 is the only valid index, so any other pick would reach past the end.
    controller->image_ad.resize(1);
    for (int i = 0; i < 5; ++i) {
        controller->adShow();
        EXPECT_EQ(controller->adNum, 0);
    }
}

// The first start leaves the counter at 0 and starts 2 to 6 bring it to 5. Start 7 opens the
// prompt and sets it back to 0, so six more starts lead to 13 and then 19. The house-ad panel
// comes at 5, 8, 11, 14 and 17, so the two never meet here and the taps reach the prompt.
TEST(RatePrompt, OpensOnTheSeventhStartAndEverySixthAfterUntilRated) {
    GameHarness game;
    std::vector<int> opened;
    for (int start = 1; start <= 19; ++start) {
        game.open("MainMenu");
        if (shown(game, "PanelRate")) {
            opened.push_back(start);
            EXPECT_EQ(game.prefs().getInt("processCount_rate", -1), 0);
            if (start == 19) {
                ASSERT_TRUE(game.tap("btnRate"));
                EXPECT_EQ(game.prefs().getInt("rateCheck", 0), 1);
                EXPECT_EQ(game.backend().openedUrls(),
                          std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.onestroke.game"});
            } else {
                // Putting it off leaves the prompt active for the next round; only the rate button
                // stores the 1 in "rateCheck" that ends it.
                ASSERT_TRUE(game.tap("btnLater"));
            }
            EXPECT_FALSE(shown(game, "PanelRate"));
        }
        game.open("LevelMenu");
    }
    EXPECT_EQ(opened, (std::vector<int>{7, 13, 19}));
    for (int start = 20; start <= 40; ++start) {
        game.open("MainMenu");
        EXPECT_FALSE(shown(game, "PanelRate")) << start;
    }
    // Starts 20 to 40 are 21 starts, counted from the 0 left by the prompt at start 19. Once
    // rated, the counter is no longer reset.
    EXPECT_EQ(game.prefs().getInt("processCount_rate", 0), 21) << "still counted after rating";
}

// Counted on from the end of the int range, a stored counter stays there
// (it once wrapped to the most negative int, signed overflow besides).
TEST(Promotions, StartCountersAtTheLargestIntStayThere) {
    struct Case {
        const char* counter;
        std::vector<std::pair<const char*, int>> stored;
    };
    // The second case stores "rateCheck" as 1 because an open prompt would set its counter back to
    // 0 and hide whether the largest value holds.
    const std::vector<Case> cases{
        {"myAdCount", {{"myAdCount", INT_MAX}}},
        {"processCount_rate", {{"rateCheck", 1}, {"processCount_rate", INT_MAX}}},
    };
    for (const Case& c : cases) {
        GameHarness game;
        for (const auto& [key, value] : c.stored) game.prefs().setInt(key, value);
        // The second start shows that the counter stays at the limit once it has been counted on
        // from there.
        for (int start = 0; start < 2; ++start) {
            game.open("MainMenu");
            game.open("LevelMenu");
        }
        EXPECT_EQ(game.prefs().getInt(c.counter, 0), INT_MAX) << c.counter;
    }
}

}  // namespace
}  // namespace onestroke

namespace onestroke {
namespace {

// The boot opens the main menu twice, the second time in the background a
// few frames later; only the menu the player sees counts as a start.
TEST(Promotions, TheBootsShortLivedFirstMenuIsNotCounted) {
    testing::GameHarness game;
    // Both counters stand one start before their panels. Counting the short-lived menu too would
    // leave 5 here instead of 4, and would spend the panel's turn on a menu that is about to be
    // replaced.
    game.prefs().setInt("myAdCount", 3);
    game.prefs().setInt("rateCheck", 0);
    game.prefs().setInt("processCount_rate", 5);
    game.open("Boot");
    game.wait(0.5);
    ASSERT_EQ(game.scene(), "MainMenu");
    EXPECT_EQ(game.prefs().getInt("myAdCount", 0), 4);
    EXPECT_TRUE(game.find("PanelHouseAd")) << "the menu the player sees shows the panel";
    EXPECT_TRUE(game.find("PanelRate"));
    // The prompt's opening resets the counter to 0; a second counted start after it would have
    // left 1.
    EXPECT_EQ(game.prefs().getInt("processCount_rate", -1), 0);
}

}  // namespace
}  // namespace onestroke

// The hint panel in the real game scene: opening and closing it, spending a
// hint, the numbers it puts on the solution's nodes, and the refill clock,
// whose time comes from the test.
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "panels/PanelsFixture.h"
#include "panels/RewardedVideo.h"
#include "panels/SlidePanel.h"
#include "services/musicScript.h"

namespace onestroke::testing {
namespace {

using TipPanelTest = PanelsFixture;

const std::string kReading = std::to_string(kChristmasNoonReading);

std::string countdown(int seconds) { return "Next free hint in\n" + std::to_string(seconds) + " seconds"; }

class TipPanelFlow : public PanelsFixture {
protected:
    // Spends one hint the way a player does: the hint button, then yes.
    void spendHint() {
        openTipPanel();
        ASSERT_TRUE(game.tap("btnYes"));
        game.wait(1.05);
        ASSERT_FALSE(tipPanel().isShowed);
    }
    void store(int count, const std::string& start) {
        game.prefs().setInt("tipRemain", count);
        game.prefs().setString("tipStart", start);
    }
};

TEST_F(TipPanelFlow, TheFirstHintWithNoClockRunningStartsTheClockAndStopsTheCheck) {
    openLevel(0);
    openTipPanel();
    EXPECT_TRUE(GameData::getInstance().isLock);
    EXPECT_EQ(localY("PanelTip"), SlidePanel::kShownY);
    EXPECT_FALSE(button("btnRetryB").interactable());

    engine::Log::Capture log;
    const int clicksBefore = clicks();
    ASSERT_TRUE(game.tap("btnYes"));
    EXPECT_EQ(clicks(), clicksBefore + 1);
    EXPECT_TRUE(log.contains("[info] yes"));
    EXPECT_EQ(GameData::getInstance().tipRemain, 2);
    EXPECT_EQ(game.prefs().getInt("tipRemain"), 2);
    EXPECT_EQ(game.prefs().getString("tipStart"), "63929390400");
    EXPECT_EQ(GameData::getInstance().tickStartTime, "63929390400");
    EXPECT_FALSE(tipPanel().canTick);
    EXPECT_FALSE(button("btnTip").interactable());
    EXPECT_EQ(textIn("btnTip").text(), "2");

    // Locked until the slide out has ended, then the board is the player's again.
    game.wait(0.9);
    EXPECT_TRUE(GameData::getInstance().isLock);
    game.wait(0.15);
    EXPECT_FALSE(GameData::getInstance().isLock);
    EXPECT_EQ(localY("PanelTip"), SlidePanel::kHiddenY);
    EXPECT_TRUE(button("btnRetryB").interactable());
    EXPECT_FALSE(button("btnTip").interactable());  // until the board is rebuilt

    // A later hint leaves the running clock alone.
    localNow += 60;
    ASSERT_TRUE(game.tap("btnRetryB"));
    EXPECT_TRUE(button("btnTip").interactable());
    spendHint();
    EXPECT_EQ(game.prefs().getInt("tipRemain"), 1);
    EXPECT_EQ(game.prefs().getString("tipStart"), "63929390400");
}

TEST_F(TipPanelFlow, TheLastHintKeepsAnOlderClockAndTheLabelCountsDown) {
    store(1, readingAgo(100));
    openLevel(0);
    spendHint();
    EXPECT_EQ(GameData::getInstance().tipRemain, 0);
    EXPECT_EQ(game.prefs().getString("tipStart"), readingAgo(100));
    EXPECT_TRUE(tipPanel().canTick);
    oneCheck();
    EXPECT_EQ(textIn("lb_notip").text(), countdown(200));
    localNow += 5;
    oneCheck();
    EXPECT_EQ(textIn("lb_notip").text(), countdown(195));

    // Once the board is rebuilt the panel opens on the countdown, with yes
    // off and the video offer on.
    ASSERT_TRUE(game.tap("btnRetryB"));
    openTipPanel();
    EXPECT_TRUE(textIn("lb_notip").enabled());
    EXPECT_FALSE(button("btnYes").interactable());
    EXPECT_TRUE(button("btnReward").interactable());
}

TEST_F(TipPanelFlow, TheCheckRunsOnceEveryTwentyOneFrames) {
    store(0, readingAgo(100));
    openLevel(0);
    // Find the frame of a check by its label, then count to the next one.
    textIn("lb_notip").setText("");
    for (int i = 0; i < TipPanel::kCheckPeriod && textIn("lb_notip").text().empty(); ++i) game.frames(1);
    ASSERT_EQ(textIn("lb_notip").text(), countdown(200));
    localNow += 10;
    game.frames(TipPanel::kCheckPeriod - 1);
    EXPECT_EQ(textIn("lb_notip").text(), countdown(200));
    game.frames(1);
    EXPECT_EQ(textIn("lb_notip").text(), countdown(190));
}

struct RestCase {
    const char* name;
    // The longest rest between two frames.
    double longestRest;
    // The audio host's recycling of one-shot sounds goes on.
    bool recycling;
    // Most frames a second allowed while the countdown shows, and after it.
    double countingRate;
    double idleRate;
};

void PrintTo(const RestCase& c, std::ostream* out) { *out << c.name; }

// The game as a resting window runs it: after each frame the loop rests as
// long as the engine says nothing will change (else the next frame comes at
// 60 a second), and the next frame advances the game by the time it rested.
// The refill clock goes on with that time.
class RestingGame : public TipPanelFlow, public ::testing::WithParamInterface<RestCase> {
protected:
    // From now on the device's local time moves with the game's real time.
    void clockFollowsTheGame() {
        const double from = game.engine().time().unscaledTime();
        TipClock::bind([this, from] {
            const std::chrono::duration<double> since(game.engine().time().unscaledTime() - from);
            return std::chrono::seconds(kChristmasNoon) + std::chrono::duration_cast<std::chrono::microseconds>(since);
        });
    }
    // Runs resting frames for `seconds`; `after(t)` is called after each, t
    // the seconds since the first; returns how many ran.
    int restingFrames(double seconds, const std::function<void(double)>& after) {
        engine::Time& time = game.engine().time();
        const double from = time.unscaledTime();
        int frames = 0;
        while (time.unscaledTime() - from < seconds) {
            const double rest = std::min(game.engine().nextWakeSeconds(), GetParam().longestRest);
            time.setFixedStep(rest > GameHarness::kStep ? rest : GameHarness::kStep);
            game.frames(1);
            ++frames;
            after(time.unscaledTime() - from);
        }
        time.setFixedStep(GameHarness::kStep);
        return frames;
    }
};

// An idle game scene asks for no frames at the frame rate, hints left or
// not: the countdown wakes it when its next second shows, and it reads what
// it read at 60 frames a second, at most a check period late, down to the
// refill.
TEST_P(RestingGame, AnIdleGameRestsAndItsCountdownKeepsTime) {
    const RestCase& c = GetParam();
    store(0, readingAgo(295));
    openLevel(0);
    ASSERT_EQ(textIn("lb_notip").text(), countdown(5));
    if (!c.recycling) game.find("music")->getComponent<musicScript>()->stopRoutine("recycle");
    clockFollowsTheGame();
    // A check may come a moment after the second it shows has begun.
    constexpr double kLate = TipPanel::kCheckSeconds + 0.01;
    std::optional<double> refilledAt;
    constexpr double kCounting = 8.0;
    const int counting = restingFrames(kCounting, [&](double t) {
        if (GameData::getInstance().tipRemain > 0) {
            if (!refilledAt) refilledAt = t;
            return;
        }
        const int newest = 5 - static_cast<int>(std::floor(t));
        const int oldest = 5 - static_cast<int>(std::floor(std::max(t - kLate, 0.0)));
        const std::string shown = textIn("lb_notip").text();
        bool fits = false;
        for (int v = newest; v <= oldest; ++v) fits = fits || shown == countdown(v);
        EXPECT_TRUE(fits) << "at " << t << " s: " << shown;
    });
    ASSERT_TRUE(refilledAt);
    EXPECT_GE(*refilledAt, 5.0);
    EXPECT_LE(*refilledAt, 5.0 + kLate);
    EXPECT_EQ(textIn("lb_notip").text(), countdown(0));
    EXPECT_EQ(textIn("btnTip").text(), "1");
    EXPECT_LE(counting, kCounting * c.countingRate);

    constexpr double kIdle = 4.0;
    EXPECT_LE(restingFrames(kIdle, [](double) {}), kIdle * c.idleRate);
}

INSTANTIATE_TEST_SUITE_P(
    Loops, RestingGame,
    ::testing::Values(
        // The player's loop, the audio host's recycling on: only the game's
        // own wishes bring a frame, the level's clock once a second and the
        // countdown once a second more; the host's checks, which find
        // nothing to recycle, bring none.
        RestCase{"PlayersLoop", std::numeric_limits<double>::infinity(), true, 2.5, 1.5},
        // The same without the host's routine at all.
        RestCase{"WithoutRecycling", 10.0, false, 2.5, 1.5}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefillCase {
    const char* name;
    int count;
    std::string start;  // as stored
    bool refills;
    std::string label;  // after one check; empty: not touched
};

void PrintTo(const RefillCase& c, std::ostream* out) { *out << c.name; }

class RefillCheck : public TipPanelFlow, public ::testing::WithParamInterface<RefillCase> {};

TEST_P(RefillCheck, OneCheck) {
    const RefillCase& c = GetParam();
    store(c.count, c.start);
    engine::Log::Capture log;
    openLevel(0);  // the scene watches the clock from its first frame
    oneCheck();
    EXPECT_EQ(log.contains("[info] startrefresh"), c.refills);
    EXPECT_EQ(GameData::getInstance().tipRemain, c.refills ? 1 : c.count);
    EXPECT_EQ(game.prefs().getInt("tipRemain"), c.refills ? 1 : c.count);
    EXPECT_EQ(game.prefs().getString("tipStart"), c.refills ? "0" : c.start);
    EXPECT_EQ(GameData::getInstance().tickStartTime, c.refills ? "0" : c.start);
    EXPECT_EQ(textIn("lb_notip").text(), c.label);
    if (c.refills) {
        EXPECT_EQ(textIn("btnTip").text(), "1");
        EXPECT_TRUE(button("btnYes").interactable());
    }
}


INSTANTIATE_TEST_SUITE_P(
    Clock, RefillCheck,
    ::testing::Values(RefillCase{"JustStarted", 0, kReading, false, countdown(300)},
                      RefillCase{"HundredSecondsAgo", 0, readingAgo(100), false, countdown(200)},
                      RefillCase{"OneSecondShort", 0, readingAgo(299), false, countdown(1)},
                      RefillCase{"FiveMinutesExactly", 0, readingAgo(300), true, countdown(0)},
                      RefillCase{"LongAgo", 0, readingAgo(400), true, countdown(0)},
                      RefillCase{"AfterARestartAYearLater", 0, readingAgo(365 * 86400), true, countdown(0)},
                      RefillCase{"ClockSetBack", 0, readingAgo(-100), false, countdown(400)},
                      RefillCase{"NoneLeftAndNoClock", 0, "0", true, countdown(0)},
                      RefillCase{"HintsLeft", 1, readingAgo(400), false, ""},
                      // A count below zero (an older build let one be stored) is none left.
                      RefillCase{"BelowZero", -1, readingAgo(400), true, countdown(0)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TipPanelFlow, AVideoAddsThreeHintsAndTheOldClockRefillsOnceTheyAreSpent) {
    store(0, readingAgo(100));
    openLevel(0);
    oneCheck();
    ASSERT_EQ(textIn("lb_notip").text(), countdown(200));

    engine::Log::Capture log;
    tipPanel().reward_tip();
    EXPECT_TRUE(log.contains("[info] 3"));
    EXPECT_EQ(GameData::getInstance().tipRemain, 3);
    EXPECT_EQ(game.prefs().getInt("tipRemain"), 3);
    EXPECT_EQ(game.prefs().getString("tipStart"), readingAgo(100));
    EXPECT_EQ(textIn("btnTip").text(), "3");
    localNow += 50;
    oneCheck();
    EXPECT_EQ(textIn("lb_notip").text(), countdown(200));  // no longer counted down
    openTipPanel();
    EXPECT_FALSE(textIn("lb_notip").enabled());
    ASSERT_TRUE(game.tap("btnNo"));
    game.wait(1.05);

    localNow += 300;  // 450 seconds since the clock started
    for (int spent = 0; spent < 2; ++spent) {
        ASSERT_TRUE(game.tap("btnRetryB"));
        spendHint();
    }
    EXPECT_EQ(game.prefs().getString("tipStart"), readingAgo(100));
    ASSERT_TRUE(game.tap("btnRetryB"));
    openTipPanel();
    ASSERT_TRUE(game.tap("btnYes"));
    EXPECT_EQ(GameData::getInstance().tipRemain, 0);
    EXPECT_TRUE(tipPanel().canTick);
    oneCheck();  // while the panel still slides out: the player does not wait
    EXPECT_EQ(GameData::getInstance().tipRemain, 1);
    EXPECT_EQ(game.prefs().getString("tipStart"), "0");
}

struct ButtonsCase {
    int count;
    bool yes;
    bool reward;
    bool countdownShown;
};

void PrintTo(const ButtonsCase& c, std::ostream* out) { *out << "count " << c.count; }

class ButtonsByCount : public TipPanelFlow, public ::testing::WithParamInterface<ButtonsCase> {};

TEST_P(ButtonsByCount, WhenThePanelOpens) {
    store(GetParam().count, kReading);
    openLevel(0);
    openTipPanel();
    EXPECT_EQ(button("btnYes").interactable(), GetParam().yes);
    EXPECT_EQ(button("btnReward").interactable(), GetParam().reward);
    EXPECT_EQ(textIn("lb_notip").enabled(), GetParam().countdownShown);
    EXPECT_FALSE(button("btnRetryB").interactable());
}

INSTANTIATE_TEST_SUITE_P(Counts, ButtonsByCount,
                         ::testing::Values(ButtonsCase{0, false, true, true}, ButtonsCase{1, true, false, false},
                                           ButtonsCase{3, true, false, false}, ButtonsCase{-1, false, true, true}),
                         [](const auto& info) {
                             return info.param.count < 0 ? std::string("minus1") : std::to_string(info.param.count);
                         });

TEST_F(TipPanelFlow, PressesWhileThePanelSlidesOnlyClick) {
    openLevel(0);
    ASSERT_TRUE(game.tap("btnTip"));
    game.wait(0.3);
    int clicksBefore = clicks();
    ASSERT_TRUE(game.tap("btnYes"));  // not in view yet: nothing at all
    EXPECT_EQ(clicks(), clicksBefore);
    ASSERT_TRUE(game.tap("btnNo"));
    EXPECT_EQ(clicks(), clicksBefore + 1);
    game.wait(0.8);
    EXPECT_TRUE(tipPanel().isShowed);
    EXPECT_EQ(GameData::getInstance().tipRemain, 3);
    EXPECT_TRUE(GameData::getInstance().isLock);

    ASSERT_TRUE(game.tap("btnNo"));
    game.wait(1.05);
    EXPECT_FALSE(tipPanel().isShowed);
    EXPECT_FALSE(GameData::getInstance().isLock);
    EXPECT_EQ(GameData::getInstance().tipRemain, 3);
    EXPECT_TRUE(button("btnTip").interactable());
}

TEST_F(TipPanelFlow, ASecondYesWhileThePanelSlidesOutSpendsNoSecondHint) {
    openLevel(11);
    openTipPanel();
    ASSERT_TRUE(game.tap("btnYes"));
    game.frames(3);
    const int clicksBefore = clicks();
    button("btnYes").click();  // a press that lands on the panel as it leaves
    EXPECT_EQ(clicks(), clicksBefore);
    game.wait(1.05);
    EXPECT_EQ(GameData::getInstance().tipRemain, 2);
    EXPECT_EQ(game.prefs().getInt("tipRemain"), 2);
    // Each move is numbered once.
    EXPECT_EQ(game.find("node_1")->findChild("Canvas/lb_tip")->getComponent<engine::Text>()->text(), "1,7");
}

TEST_F(TipPanelFlow, TheBoardTakesNoStrokeWhileThePanelIsOpen) {
    openLevel(0);
    openTipPanel();
    const int links = GameData::getInstance().nLink;
    drawAnswer();
    EXPECT_FALSE(GameData::getInstance().isWin);
    EXPECT_EQ(GameData::getInstance().nLink, links);
}

// Stands in for the ad controller: it records the request and pays out
// when told, as a finished video does.
class FakeVideos final : public engine::Component, public RewardedVideo {
public:
    void ViewRewardVideo() override { ++requests; }
    int requests = 0;
};

TEST_F(TipPanelFlow, TheRewardButtonClosesThePanelAndAsksForAVideo) {
    store(0, readingAgo(10));
    openLevel(0);
    auto& videos = game.engine().createObject("serviceManager").addComponent<FakeVideos>();
    openTipPanel();
    const int clicksBefore = clicks();
    ASSERT_TRUE(game.tap("btnReward"));
    EXPECT_EQ(clicks(), clicksBefore + 1);
    EXPECT_EQ(videos.requests, 1);
    game.wait(1.05);
    EXPECT_FALSE(tipPanel().isShowed);
}

TEST_F(TipPanelFlow, WithoutAnAdControllerTheRewardButtonOnlyClosesThePanel) {
    store(0, readingAgo(10));
    openLevel(0);
    game.engine().destroyImmediate(*game.find("serviceManager"));
    openTipPanel();
    engine::Log::Capture log;
    ASSERT_TRUE(game.tap("btnReward"));
    EXPECT_TRUE(log.contains("no ad controller on \"serviceManager\""));
    game.wait(1.05);
    EXPECT_FALSE(tipPanel().isShowed);
    EXPECT_EQ(GameData::getInstance().tipRemain, 0);
}

struct LabelCase {
    int level;
    std::map<std::string, std::string> labels;  // node number to its numbers; others stay off
};

void PrintTo(const LabelCase& c, std::ostream* out) { *out << "level " << c.level; }

class AnswerLabels : public TipPanelFlow, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(AnswerLabels, EveryMoveIsNumberedOnTheNodeItLeaves) {
    openLevel(GetParam().level);
    spendHint();
    int nodes = 0;
    for (engine::SceneObject* object : game.engine().objects()) {
        const std::string& name = object->name();
        if (!object->activeInHierarchy() || !name.starts_with("node_")) continue;
        ++nodes;
        engine::Text& label = *object->findChild("Canvas/lb_tip")->getComponent<engine::Text>();
        const auto expected = GetParam().labels.find(name.substr(5));
        if (expected == GetParam().labels.end()) {
            EXPECT_FALSE(label.enabled()) << name;
            EXPECT_EQ(label.text(), "") << name;
        } else {
            EXPECT_TRUE(label.enabled()) << name;
            // A row ends after every second number; the list reads on across it.
            std::string numbers = label.text();
            std::erase(numbers, '\n');
            EXPECT_EQ(numbers, expected->second) << name;
        }
    }
    EXPECT_GE(nodes, static_cast<int>(GetParam().labels.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Levels, AnswerLabels,
    ::testing::Values(
        // 1 2 3 1: the end is the start, which has its number already.
        LabelCase{0, {{"1", "1"}, {"2", "2"}, {"3", "3"}}},
        // 1 2 5 6 7 4 1 3: eight entries, seven numbers.
        LabelCase{11, {{"1", "1,7"}, {"2", "2"}, {"5", "3"}, {"6", "4"}, {"7", "5"}, {"4", "6"}}},
        // 3 1 4 3 2 6 3 5: node 3 is left three times, node 5 only ends it.
        LabelCase{19, {{"3", "1,4,7"}, {"1", "2"}, {"4", "3"}, {"2", "5"}, {"6", "6"}}}),
    [](const auto& info) { return "level" + std::to_string(info.param.level); });

struct KeyCase {
    const char* name;
    bool keysOn;  // the setting "developerKeys" turned on; else as shipped
    int count;
    std::vector<std::string> keys;  // all in one frame
    int after;
};

void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class DeveloperKeys : public TipPanelFlow, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(DeveloperKeys, ChangeTheCountAndStoreIt) {
    const KeyCase& c = GetParam();
    if (c.keysOn) {
        ASSERT_FALSE(game.settings().assign("developerKeys=true"));
    }
    store(c.count, kReading);  // a running clock: a count of 0 is not refilled at once
    openLevel(0);
    engine::Log::Capture log;
    for (const std::string& key : c.keys) {
        engine::InputEvent event;
        event.type = engine::InputEvent::Type::Key;
        event.key = key;
        game.engine().injectEvent(event);
    }
    game.frames(1);
    EXPECT_EQ(GameData::getInstance().tipRemain, c.after);
    EXPECT_EQ(game.prefs().getInt("tipRemain"), c.after);
    EXPECT_EQ(log.contains("[info] 팁 추가"), c.after != c.count);
    EXPECT_EQ(textIn("btnTip").text(), std::to_string(c.after));
}

INSTANTIATE_TEST_SUITE_P(Keys, DeveloperKeys,
                         ::testing::Values(KeyCase{"OneAddsAHint", true, 3, {"1"}, 4},
                                           KeyCase{"ZeroTakesOne", true, 3, {"0"}, 2},
                                           KeyCase{"ZeroStopsAtNone", true, 0, {"0"}, 0},
                                           KeyCase{"OneStopsAtTheTop", true, std::numeric_limits<int>::max(), {"1"},
                                                   std::numeric_limits<int>::max()},
                                           KeyCase{"OneWinsOverZero", true, 2, {"0", "1"}, 3},
                                           KeyCase{"OtherKeysDoNothing", true, 2, {"2", "C"}, 2},
                                           // The shipped game: a keyboard changes nothing.
                                           KeyCase{"OneIsOffAsShipped", false, 3, {"1"}, 3},
                                           KeyCase{"ZeroIsOffAsShipped", false, 3, {"0"}, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadStart {
    const char* name;
    const char* stored;
};

class BadStoredStart : public TipPanelFlow, public ::testing::WithParamInterface<BadStart> {};

TEST_P(BadStoredStart, CountsAsNoClockAndTheNextHintRewritesIt) {
    store(3, GetParam().stored);
    openLevel(0);
    spendHint();
    EXPECT_EQ(game.prefs().getString("tipStart"), kReading);
    EXPECT_EQ(GameData::getInstance().tickStartTime, kReading);
    EXPECT_EQ(game.prefs().getInt("tipRemain"), 2);
}

TEST_P(BadStoredStart, RefillsAtTheNextCheckWithOneWarning) {
    store(0, GetParam().stored);
    engine::Log::Capture log;
    openLevel(0);
    oneCheck();
    oneCheck();
    int warnings = 0;
    for (const std::string& line : log.lines()) warnings += line.find("is not a clock reading") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(GameData::getInstance().tipRemain, 1);
    EXPECT_EQ(game.prefs().getString("tipStart"), "0");
}

INSTANTIATE_TEST_SUITE_P(Stored, BadStoredStart,
                         ::testing::Values(BadStart{"Empty", ""}, BadStart{"Word", "abc"}, BadStart{"Minus", "-5"},
                                           BadStart{"Plus", "+12"}, BadStart{"LeadingSpace", " 12"},
                                           BadStart{"TrailingSpace", "12 "}, BadStart{"TrailingLetter", "12x"},
                                           BadStart{"Exponent", "1e5"}, BadStart{"Fraction", "3.5"},
                                           BadStart{"TooLarge", "99999999999999999999"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TipPanelTest, CaptionsAreLocalizedAndTheDumpShowsTheFlags) {
    openLevel(0);
    EXPECT_EQ(textIn("tipTitle").text(), "Use a hint to see the answer?");
    EXPECT_EQ(textIn("btnYes").text(), "Yes");
    EXPECT_EQ(textIn("btnNo").text(), "No");
    EXPECT_EQ(textIn("btnReward").text(), "Watch a video: +3 hints");
    nlohmann::json shown;
    tipPanel().describe(shown);
    EXPECT_EQ(shown, (nlohmann::json{{"isShowed", false}, {"canShow", true}, {"canTick", true}}));
}

}  // namespace
}  // namespace onestroke::testing

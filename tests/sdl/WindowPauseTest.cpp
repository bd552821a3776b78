#include "sdl/WindowPause.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace sdl {
namespace {

// Not window events: the page's word that the phone was turned.
constexpr Uint8 kSideways = 250;
constexpr Uint8 kUpright = 251;

// `changes` is what onWindowEvent must return, true only when this event flips the state; `paused`
// is the state after it.
struct Step {
    Uint8 event;
    double at;
    bool changes;
    bool paused;
};

struct Case {
    const char* what;
    // Handed to the constructor: true makes losing focus pause too, false leaves that to hiding
    // and minimising.
    bool withoutFocus;
    std::vector<Step> steps;
    double pausedAt10;  // seconds spent paused by t = 10
};

TEST(WindowPauseTest, PausesWhileAwayAndCountsTheTimeAway) {
    const Case cases[] = {
        {"a tab hidden and shown again", true,
         {{SDL_WINDOWEVENT_HIDDEN, 1, true, true}, {SDL_WINDOWEVENT_SHOWN, 4, true, false}}, 3},
        {"a window minimised and restored", false,
         {{SDL_WINDOWEVENT_MINIMIZED, 2, true, true}, {SDL_WINDOWEVENT_RESTORED, 3, true, false}}, 1},
        {"a page behind another window, where focus counts", true,
         {{SDL_WINDOWEVENT_FOCUS_LOST, 1, true, true}, {SDL_WINDOWEVENT_FOCUS_GAINED, 2.5, true, false}}, 1.5},
        {"a desktop window behind another, where it does not", false,
         {{SDL_WINDOWEVENT_FOCUS_LOST, 1, false, false}, {SDL_WINDOWEVENT_FOCUS_GAINED, 2, false, false}}, 0},
        {"blurred, then hidden, then shown: still blurred", true,
         {{SDL_WINDOWEVENT_FOCUS_LOST, 1, true, true},
          {SDL_WINDOWEVENT_HIDDEN, 2, false, true},
          {SDL_WINDOWEVENT_SHOWN, 3, false, true},
          {SDL_WINDOWEVENT_FOCUS_GAINED, 5, true, false}},
         4},
        {"still away at the end", true, {{SDL_WINDOWEVENT_HIDDEN, 6, true, true}}, 4},
        {"a repeated event changes nothing", true,
         {{SDL_WINDOWEVENT_SHOWN, 1, false, false},
          {SDL_WINDOWEVENT_HIDDEN, 2, true, true},
          {SDL_WINDOWEVENT_HIDDEN, 3, false, true},
          {SDL_WINDOWEVENT_SHOWN, 4, true, false}},
         2},
        {"a phone turned on its side and upright again", true,
         {{kSideways, 1, true, true}, {kSideways, 2, false, true}, {kUpright, 3.5, true, false}}, 2.5},
        {"on its side, hidden and shown: still paused until upright", true,
         {{kSideways, 1, true, true},
          {SDL_WINDOWEVENT_HIDDEN, 2, false, true},
          {SDL_WINDOWEVENT_SHOWN, 3, false, true},
          {kUpright, 4, true, false}},
         3},
        {"other window events change nothing", true,
         {{SDL_WINDOWEVENT_SIZE_CHANGED, 1, false, false}, {SDL_WINDOWEVENT_LEAVE, 2, false, false}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowPause pause(c.withoutFocus);
        for (const Step& step : c.steps) {
            const bool changed = step.event == kSideways || step.event == kUpright
                                     ? pause.onSideways(step.event == kSideways, step.at)
                                     : pause.onWindowEvent(step.event, step.at);
            EXPECT_EQ(changed, step.changes) << "at " << step.at;
            EXPECT_EQ(pause.paused(), step.paused) << "at " << step.at;
        }
        EXPECT_DOUBLE_EQ(pause.pausedSeconds(10), c.pausedAt10);
    }
}

}  // namespace
}  // namespace sdl

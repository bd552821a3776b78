/*
 * Feeds hand-built SDL events to an EventMapper and checks the engine events that come out: their
 * type, canvas position, finger and key name. The helpers fill in only the fields a case needs,
 * and the fixture's map returns what a single SDL event produced. The mapper itself lives through
 * a whole test, so geometry, fingers that are down and the ignore switch carry over from one call
 * to the next, and the order of calls within a test matters.
 */
#include "sdl/EventMapper.h"

#include <gtest/gtest.h>

namespace sdl {
namespace {

using engine::InputEvent;
using Type = InputEvent::Type;

// Positions are in window points, not pixels. The default device 0 stands for a real mouse;
// SDL_TOUCH_MOUSEID marks one that SDL derived from a touch.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1, with y growing downwards.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event key(SDL_Keycode sym, SDL_Scancode scancode, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

class EventMapperTest : public ::testing::Test {
protected:
    std::vector<InputEvent> map(const SDL_Event& e) {
        std::vector<InputEvent> out;
        mapper.map(e, out);
        return out;
    }
    EventMapper mapper;
};

TEST_F(EventMapperTest, LeftMouseIsThePointerInCanvasCoordinates) {
    // A HiDPI window: 500 x 500 points, 1000 x 1000 pixels; the canvas is
    // scaled by 1.25 with 200-pixel bars left and right.
    mapper.setGeometry(500, 500, 1000, 1000);
    // Point 250 is pixel 500. Across, (500 - 200) / 1.25 = 240; upright, 500 / 1.25 = 400, the
    // middle of the canvas, so this case cannot show which way y runs.
    const auto down = map(mouseButton(SDL_MOUSEBUTTONDOWN, 250, 250));
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].type, Type::MouseDown);
    EXPECT_NEAR(down[0].position.x, 240.f, 1.f);
    EXPECT_NEAR(down[0].position.y, 400.f, 1.f);
    EXPECT_EQ(map(mouseButton(SDL_MOUSEBUTTONUP, 250, 250))[0].type, Type::MouseUp);
    EXPECT_TRUE(map(mouseButton(SDL_MOUSEBUTTONDOWN, 250, 250, SDL_BUTTON_RIGHT)).empty());
}

TEST_F(EventMapperTest, MouseEventsMadeUpFromTouchesAreDropped) {
    // The same touch also arrives as a finger event, so passing this one on would report it twice.
    EXPECT_TRUE(map(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)).empty());
}

TEST_F(EventMapperTest, FingersAreTouchesAndLosingTheWindowCancelsThem) {
    mapper.setGeometry(480, 800, 480, 800);
    // Canvas y grows upwards: a quarter down from the top of 800 is 600.
    const auto down = map(finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].type, Type::TouchDown);
    EXPECT_EQ(down[0].fingerId, 7);
    EXPECT_FLOAT_EQ(down[0].position.x, 240.f);
    EXPECT_FLOAT_EQ(down[0].position.y, 600.f);
    // Finger 8 comes and goes before the focus is lost, to show that only fingers still down are
    // cancelled.
    map(finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f));
    EXPECT_EQ(map(finger(SDL_FINGERUP, 8, 0.1f, 0.1f))[0].type, Type::TouchUp);
    // Moves finger 7 to 0.25 * 480 = 120 and half of 800 = 400, the position its cancel must
    // report below.
    map(finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f));

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    const auto cancelled = map(focus);
    ASSERT_EQ(cancelled.size(), 1u);  // finger 8 had already gone up
    EXPECT_EQ(cancelled[0].type, Type::TouchCancel);
    EXPECT_EQ(cancelled[0].fingerId, 7);
    // Where the finger last was: a cancel is no jump to a corner.
    EXPECT_EQ(cancelled[0].position, (engine::Vec2{120.f, 400.f}));
    // A cancelled finger's late events mean nothing.
    EXPECT_TRUE(map(finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f)).empty());
    // After its cancel the finger is forgotten, so a touch does not end twice.
    EXPECT_TRUE(map(finger(SDL_FINGERUP, 7, 0.5f, 0.5f)).empty());
}

TEST_F(EventMapperTest, KeysByNameWithTheBackButtonAsEscape) {
    struct Case {
        SDL_Keycode sym;
        SDL_Scancode scancode;
        const char* name;
    };
    // Letters are expected in upper case although SDL's key code for C is the lower case one, and
    // two different keys share the name Escape.
    for (const Case& c : {Case{SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, "Escape"}, Case{SDLK_AC_BACK, SDL_SCANCODE_AC_BACK, "Escape"},
                          Case{SDLK_0, SDL_SCANCODE_0, "0"}, Case{SDLK_c, SDL_SCANCODE_C, "C"},
                          Case{SDLK_F11, SDL_SCANCODE_F11, "F11"}}) {
        const auto out = map(key(c.sym, c.scancode));
        ASSERT_EQ(out.size(), 1u) << c.name;
        EXPECT_EQ(out[0].type, Type::Key);
        EXPECT_EQ(out[0].key, c.name);
    }
    EXPECT_TRUE(map(key(SDLK_c, SDL_SCANCODE_C, true)).empty()) << "auto-repeat is not a new press";
}

TEST_F(EventMapperTest, ClosingTheWindowIsQuit) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    const auto out = map(quit);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, Type::Quit);
}


TEST_F(EventMapperTest, RealPointerInputWhileAScriptDrivesTheGameIsIgnored) {
    mapper.setGeometry(480, 800, 480, 800);
    mapper.setPointerIgnored(true);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    // Whole gestures, press to release, by mouse and by finger: no part of one may get through.
    for (const SDL_Event& hand : {mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), motion, mouseButton(SDL_MOUSEBUTTONUP, 10, 10),
                                  finger(SDL_FINGERDOWN, 4, 0.5f, 0.5f), finger(SDL_FINGERMOTION, 4, 0.6f, 0.5f),
                                  finger(SDL_FINGERUP, 4, 0.6f, 0.5f)}) {
        EXPECT_TRUE(map(hand).empty()) << hand.type;
    }
    // Only pointer input is held back; keys and quitting still work meanwhile.
    EXPECT_EQ(map(key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE)).size(), 1u);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(map(quit).size(), 1u);

    mapper.setPointerIgnored(false);
    // The switch is not final: the next press counts again.
    EXPECT_EQ(map(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10)).size(), 1u);
}

}  // namespace
}  // namespace sdl

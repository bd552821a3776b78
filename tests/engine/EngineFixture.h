/*
 * Gives engine tests a world that they drive by hand. Input goes to the engine first and shows its
 * effect in the frame run after it, so a test injects, steps with frames() and then reads the
 * state. Several probes can share one journal, and the order of its lines then shows the order in
 * which hooks ran across objects.
 */
#pragma once
// A headless engine on the null backend with a fixed 1/60 s step, and a
// probe component that writes down every hook it receives.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/NullBackend.h"
#include "engine/Preferences.h"
#include "engine/Resources.h"

namespace engine::test {

constexpr double kStep = 1.0 / 60.0;

class EngineFixture : public ::testing::Test {
protected:
    EngineFixture() { engine.time().setFixedStep(kStep); }

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.runFrame();
        }
    }
    void inject(InputEvent::Type type, Vec2 position, long long finger = 0) {
        InputEvent event;
        event.type = type;
        event.position = position;
        event.fingerId = finger;
        engine.injectEvent(event);
    }
    void key(const std::string& name) {
        InputEvent event;
        event.type = InputEvent::Type::Key;
        event.key = name;
        engine.injectEvent(event);
    }
    // Press and release at a point, a frame each.
    void tap(Vec2 position) {
        // Without the frame in between, the engine would receive the press and the release in one
        // batch.
        inject(InputEvent::Type::MouseDown, position);
        frames(1);
        inject(InputEvent::Type::MouseUp, position);
        frames(1);
    }

    // Members are built in this order and destroyed in reverse. The engine takes the three others
    // in its constructor, so it has to stay below them.
    NullBackend backend;
    Preferences prefs;
    Resources resources{""};
    Engine engine{backend, prefs, resources};
};

// Records "<tag>:<hook>" into a shared journal.
class Probe : public Component {
public:
    Probe() = default;
    Probe(std::shared_ptr<std::vector<std::string>> journal, std::string tag)
        : journal_(std::move(journal)), tag_(std::move(tag)) {}

protected:
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("lateUpdate"); }
    void onPointerDown() override { note("onPointerDown"); }
    void onPointerUp() override { note("onPointerUp"); }
    // Writes the message itself in place of a hook name: "hit" sent to a probe tagged "a" gives
    // "a:hit".
    void onMessage(std::string_view message) override { note(std::string(message)); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }

    void note(const std::string& hook) {
        // A default-constructed probe has no journal; its hooks still run but write nothing.
        if (journal_) {
            journal_->push_back(tag_ + ":" + hook);
        }
    }

private:
    std::shared_ptr<std::vector<std::string>> journal_;
    std::string tag_;
};

using Journal = std::shared_ptr<std::vector<std::string>>;
inline Journal makeJournal() { return std::make_shared<std::vector<std::string>>(); }

}  // namespace engine::test

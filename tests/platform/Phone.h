/*
 * Lets a test run the game's device services without a window and act as the player. Building a
 * Phone loads the settings, applies the test's changes and attaches the device to the engine.
 * After that nothing moves until the test calls frames, wait or tap; find, shows and textOf then
 * look at the scene as the last frame left it.
 */
#pragma once
// The desktop build's phone services on a headless engine: the committed
// settings with a test's changes, a fixed 1/60 s step, and before each frame
// the services' thread is let finish, so answers land in the next frame.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/NullBackend.h"
#include "engine/Preferences.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "platform/LocalDevice.h"
#include "platform/Settings.h"

namespace platform::test {

// Changes are applied after the file and in order, so the last one for a key wins. A failed load
// or change marks the test as failed but does not stop it.
inline Settings committedSettings(const std::vector<std::string>& changes) {
    Settings settings;
    if (auto error = settings.loadFile(std::filesystem::path(ONESTROKE_SOURCE_DIR) / "assets" / "settings.json")) {
        ADD_FAILURE() << *error;
    }
    for (const std::string& change : changes) {
        if (auto error = settings.assign(change)) ADD_FAILURE() << *error;
    }
    return settings;
}

class Phone {
public:
    static constexpr double kStep = 1.0 / 60.0;

    explicit Phone(const std::vector<std::string>& changes = {}, std::filesystem::path dataDir = {},
                   std::unique_ptr<Worker> worker = Worker::make())
        : settings(committedSettings(changes)),
          resources(std::filesystem::path(ONESTROKE_SOURCE_DIR) / "assets"),
          device(settings, std::move(dataDir), std::move(worker)),
          engine(backend, prefs, resources) {
        engine.time().setFixedStep(kStep);
        device.attach(engine);
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            device.waitIdle();
            engine.runFrame();
        }
    }
    // Adding 0.5 rounds to the nearest frame, so 0.6 s gives 36 even if the division lands just
    // below.
    void wait(double seconds) { frames(static_cast<int>(seconds / kStep + 0.5)); }

    engine::SceneObject* find(std::string_view name) const { return engine.find(name); }
    bool shows(std::string_view name) const { return find(name) != nullptr; }
    // Empty text also stands for a missing object or one without a Text.
    std::string textOf(std::string_view name) const {
        engine::SceneObject* object = find(name);
        auto* text = object ? object->getComponentInChildren<engine::Text>() : nullptr;
        return text ? text->text() : "";
    }
    // Press and release go into separate frames, so a tap advances time by two.
    bool tap(std::string_view name) {
        engine::SceneObject* object = find(name);
        if (!object) return false;
        const auto at = engine.screenPointOf(*object);
        if (!at) return false;
        engine::InputEvent press;
        press.type = engine::InputEvent::Type::MouseDown;
        press.position = *at;
        engine.injectEvent(press);
        frames(1);
        press.type = engine::InputEvent::Type::MouseUp;
        engine.injectEvent(press);
        frames(1);
        return true;
    }

    // Members are built in this order: device needs settings, and engine needs the three before
    // it.
    Settings settings;
    engine::NullBackend backend;
    engine::Preferences prefs;
    engine::Resources resources;
    LocalDevice device;
    engine::Engine engine;
};

}  // namespace platform::test

#pragma once
// The game scene with its panels, opened the way a player reaches it (boot,
// then the level), with the hint refill clock under the test's control.
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "common/GameData.h"
#include "engine/Button.h"
#include "engine/Text.h"
#include "panels/TipClock.h"
#include "panels/TipPanel.h"
#include "panels/WinPanel.h"
#include "puzzle/MainScript.h"
#include "scenes/BootScene.h"
#include "support/GameHarness.h"

namespace onestroke::testing {

// 2026-12-24 12:00:00 local time, in seconds since 0001-01-01.
inline constexpr std::int64_t kChristmasNoon = 63933710400;
// The same instant as "tipStart" holds it: 50 days earlier, 2026-11-04 12:00:00.
inline constexpr std::int64_t kChristmasNoonReading = 63929390400;

// "tipStart" as stored `seconds` before Christmas noon.
inline std::string readingAgo(int seconds) { return std::to_string(kChristmasNoonReading - seconds); }

class PanelsFixture : public ::testing::Test {
protected:

    PanelsFixture() {
        TipClock::bind([this] { return std::chrono::seconds(localNow); });
    }
    ~PanelsFixture() override { TipClock::bind({}); }

    // Boots to the main menu (so sounds have their host), then opens the
    // level with index `level` and waits out the reveal.
    void openLevel(int level) {
        game.open(BootScene::kName);
        game.frames(engine::SceneManager::kAsyncFrames + 2);
        GameData::getInstance().cLevel = level;
        game.open("Game");
        game.wait(1.05);
    }

    WinPanel& winPanel() { return component<WinPanel>("PanelWin"); }
    TipPanel& tipPanel() { return component<TipPanel>("PanelTip"); }

    template <class T>
    T& component(std::string_view object) {
        engine::SceneObject* found = game.find(object);
        if (!found || !found->getComponent<T>()) throw std::runtime_error("no " + std::string(object));
        return *found->getComponent<T>();
    }
    engine::Button& button(std::string_view object) { return component<engine::Button>(object); }
    engine::Text& textIn(std::string_view object) {
        engine::SceneObject* found = game.find(object);
        engine::Text* text = found ? found->getComponentInChildren<engine::Text>() : nullptr;
        if (!text) throw std::runtime_error("no text in " + std::string(object));
        return *text;
    }
    float localY(std::string_view object) { return game.find(object)->localPosition().y; }

    int clicks() {
        int count = 0;
        for (const auto& playback : game.backend().playbacks()) count += playback.clip == "sound/click" ? 1 : 0;
        return count;
    }

    // Draws the level's own solution with the pointer, node to node.
    void drawAnswer() {
        const auto answer = MainScript::current()->lvAnswerData;
        for (std::size_t i = 0; i < answer.size(); ++i) {
            engine::SceneObject* node = game.find("node_" + answer[i]);
            ASSERT_NE(node, nullptr) << "node_" << answer[i];
            engine::InputEvent event;
            event.type = i == 0 ? engine::InputEvent::Type::MouseDown : engine::InputEvent::Type::MouseMove;
            event.position = *game.engine().screenPointOf(*node);
            game.engine().injectEvent(event);
            game.frames(2);
        }
        engine::InputEvent up;
        up.type = engine::InputEvent::Type::MouseUp;
        game.engine().injectEvent(up);
        game.frames(1);
    }

    // Opens the hint panel with the hint button and waits until it is in view.
    void openTipPanel() {
        ASSERT_TRUE(game.tap("btnTip"));
        game.wait(1.05);
        ASSERT_TRUE(tipPanel().isShowed);
    }

    // Enough frames for one refill check, wherever the panel's counter stands.
    void oneCheck() { game.frames(TipPanel::kCheckPeriod); }

    std::int64_t localNow = kChristmasNoon;
    GameHarness game;
};

}  // namespace onestroke::testing

#pragma once
// What the menu suites share: sounds heard, objects looked up whether active
// or not, the level select of the loaded scene.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/SceneObject.h"
#include "menus/LevelSelect.h"
#include "support/GameHarness.h"

namespace onestroke::testing {

inline int played(GameHarness& game, std::string_view sound) {
    const auto& all = game.backend().playbacks();
    const std::string clip = "sound/" + std::string(sound);
    return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const auto& p) { return p.clip == clip; }));
}

inline bool playing(GameHarness& game, std::string_view sound) {
    const auto& all = game.backend().playbacks();
    const std::string clip = "sound/" + std::string(sound);
    return std::any_of(all.begin(), all.end(), [&](const auto& p) { return p.clip == clip && p.playing; });
}

// The first object of that name, active or not.
inline engine::SceneObject* anyObject(GameHarness& game, std::string_view name) {
    for (engine::SceneObject* object : game.engine().objects()) {
        if (object->name() == name) return object;
    }
    return nullptr;
}

template <class T = LevelSelect>
T& levelSelect(GameHarness& game) {
    engine::SceneObject* canvas = game.find("Canvas");
    T* select = canvas ? canvas->getComponent<T>() : nullptr;
    if (!select) throw std::runtime_error("no level select on \"Canvas\"");
    return *select;
}

// A mask is shown while a fade runs or the screen is covered.
inline bool covered(GameHarness& game) { return levelSelect(game).mask->sceneObject().activeInHierarchy(); }

}  // namespace onestroke::testing

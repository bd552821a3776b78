#include "services/musicScript.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "services/GameManager.h"

namespace onestroke {

void musicScript::start() {
    // A second host (the first scene opened again) must neither reopen the
    // menu nor recycle: the first one already does both for the whole run.
    if (loaded) return;
    engine().dontDestroyOnLoad(sceneObject());
    scenes().loadSceneAsync("MainMenu");
    loaded = true;
    asgroups.clear();
    startRoutine("recycle", recycle());
}

engine::Routine musicScript::recycle() {
    for (;;) {
        co_await engine::waitSeconds(kRecyclePeriod);
        if (asgroups.size() > kMaxOneShots) {
            for (int i = 0; i < kRecycleBatch; ++i) {
                if (engine::AudioSource* oldest = asgroups.front().get()) engine().destroy(*oldest);
                asgroups.erase(asgroups.begin());
            }
        }
    }
}

engine::AudioSource* musicScript::PlayAudioClip(const std::optional<engine::AudioClip>& clip, bool isloop) {
    if (!clip) return nullptr;
    if (isloop) {
        // A track reuses its source however often it starts.
        for (engine::AudioSource* source : sceneObject().getComponentsInChildren<engine::AudioSource>(true)) {
            if (source->clip() && source->clip()->name() == clip->name()) {
                source->play();
                return source;
            }
        }
    }
    auto& source = sceneObject().addComponent<engine::AudioSource>();
    source.setClip(clip);
    source.setLoop(isloop);
    source.play();
    if (!isloop) asgroups.emplace_back(&source);
    return &source;
}

void musicScript::update() {
    if (input().keyDown("Escape")) onBackKey();
}

void musicScript::onBackKey() {
    time().setTimeScale(1.f);
    const std::string scene = scenes().currentScene();
    engine::Log::info(scene);
    if (scene == "Game") {
        GameManager::getInstance().stopAllSFX();
        scenes().loadScene("LevelMenu");
    } else if (scene == "LevelMenu") {
        GameManager::getInstance().stopAllSFX();
        scenes().loadScene("MainMenu");
    } else if (scene == "MainMenu") {
        if (engine::SceneObject* fade = engine().find("PanelFade")) fade->sendMessage("exit");
    }
}

void musicScript::describe(nlohmann::json& out) const { out["oneShots"] = asgroups.size(); }

}  // namespace onestroke

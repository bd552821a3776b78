#include "services/musicScript.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "services/BackClosable.h"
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

// The checks come on a grid of game time from the host's start. One that
// would find thirty or fewer does nothing, so the routine sleeps through
// those (an idle game need not wake ten times a second for nothing): once
// the list is past thirty it waits for the check that a routine waking at
// every one would have made next.
engine::Routine musicScript::recycle() {
    const double origin = time().time();
    const auto checksBy = [&](double t) { return std::floor((t - origin + kGridSlack) / kRecyclePeriod); };
    double next = 1;  // the next check, counted from the start
    for (;;) {
        if (asgroups.size() <= kMaxOneShots) {
            co_await engine::waitUntil([this] { return asgroups.size() > kMaxOneShots; });
            // Checks up to the last frame found nothing; one within this
            // frame's step is made now.
            next = std::max(next, checksBy(time().time() - time().deltaTime()) + 1);
        }
        const double at = origin + next * kRecyclePeriod;
        if (at > time().time() + kGridSlack) co_await engine::waitSeconds(at - time().time());
        next = checksBy(time().time()) + 1;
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

// The game's own window on top, if one is open: the back key closes it and
// does nothing else.
bool musicScript::closeTopWindow() {
    BackClosable* top = nullptr;
    std::size_t topPlace = 0;
    const std::vector<engine::SceneObject*> objects = engine().objects();
    for (engine::SceneObject* object : objects) {
        for (BackClosable* closable : object->getComponents<BackClosable>()) {
            engine::SceneObject* window = closable->openWindow();
            if (!window || !window->activeInHierarchy()) continue;
            // Drawn in hierarchy order: the last open window is the one on top.
            const auto place = static_cast<std::size_t>(std::find(objects.begin(), objects.end(), window) - objects.begin());
            if (!top || place >= topPlace) {
                top = closable;
                topPlace = place;
            }
        }
    }
    if (!top) return false;
    top->closeWindow();
    return true;
}

void musicScript::onBackKey() {
    if (closeTopWindow()) return;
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

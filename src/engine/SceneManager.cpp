/*
 * Holds scene builders by name and swaps scenes at one point of the frame. loadScene and
 * loadSceneAsync only record a request, and processPending later carries it out through load. Both
 * refuse unknown names, which is why load uses its lookup without a test.
 */
#include "engine/SceneManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

void SceneManager::registerScene(std::string name, Builder builder) { builders_[std::move(name)] = std::move(builder); }

bool SceneManager::hasScene(std::string_view name) const { return builders_.find(name) != builders_.end(); }

void SceneManager::loadScene(std::string_view name) {
    if (!hasScene(name)) {
        Log::error("cannot load scene \"" + std::string(name) + "\": no such scene");
        return;
    }
    pending_ = std::string(name);
    pendingFrame_ = engine_.time().frameCount();
}

std::shared_ptr<const AsyncLoad> SceneManager::loadSceneAsync(std::string_view name) {
    auto load = std::make_shared<AsyncLoad>(std::string(name));
    if (!hasScene(name)) {
        Log::error("cannot load scene \"" + std::string(name) + "\" in the background: no such scene");
        return load;
    }
    // Asked for in frame 10, the load is due in frame 13. The delay is the same for all, so the
    // list stays sorted by dueFrame.
    background_.push_back({load, engine_.time().frameCount() + kAsyncFrames});
    return load;
}

void SceneManager::processPending() {
    const long frame = engine_.time().frameCount();
    if (!pending_.empty() && pendingFrame_ < frame) {
        std::string name;
        // Emptied before the load, so a loadScene call made by the builder is kept for the next
        // frame.
        name.swap(pending_);
        load(name);
    }
    while (!background_.empty() && background_.front().dueFrame <= frame) {
        // A copy, taken off the list first: load erases from background_ itself, and the name it
        // is given must stay alive.
        Background due = background_.front();
        background_.erase(background_.begin());
        load(due.load->scene_);
        due.load->done_ = true;
    }
}

void SceneManager::load(const std::string& name) {
    std::erase_if(background_, [&](const Background& waiting) {
        if (waiting.load->scene_ != name) {
            return false;
        }
        waiting.load->done_ = true;
        return true;
    });
    World& world = engine_.world();
    world.unloadScene();
    current_ = name;
    // The builder's objects wake together once they all exist, so a
    // component's awake can rely on its neighbours being there.
    // A copy: the builder may register scenes while it runs.
    const Builder builder = builders_.find(name)->second;
    world.beginBatch();
    builder(engine_);
    world.endBatch();
}

}  // namespace engine

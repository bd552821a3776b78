#pragma once
// Scenes by name. A scene is a builder function that creates its objects.
// Loading replaces the current scene at the start of the next frame: every
// object that is not persistent is destroyed, the builder runs, and the new
// objects are woken once the build is done. A background load does the same a
// few frames later, unless that scene has been loaded in the meantime: two
// parts of a scene asking for the same next scene get one of it, not a second
// copy a few frames into the first.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

// What a background load hands back: done once its scene has replaced the
// current one.
class AsyncLoad {
public:
    explicit AsyncLoad(std::string scene) : scene_(std::move(scene)) {}
    const std::string& scene() const { return scene_; }
    bool isDone() const { return done_; }

private:
    friend class SceneManager;
    std::string scene_;
    bool done_ = false;
};

class SceneManager {
public:
    using Builder = std::function<void(Engine&)>;

    explicit SceneManager(Engine& engine) : engine_(engine) {}

    void registerScene(std::string name, Builder builder);
    bool hasScene(std::string_view name) const;

    // An unknown name is logged and ignored. Of several loads asked for in one
    // frame, the last one is made.
    void loadScene(std::string_view name);
    std::shared_ptr<const AsyncLoad> loadSceneAsync(std::string_view name);

    // A load is asked for and not made yet: the current scene is about to go.
    bool loadPending() const { return !pending_.empty() || !background_.empty(); }

    // The scene last loaded; "" before the first load.
    const std::string& currentScene() const { return current_; }

    // Frames a background load takes.
    static constexpr int kAsyncFrames = 3;

    // Called by the engine once a frame: makes the loads that are due.
    void processPending();

private:
    struct Background {
        std::shared_ptr<AsyncLoad> load;
        long dueFrame;
    };

    void load(const std::string& name);

    Engine& engine_;
    std::map<std::string, Builder, std::less<>> builders_;
    std::string current_;
    std::string pending_;
    long pendingFrame_ = 0;
    std::vector<Background> background_;
};

}  // namespace engine

/*
 * Builds the game around a temporary folder, steps it frame by frame and takes it apart again. The
 * constructor makes preferences, resources, backend and engine in that order, resets the
 * process-wide game state and installs the game last; the other calls then work through that
 * engine. A second rig built while one lives would reset the shared state under the first.
 * largestLevel needs no rig, as it reads the level file directly.
 */
#include "bench/figures/SceneRig.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include "common/GameData.h"
#include "engine/FileReader.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Screen.h"
#include "services/GameManager.h"
#include "services/musicScript.h"

namespace bench {
namespace {

namespace fs = std::filesystem;

// Long enough for every scene's fade-in (they run well under a second).
constexpr int kSettleFrames = 90;

}  // namespace

SceneRig::SceneRig() {
    static int count = 0;
    // Process id and running count keep rigs apart: the second rig of process 4242 gets
    // onestroke_bench_4242_2.
    dir_ = fs::temp_directory_path() / ("onestroke_bench_" + std::to_string(getpid()) + "_" + std::to_string(++count));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    engine::Log::setStderr(false);
    if (auto error = settings_.loadFile(fs::path(ONESTROKE_ASSETS) / "settings.json")) throw std::runtime_error(*error);
    prefs_ = std::make_unique<engine::Preferences>(dir_ / "prefs.json");
    resources_ = std::make_unique<engine::Resources>(ONESTROKE_ASSETS);
    sdl::BackendOptions options;
    options.window.width = engine::Screen::kWidth;
    options.window.height = engine::Screen::kHeight;
    options.window.vsync = false;
    options.muted = true;
    backend_ = std::make_unique<sdl::SdlBackend>(*resources_, options);
    engine_ = std::make_unique<engine::Engine>(*backend_, *prefs_, *resources_);
    engine_->time().setFixedStep(1.0 / 60.0);

    // A fresh process's records, as the program has them at start.
    engine::MainThread::drain();
    onestroke::GameData::resetInstance();
    onestroke::GameManager::resetInstance();
    onestroke::musicScript::loaded = false;
    // No data folder: the game services keep their leaderboard in memory.
    game_ = app::GameSetup::forGame(settings_, {});
    game_.install(*engine_);
}

// The game is uninstalled while its engine still exists, and the engine goes before the backend it
// was built on.
SceneRig::~SceneRig() {
    game_.uninstall();
    engine_.reset();
    onestroke::GameManager::resetInstance();
    engine::MainThread::drain();
    backend_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

std::string SceneRig::renderer() const {
    // Zeroed first, so a failed query leaves the name null and the result empty.
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(backend_->window().renderer(), &info);
    return info.name ? info.name : "";
}

void SceneRig::open(std::string_view scene) {
    engine_->scenes().loadScene(scene);
    // 90 frames of 1/60 s are 1.5 s of game time, however long they take to run.
    frames(kSettleFrames);
}

void SceneRig::frames(int count) {
    for (int i = 0; i < count; ++i) engine_->runFrame();
}

namespace {

engine::InputEvent touch(engine::InputEvent::Type type, engine::Vec2 at) {
    engine::InputEvent event;
    event.type = type;
    event.position = at;
    return event;
}

}  // namespace

void SceneRig::touchDown(engine::Vec2 at) { engine_->injectEvent(touch(engine::InputEvent::Type::TouchDown, at)); }

void SceneRig::touchMove(engine::Vec2 to) { engine_->injectEvent(touch(engine::InputEvent::Type::TouchMove, to)); }

void SceneRig::touchUp(engine::Vec2 at) { engine_->injectEvent(touch(engine::InputEvent::Type::TouchUp, at)); }

// Empty both when no object is found by that name and when screenPointOf gives no point for it.
std::optional<engine::Vec2> SceneRig::pointOf(std::string_view name) const {
    const engine::SceneObject* object = engine_->find(name);
    return object ? engine_->screenPointOf(*object) : std::nullopt;
}

SceneRig::Level SceneRig::largestLevel() {
    // An unreadable file counts as no lines, which gives index 0 with an empty answer.
    std::istringstream in(engine::FileReader::read(fs::path(ONESTROKE_ASSETS) / "datas" / "datas.txt").text.value_or(""));
    Level best;
    std::size_t bestSize = 0;
    std::string line;
    for (int index = 0; std::getline(in, line); ++index) {
        // [[nodes], [links], [answer]], as levelgen writes them.
        const auto level = nlohmann::json::parse(line, nullptr, false);
        // Parsing without exceptions yields a non-array for a broken line, which is skipped; index
        // still counts it, so it stays the line's number from 0.
        if (!level.is_array() || level.size() < 3) continue;
        const std::size_t size = level[0].size() + level[1].size();
        // A tie keeps the earlier level: sizes 12, 15, 15 give index 1.
        if (size <= bestSize) continue;
        bestSize = size;
        best = {index, level[2].get<std::vector<int>>()};
    }
    return best;
}

}  // namespace bench

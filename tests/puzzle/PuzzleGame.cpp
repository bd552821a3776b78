/*
 * Runs the real "Game" scene for the puzzle tests and turns node numbers into touches on screen.
 * Levels come from the shipped assets or from a temporary folder that lives as long as the object.
 * Call openLevel first, since the lookups search the scene that is open, by names such as "node_3"
 * and "linkLine_1_2".
 */
#include "PuzzleGame.h"

#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "common/GameData.h"

namespace onestroke::testing {

namespace fs = std::filesystem;

PuzzleGame::PuzzleGame() : game_(std::make_unique<GameHarness>()) {}

PuzzleGame::PuzzleGame(const std::vector<std::string>& levelLines) {
    static int made = 0;
    // The process id separates test programs running side by side, and the counter separates
    // objects within one.
    assets_ = fs::temp_directory_path() /
              ("onestroke-levels-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
    fs::remove_all(assets_);
    fs::create_directories(assets_ / "datas");
    fs::create_directory_symlink(fs::path(ONESTROKE_SOURCE_ASSETS) / "lang", assets_ / "lang");
    std::ofstream file(assets_ / "datas" / "datas.txt", std::ios::binary);
    for (std::size_t i = 0; i < levelLines.size(); ++i) file << (i ? "\n" : "") << levelLines[i];
    // Closing flushes the lines to disk before the harness starts on the folder.
    file.close();
    game_ = std::make_unique<GameHarness>("Android", std::vector<std::string>{}, assets_);
}

PuzzleGame::~PuzzleGame() {
    // The harness goes first, while its asset folder still exists. With the shipped levels assets_
    // is empty and nothing is deleted.
    game_.reset();
    if (!assets_.empty()) {
        std::error_code ignored;
        fs::remove_all(assets_, ignored);
    }
}

void PuzzleGame::openLevel(int index) {
    // Set before the scene opens, because the board is built from it.
    GameData::getInstance().cLevel = index;
    game_->open("Game");
}

MainScript& PuzzleGame::controller() const {
    auto* script = game_->engine().findObjectOfType<MainScript>();
    EXPECT_NE(script, nullptr);
    return *script;
}

VornNode* PuzzleGame::node(int number) const {
    engine::SceneObject* found = object("node_" + std::to_string(number));
    return found ? found->getComponentInChildren<VornNode>() : nullptr;
}

// Link names carry the lower number first, so ask for link(3, 12); link(12, 3) finds nothing.
VornLink* PuzzleGame::link(int a, int b) const {
    engine::SceneObject* found = object("linkLine_" + std::to_string(a) + "_" + std::to_string(b));
    return found ? found->getComponentInChildren<VornLink>() : nullptr;
}

engine::Color PuzzleGame::nodeColour(int number) const {
    VornNode* piece = node(number);
    return piece ? piece->sceneObject().getComponent<engine::Sprite>()->color() : engine::Color{0.f, 0.f, 0.f, 0.f};
}

engine::Color PuzzleGame::linkColour(int a, int b) const {
    VornLink* piece = link(a, b);
    return piece ? piece->sceneObject().getComponent<engine::Sprite>()->color() : engine::Color{0.f, 0.f, 0.f, 0.f};
}

engine::Vec2 PuzzleGame::pointOfNode(const std::string& number) const {
    const auto at = game_->pointOf("node_" + number);
    EXPECT_TRUE(at) << "node_" << number << " is not on screen";
    // A missing node is recorded as a failure, and the test goes on with a default point.
    return at.value_or(engine::Vec2{});
}

void PuzzleGame::drag(const std::vector<std::string>& path) {
    if (path.empty()) return;
    press(path.front());
    for (std::size_t i = 1; i < path.size(); ++i) moveTo(path[i]);
    game_->touchUp(pointOfNode(path.back()));
}

}  // namespace onestroke::testing

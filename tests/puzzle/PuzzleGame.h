#pragma once
// The game scene on a level file of the test's own, or on the shipped one,
// with the moves a player makes: a stroke dragged from node to node.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Sprite.h"
#include "puzzle/MainScript.h"
#include "puzzle/VornLink.h"
#include "puzzle/VornNode.h"
#include "support/GameHarness.h"

namespace onestroke::testing {

class PuzzleGame {
public:
    // The shipped level file.
    PuzzleGame();
    // A level file of these lines, joined by line feeds (the game's own
    // language files beside it).
    explicit PuzzleGame(const std::vector<std::string>& levelLines);
    ~PuzzleGame();

    GameHarness& game() { return *game_; }
    // Sets the level in play and opens "Game" on it.
    void openLevel(int index);
    MainScript& controller() const;

    // The node or link object by name, and its component.
    engine::SceneObject* object(const std::string& name) const { return game_->find(name); }
    VornNode* node(int number) const;
    VornLink* link(int a, int b) const;
    engine::Vec2 pointOfNode(const std::string& number) const;
    // The colour the node's or the link's picture shows now.
    engine::Color nodeColour(int number) const;
    engine::Color linkColour(int a, int b) const;

    // A stroke as a finger draws it: down on the first node, one frame on
    // each next node, and up where it ends.
    void drag(const std::vector<std::string>& path);
    void press(const std::string& number) { game_->touchDown(pointOfNode(number)); }
    void moveTo(const std::string& number) { game_->touchMove(pointOfNode(number)); }

private:
    std::filesystem::path assets_;
    std::unique_ptr<GameHarness> game_;
};

}  // namespace onestroke::testing

/*
 * Turns a press on a node into a move of the stroke. OnMouseDown() gathers the lock, the current
 * node and the link between the two, lets the move rules judge them, and carries out the verdict
 * on the link, both nodes and the count of moves left. All nodes share the static currentNode,
 * which is how a node knows where the stroke comes from.
 */
#include "puzzle/VornNode.h"

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "common/GameData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "puzzle/BoardNames.h"
#include "puzzle/MainScript.h"
#include "puzzle/StateColors.h"
#include "puzzle/StrokeEffects.h"
#include "puzzle/VornLink.h"
#include "rules/MoveRules.h"

namespace onestroke {

void VornNode::changeState(int state_) {
    state = state_;
    // Starts from the colour shown now, so a change during a running tween goes on without a jump.
    // A state without a colour is stored all the same.
    const engine::Color from = StateColors::present(*this);
    if (const std::optional<engine::Color> to = StateColors::ofNode(state_)) StateColors::tween(*this, from, *to);
}

void VornNode::OnUpdateTween(engine::Color value) {
    if (auto* sprite = sceneObject().getComponent<engine::Sprite>()) sprite->setColor(value);
}

StrokeEffects* VornNode::strokeEffects(std::string_view wanted) const {
    engine::SceneObject* services = engine().find("serviceManager");
    if (StrokeEffects* ads = services ? services->getComponent<StrokeEffects>() : nullptr) return ads;
    engine::Log::warn("no ad controller on \"serviceManager\"; " + std::string(wanted) + " skipped");
    return nullptr;
}

void VornNode::OnMouseDown() {
    using Move = rules::MoveRules::Move;
    GameData& data = GameData::getInstance();
    const bool locked = data.isLock || data.isfail;
    engine::Sprite* own = sceneObject().getComponent<engine::Sprite>();
    const bool started = static_cast<bool>(currentNode);
    const bool onCurrent = started && currentNode.get() == own;
    // linkToCurrent() dereferences currentNode, so it runs only once a stroke has started. A null
    // lc reaches the rules as no link; the cases below that use lc rely on a link having been
    // found.
    VornLink* lc = !locked && started && !onCurrent ? linkToCurrent() : nullptr;
    switch (rules::MoveRules::judge(locked, started, onCurrent, lc ? std::optional<int>(lc->state) : std::nullopt)) {
        case Move::Ignored:
        case Move::Stayed:
            return;
        // The first node uses no link, so nLink stays: a level of three moves takes four nodes.
        case Move::Started:
            changeState(1);
            currentNode = sceneObject().getComponentInChildren<engine::Sprite>();
            noteStroke();
            return;
        case Move::Refused:
            data.FailLink = true;
            return;
        // The link changes but the stroke stays where it was: neither currentNode nor nLink moves.
        case Move::Repeated:
            data.FailLink = false;
            engine::Log::info("으하하2");
            lc->changeState(rules::MoveRules::kTravelledAgain);
            return;
        case Move::Travelled:
            data.FailLink = false;
            break;
    }
    lc->changeState(rules::MoveRules::kTravelled);
    changeState(2);

    engine::Log::info("으하하1");
    if (StrokeEffects* ads = strokeEffects("the vibration")) ads->OnVibrate(30);
    // Must come before currentNode is replaced, or this node would lose its state 2 and the one
    // left behind would keep it.
    if (auto* previous = currentNode->sceneObject().getComponent<VornNode>()) previous->changeState(1);
    currentNode = sceneObject().getComponentInChildren<engine::Sprite>();
    // Noted before the win is tested, because gameWin() stores the stroke and would otherwise miss
    // its last node.
    noteStroke();

    data.nLink -= 1;
    if (rules::MoveRules::wins(data.nLink)) {
        engine::Log::info("이김");
        if (StrokeEffects* ads = strokeEffects("the vibration")) ads->OnVibrate(100);
        if (StrokeEffects* ads = strokeEffects("the interstitial")) ads->ShowInterstitial();
        if (MainScript* main = MainScript::current()) main->gameWin();
    }
}

// Names sit on the parents, as this component is on a child of the node object. buildLinks() named
// the link in the level's order, while here this node comes first, so travel from both ends
// depends on BoardNames::link giving one name for either order.
VornLink* VornNode::linkToCurrent() const {
    const engine::SceneObject* thisObj = sceneObject().parent();
    const engine::SceneObject* curObj = currentNode->sceneObject().parent();
    // A node whose name holds no number is joined to nothing.
    const std::optional<int> a = thisObj ? BoardNames::numberOf(thisObj->name()) : std::nullopt;
    const std::optional<int> b = curObj ? BoardNames::numberOf(curObj->name()) : std::nullopt;
    engine::SceneObject* link = a && b ? engine().find(BoardNames::link(*a, *b)) : nullptr;
    return link ? link->getComponentInChildren<VornLink>() : nullptr;
}

// Without a controller, or a number in the parent's name, the step goes unrecorded and the move
// itself still stands.
void VornNode::noteStroke() const {
    const engine::SceneObject* node = sceneObject().parent();
    const std::optional<int> number = node ? BoardNames::numberOf(node->name()) : std::nullopt;
    MainScript* main = MainScript::current();
    if (main && number.has_value()) main->noteStroke(number.value());
}

void VornNode::describe(nlohmann::json& out) const { out["state"] = state; }

}  // namespace onestroke

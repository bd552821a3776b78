#include "puzzle/DragDraw.h"

#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/GameData.h"
#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "puzzle/VornNode.h"

namespace onestroke {

namespace {
constexpr float kDegreesPerRadian = 57.29578f;
}  // namespace

void DragDraw::start() {
    linkLine = engine().find("white");
    if (linkLine) {
        engine::SceneObject& line = engine().clone(*linkLine);
        line.setName("fakeline");
        fakeline = &line;
        // The unscaled width of the sprite, by which stretchLine later divides.
        if (const auto* sprite = linkLine->getComponent<engine::Sprite>()) oriSize = sprite->bounds().w;
    } else {
        engine::Log::error("no line sprite \"white\" in the scene; the stroke draws no feedback line");
    }
    engine::SceneObject* cam = engine().find("gameCam");
    myCam = cam ? cam->getComponent<engine::Camera>() : nullptr;
    if (!myCam) engine::Log::error("no camera on \"gameCam\"; the stroke cannot follow the finger");
}

void DragDraw::onPointerDown() { startDraw = true; }

void DragDraw::onPointerUp() {
    // A release comes before this frame's update: the way the finger went
    // since the last frame (a press, moves and a release all in one frame)
    // still counts before the stroke stops.
    const GameData& data = GameData::getInstance();
    if (startDraw && !data.isfail && !data.isWin && input().pointer().path.size() > 1) pickNodesUnderPointer();
    stopDrawing();
}

// Shared by release and by the end of a level. The line is moved out of the way, not destroyed, so
// the next pick can reuse it.
void DragDraw::stopDrawing() {
    startDraw = false;
    picked = false;
    if (fakeline) fakeline->setPosition(kHidden);
}

void DragDraw::update() {
    if (startDraw) {
        const GameData& data = GameData::getInstance();
        if (data.isfail || data.isWin) {
            stopDrawing();
            return;
        }
        pickNodesUnderPointer();
    }
    // Runs after picking, so a node picked in this frame is already the line's start.
    if (picked) stretchLine();
}

void DragDraw::pickNodesUnderPointer() {
    // A held press has been through a frame's input, which always leaves the
    // pointer a path of at least its position.
    const std::vector<engine::Vec2>& path = input().pointer().path;
    if (!myCam || path.empty()) return;
    const engine::Physics& physics = engine().physics();
    // The press handler may win the level and open panels: hold the hits by
    // handle, not by pointer.
    std::vector<engine::Ref<engine::SceneObject>> hit;
    engine::Ray from = myCam->screenPointToRay(path.front());
    if (path.size() == 1) {
        for (const engine::RaycastHit& h : physics.raycastAll(from)) hit.emplace_back(&h.collider->sceneObject());
    }
    for (std::size_t i = 1; i < path.size(); ++i) {
        const engine::Ray to = myCam->screenPointToRay(path[i]);
        for (const engine::RaycastHit& h : physics.sweepAll(from, to)) {
            // What already lay under the last reported position was met on
            // the stretch before.
            if (i > 1 && h.along == 0.f) continue;
            hit.emplace_back(&h.collider->sceneObject());
        }
        from = to;
    }
    ray = from;
    for (const engine::Ref<engine::SceneObject>& ref : hit) {
        if (engine::SceneObject* obj = ref.get()) pick(*obj);
    }
}

void DragDraw::pick(engine::SceneObject& obj) {
    if (!obj.parent() || obj.parent()->name().find("node") == std::string::npos) return;
    if (auto* node = obj.getComponent<VornNode>()) node->OnMouseDown();
    if (!GameData::getInstance().FailLink) {
        cPickNode = &obj;
        picked = true;
        if (fakeline) fakeline->setPosition(obj.position());
    }
}

void DragDraw::stretchLine() {
    if (!myCam || !fakeline || !cPickNode) return;
    const engine::Vec2 pointer = input().pointer().position;
    const engine::Vec3 p = myCam->screenToWorldPoint({pointer.x, pointer.y, 0.f});
    const float d = engine::Vec3::distance(p, cPickNode->position());
    // The scale is the distance over the sprite's own width: 3 units with a width of 1.5 gives 2.
    // Without a known width the line collapses to zero length instead of dividing by zero.
    fakeline->setLocalScale({oriSize > 0.f ? d / oriSize : 0.f, 1.f, 0.f});
    const engine::Vec3 from = fakeline->position();
    // The angle is converted from radians to degrees: a pointer straight above the start gives
    // about 1.5708, which becomes 90.
    fakeline->setRotation(std::atan2(p.y - from.y, p.x - from.x) * kDegreesPerRadian);
}

void DragDraw::describe(nlohmann::json& out) const {
    out["startDraw"] = startDraw;
    out["picked"] = picked;
}

}  // namespace onestroke

#pragma once
// The stroke under the finger. While a press on its collider (over the whole
// board) is held it casts a ray through the pointer every frame, hands every
// node under it to that node's press handler, and stretches a feedback line
// from the node where the stroke stands to the finger.
//
// "Under the pointer" means along the whole way the pointer went during the
// frame: a quick finger, or a late frame, reports positions far apart, and a
// node whose touch area the way crossed between two of them was under the
// finger all the same. Nodes are handed over in the order the way met them;
// the move rules judge each as they would a node the pointer stopped on.
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Physics.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"

namespace onestroke {

class DragDraw final : public engine::Component {
public:
    // Where the feedback line goes when it is hidden: it is moved away, never
    // switched off.
    static constexpr engine::Vec3 kHidden{-999999.f, 0.f, 0.f};

    engine::Ref<engine::SceneObject> fakeline;
    engine::Ref<engine::SceneObject> cPickNode;
    engine::Ref<engine::SceneObject> linkLine;
    float oriSize = 1.f;
    engine::Ref<engine::Camera> myCam;
    engine::Ray ray;
    bool startDraw = false;
    bool picked = false;

    // Kept for the controls that were once bound to it; it does nothing.
    void failLink() {}

    void describe(nlohmann::json& out) const override;

protected:
    void start() override;
    void update() override;
    void onPointerDown() override;
    void onPointerUp() override;

private:
    void stopDrawing();
    void pickNodesUnderPointer();
    void pick(engine::SceneObject& obj);
    void stretchLine();
};

}  // namespace onestroke

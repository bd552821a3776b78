/*
 * Gathers the UI's graphics in the order they are painted. A first walk goes down from the scene's
 * roots, then the persistent ones, and ends each branch at its first live canvas. Those canvases
 * are sorted by sorting order, and a second walk from each one collects its live graphics. Both
 * walks leave out an inactive object together with its whole subtree.
 */
#include "engine/Canvas.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/World.h"

namespace engine {
namespace {

Canvas* liveCanvas(const SceneObject& object) {
    for (Canvas* canvas : object.getComponents<Canvas>()) {
        if (canvas->isActiveAndEnabled()) {
            return canvas;
        }
    }
    return nullptr;
}

void findRootCanvases(const SceneObject& object, std::vector<Canvas*>& out) {
    if (!object.activeInHierarchy()) {
        return;
    }
    // A disabled canvas does not end the walk, so a live canvas nested under it can become a root
    // itself.
    if (Canvas* canvas = liveCanvas(object)) {
        out.push_back(canvas);
        return;  // canvases inside it are part of it
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        findRootCanvases(object.child(i), out);
    }
}

void collectGraphics(const SceneObject& object, std::vector<Graphic*>& out) {
    if (!object.activeInHierarchy()) {
        return;
    }
    // An object's own graphics go in before its children's, so children are painted over their
    // parent.
    for (const auto& component : object.components()) {
        if (auto* graphic = dynamic_cast<Graphic*>(component.get()); graphic && graphic->isActiveAndEnabled()) {
            out.push_back(graphic);
        }
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        collectGraphics(object.child(i), out);
    }
}

}  // namespace

void Canvas::setSortingOrder(int order) {
    if (order != sortingOrder_) {
        sortingOrder_ = order;
        drawOrderChanged();
    }
}

void Canvas::awake() {
    if (mode_ != RenderMode::ScreenSpace) {
        return;
    }
    sceneObject().setPosition({Screen::kWidth * 0.5f, Screen::kHeight * 0.5f, 0.f});
    if (auto* rect = sceneObject().getComponent<RectTransform>()) {
        rect->setSize({static_cast<float>(Screen::kWidth), static_cast<float>(Screen::kHeight)});
    }
}

std::vector<Graphic*> Canvas::graphicsInDrawOrder(const Engine& engine) {
    std::vector<Canvas*> canvases;
    const World& world = engine.world();
    for (const auto* roots : {&world.sceneRoots(), &world.persistentRoots()}) {
        for (const auto& root : *roots) {
            findRootCanvases(*root, canvases);
        }
    }
    // Stable, so canvases of equal order keep the order of the walk: A, B, C with orders 1, 0, 1
    // come out as B, A, C. A canvas nested in a live one is not in this list, so its own sorting
    // order has no effect here.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
    std::vector<Graphic*> graphics;
    for (const Canvas* canvas : canvases) {
        collectGraphics(canvas->sceneObject(), graphics);
    }
    return graphics;
}

}  // namespace engine

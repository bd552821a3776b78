/*
 * Routes a press to a widget or to a world object and remembers the taker in a Ref until the
 * release. dispatch() asks hitUi() first and falls back to pressWorld() only when no graphic
 * blocks the point. Both remembered targets are weak, so one destroyed during the press simply
 * gets no release.
 */
#include "engine/PointerDispatcher.h"

#include <vector>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/Graphic.h"
#include "engine/PressGuard.h"
#include "engine/Selectable.h"

namespace engine {

PointerDispatcher::UiHit PointerDispatcher::hitUi(Vec2 point) const {
    const std::vector<Graphic*> graphics = Canvas::graphicsInDrawOrder(engine_);
    // Walks the draw order backwards, since what is drawn last lies on top.
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        Graphic* graphic = *it;
        if (!graphic->raycastTarget()) {
            continue;
        }
        const std::optional<Rect> rect = graphic->touchRect();
        if (rect && rect->contains(point)) {
            UiHit hit{true, nullptr};
            // The nearest active Selectable on the graphic's object or an ancestor takes the hit,
            // so a label inside a button presses the button.
            for (SceneObject* o = &graphic->sceneObject(); o && !hit.selectable; o = o->parent()) {
                for (Selectable* s : o->getComponents<Selectable>()) {
                    if (s->isActiveAndEnabled()) {
                        hit.selectable = s;
                        break;
                    }
                }
            }
            // A guarding PressGuard anywhere up the chain removes the selectable but leaves
            // blocked true, so the press is swallowed instead of reaching the world behind.
            for (SceneObject* o = &graphic->sceneObject(); o && hit.selectable; o = o->parent()) {
                if (const PressGuard* guard = o->getComponent<PressGuard>(); guard && guard->guarding()) {
                    hit.selectable = nullptr;
                }
            }
            return hit;
        }
    }
    return {};
}

void PointerDispatcher::notify(SceneObject& object, bool down) {
    // Collected as Refs before any handler runs: a handler may destroy components or change the
    // list, and each target is checked again at its turn.
    std::vector<Ref<Component>> targets;
    for (const auto& c : object.components()) {
        targets.emplace_back(c.get());
    }
    for (auto& target : targets) {
        if (target && target->isActiveAndEnabled()) {
            if (down) {
                target->onPointerDown();
            } else {
                target->onPointerUp();
            }
        }
    }
}

void PointerDispatcher::pressWorld(Vec2 point) {
    const Camera* camera = engine_.mainCamera();
    if (!camera) {
        return;
    }
    const std::vector<RaycastHit> hits = engine_.physics().raycastAll(camera->screenPointToRay(point));
    if (hits.empty()) {
        return;
    }
    SceneObject& object = hits.front().collider->sceneObject();
    pressedObject_ = Ref<SceneObject>(&object);
    notify(object, true);
}

void PointerDispatcher::dragTookThePress() {
    // pressedWidget_ stays set, so the release still reaches the widget.
    if (Selectable* widget = pressedWidget_.get()) widget->hidePress();
}

void PointerDispatcher::dispatch() {
    const Pointer& pointer = engine_.input().pointer();
    // Down is handled before up, so a tap that begins and ends within one frame still gets both
    // halves.
    if (pointer.wentDown) {
        const UiHit hit = hitUi(pointer.position);
        if (hit.blocked) {
            // A widget that is not interactable still blocks: nothing is pressed, in the UI or in
            // the world.
            if (hit.selectable && hit.selectable->interactable()) {
                pressedWidget_ = Ref<Selectable>(hit.selectable);
                hit.selectable->setPressed(true);
            }
        } else {
            pressWorld(pointer.position);
        }
    }
    if (pointer.wentUp) {
        if (Selectable* widget = pressedWidget_.get()) {
            pressedWidget_ = nullptr;
            widget->setPressed(false);
            // The hit test runs afresh at release, so a graphic now on top, or a guard that
            // started guarding meanwhile, prevents the click.
            if (!pointer.cancelled && hitUi(pointer.position).selectable == widget) {
                widget->click();
            }
        }
        if (SceneObject* object = pressedObject_.get()) {
            pressedObject_ = nullptr;
            notify(*object, false);
        }
    }
}

}  // namespace engine

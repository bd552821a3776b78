/*
 * Builds a card on the given layer from a title and a body text, and returns its root. The Close
 * button and the layer's back action share one closure, which destroys the root and the card with
 * it. The game is not paused meanwhile.
 */
#include "platform/NoticeOverlay.h"

#include <functional>

#include "engine/Bound.h"
#include "engine/Engine.h"
#include "platform/DeviceLayer.h"
#include "platform/OverlayKit.h"

namespace platform {

engine::SceneObject& NoticeOverlay::show(DeviceLayer& layer, const std::string& title, const std::string& body) {
    engine::SceneObject& root = OverlayKit::screen(layer, kName);
    engine::SceneObject& card = OverlayKit::box(root, "card", {0.f, 0.f}, {420.f, 300.f});
    OverlayKit::fill(card, "frame", {0.f, 0.f}, {420.f, 300.f}, OverlayKit::kCard, engine::ShapeKind::RoundedRect,
                     0.08f);
    OverlayKit::text(card, "title", {0.f, 110.f}, {380.f, 44.f}, 28, title);
    OverlayKit::text(card, "body", {0.f, 10.f}, {380.f, 150.f}, 18, body);
    engine::Button& close = OverlayKit::button(card, "btnClose", {0.f, -110.f}, {180.f, 44.f}, "Close");
    // Bound to the root, so a second press after the card is gone does nothing.
    const std::function<void()> closeView = engine::bound(root, [&root] { root.engine().destroy(root); });
    close.onClick().connect(root, [closeView](engine::Button&) { closeView(); });
    layer.cover(root, {.pausesApp = false, .back = closeView});
    return root;
}

}  // namespace platform

#pragma once
// Keeps the frame's draw list: world sprites (by order, then creation), then
// every canvas's UI in hierarchy order. It remembers which sprite or graphic
// made each item, so a frame in which nothing moved or changed costs nothing,
// and one in which a few things did redoes only their items. When what draws,
// or in which order, has changed, the list is built afresh.
#include <cstddef>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Math.h"

namespace engine {

class Camera;
class Canvas;
class Engine;
class Graphic;
class RectTransform;
class SceneObject;
class Sprite;

class DrawListBuilder {
public:
    explicit DrawListBuilder(Engine& engine) : engine_(engine) {}

    // Brings the list up to date with the scene; `offset` is where the whole
    // picture is shown (the device shaking the screen).
    const DrawList& update(Vec2 offset);
    const DrawList& list() const { return list_; }

    // The list as a fresh build makes it, touching nothing kept: what
    // update() must always agree with.
    DrawList built(Vec2 offset) const;

private:
    static constexpr std::size_t kNoItem = static_cast<std::size_t>(-1);

    // One sprite or one graphic, and where its item is in the list.
    //
    // The pointers are kept from one frame to the next, and that is safe for
    // one reason: whatever could free or move what they point at (an object
    // destroyed, moved under another parent or among its siblings, made
    // persistent; a sprite, camera or graphic switched on, off or destroyed;
    // a canvas or sprite reordered) calls World::drawOrderChanged, and
    // update() then builds the entries afresh before it reads any of them.
    // A new way to change the tree must keep that call.
    struct Entry {
        SceneObject* object = nullptr;
        const Sprite* sprite = nullptr;
        const Graphic* graphic = nullptr;
        const Canvas* canvas = nullptr;
        const RectTransform* rect = nullptr;
        std::size_t item = kNoItem;
    };
    // What the items were made with besides the objects themselves.
    struct Setting {
        const Camera* camera = nullptr;
        Vec3 eye;
        float pixelsPerUnit = 0.f;
        friend bool operator==(const Setting&, const Setting&) = default;
    };

    Setting settingNow() const;
    std::vector<Entry> entriesNow(const Camera* camera) const;
    static bool fill(DrawItem& item, const Entry& entry, const Setting& setting);
    void rebuild(const Setting& setting);
    // False when an item came or went: the list must be built afresh.
    bool refreshStale(const Setting& setting);

    Engine& engine_;
    DrawList list_;
    std::vector<Entry> entries_;
    Setting setting_;
};

}  // namespace engine

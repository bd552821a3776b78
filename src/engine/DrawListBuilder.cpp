/*
 * Turns live sprites and canvas graphics into draw items and keeps them between frames. A frame
 * takes one of three paths: keep the items, refill those of stale objects, or rebuild them all.
 * Each entry remembers the index of its item, which lets a refill write in place. A refill that
 * finds an item appearing or vanishing gives up, and a rebuild follows.
 */
#include "engine/DrawListBuilder.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"
#include "engine/Sprite.h"
#include "engine/World.h"

namespace engine {
const DrawList& DrawListBuilder::update(Vec2 offset) {
    World& world = engine_.world();
    const Setting setting = settingNow();
    list_.offset = offset;
    // Clear colour and offset are set on every call, outside the test below, so a change in them
    // alone redoes no items.
    list_.clear = setting.camera ? setting.camera->backgroundColor() : Color{0.f, 0.f, 0.f, 1.f};
    World::DrawChanges& changes = world.drawChanges();
    // Before entries_ is read: a changed order may have freed what it points at.
    if (changes.order || setting != setting_ || (changes.items && !refreshStale(setting))) {
        // A refresh that returned false may have rewritten some items already; this makes all of
        // them again.
        rebuild(setting);
    }
    changes = {false, false};
    setting_ = setting;
    return list_;
}

DrawList DrawListBuilder::built(Vec2 offset) const {
    const Setting setting = settingNow();
    DrawList out;
    out.offset = offset;
    out.clear = setting.camera ? setting.camera->backgroundColor() : Color{0.f, 0.f, 0.f, 1.f};
    for (const Entry& entry : entriesNow(setting.camera)) {
        DrawItem item;
        if (fill(item, entry, setting)) {
            out.items.push_back(std::move(item));
        }
    }
    return out;
}

DrawListBuilder::Setting DrawListBuilder::settingNow() const {
    Setting setting;
    setting.camera = engine_.world().firstLiveCamera();
    // Without a camera the eye and scale keep their defaults, so successive frames without one
    // compare equal and force no rebuild.
    if (setting.camera) {
        setting.eye = setting.camera->sceneObject().position();
        setting.pixelsPerUnit = setting.camera->pixelsPerUnit();
    }
    return setting;
}

std::vector<DrawListBuilder::Entry> DrawListBuilder::entriesNow(const Camera* camera) const {
    std::vector<Entry> entries;
    if (camera) {
        std::vector<Sprite*> sprites = engine_.world().liveSprites();
        // Stable, so that sprites of equal order keep the order in which the world lists them;
        // otherwise overlapping ones could change places between builds.
        std::stable_sort(sprites.begin(), sprites.end(),
                         [](const Sprite* a, const Sprite* b) { return a->order() < b->order(); });
        for (const Sprite* sprite : sprites) {
            Entry entry;
            entry.object = &sprite->sceneObject();
            entry.sprite = sprite;
            entries.push_back(entry);
        }
    }
    for (const Graphic* graphic : Canvas::graphicsInDrawOrder(engine_)) {
        Entry entry;
        entry.object = &graphic->sceneObject();
        entry.graphic = graphic;
        entry.canvas = entry.object->getComponentInParent<Canvas>();
        entry.rect = entry.object->getComponent<RectTransform>();
        entries.push_back(entry);
    }
    return entries;
}

bool DrawListBuilder::fill(DrawItem& item, const Entry& entry, const Setting& setting) {
    if (entry.sprite) {
        // Sprite entries are gathered only when the setting has a camera, so the pointer is not
        // null here.
        entry.sprite->fillItem(item, *setting.camera);
    } else {
        const std::optional<UiPlacement> placement = RectTransform::placementOf(*entry.object, *entry.canvas, entry.rect);
        if (!placement || !entry.graphic->fillItem(item, *placement)) {
            return false;
        }
    }
    return true;
}

void DrawListBuilder::rebuild(const Setting& setting) {
    entries_ = entriesNow(setting.camera);
    list_.items.clear();
    for (Entry& entry : entries_) {
        DrawItem item;
        if (fill(item, entry, setting)) {
            entry.item = list_.items.size();
            list_.items.push_back(std::move(item));
        } else {
            entry.item = kNoItem;
        }
    }
    for (const Entry& entry : entries_) {
        // Copied rather than cleared: an object whose worldStale_ is still set stays stale and is
        // filled again at the next refresh.
        entry.object->drawStale_ = entry.object->worldStale_;
    }
}

bool DrawListBuilder::refreshStale(const Setting& setting) {
    // This loop leaves the flags alone, because one object can have several entries and clearing
    // at the first would skip the others.
    for (const Entry& entry : entries_) {
        if (!entry.object->drawStale_) {
            continue;
        }
        if (entry.item == kNoItem) {
            DrawItem scratch;
            // If three entries hold items 0, none and 1 and the middle one begins to draw, the
            // last must move to 2, so the stored indexes no longer hold.
            if (fill(scratch, entry, setting)) {
                return false;
            }
        } else if (!fill(list_.items[entry.item], entry, setting)) {
            return false;
        }
    }
    for (const Entry& entry : entries_) {
        entry.object->drawStale_ = entry.object->worldStale_;
    }
    return true;
}

}  // namespace engine

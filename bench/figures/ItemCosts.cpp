/*
 * Presents the last draw list of three scenes, each from a rig of its own, over and over to find
 * where the paint time goes. printItemCosts has secondsToPresent time an empty list, the whole
 * frame, and then the frame's items singly. The empty time is the baseline taken off each item,
 * and describe makes the label printed beside its cost.
 */
#include "bench/figures/ItemCosts.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/figures/SceneRig.h"
#include "common/GameData.h"
#include "scenes/BootScene.h"
#include "scenes/GameScene.h"
#include "scenes/LevelMenuScene.h"
#include "scenes/MainMenuScene.h"

namespace bench {
namespace {

constexpr int kRepeats = 200;

// Each frame painted whole: the clear colour alternates, so nothing is kept
// from the frame before.
double secondsToPresent(sdl::SdlBackend& backend, engine::DrawList list) {
    backend.present(list);  // fills the caches
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRepeats; ++i) {
        // The list is a by-value copy, so the caller's clear colour stays as it was.
        list.clear.g = (i % 2) * 0.01f;
        backend.present(list);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kRepeats;
}

std::string describe(const engine::DrawItem& item) {
    // Indexed by the shape's enum value, so the names have to stay in the enum's order.
    static const char* const kShapes[] = {"Rect", "RoundedRect", "Circle", "Ring", "Bar", "Star", "Padlock", "Check"};
    char box[96];
    std::snprintf(box, sizeof box, " %.0fx%.0f at %.0f,%.0f%s a=%.2f", item.rect.w, item.rect.h, item.rect.x, item.rect.y,
                  item.rotation != 0.f ? " turned" : "", item.color.a);
    switch (item.kind) {
        case engine::DrawItem::Kind::Shape: return std::string(kShapes[static_cast<int>(item.shape)]) + box;
        case engine::DrawItem::Kind::Texture: return "image " + item.texture + box;
        case engine::DrawItem::Kind::Text: return "text \"" + item.text.substr(0, 24) + "\"" + box;
    }
    return box;
}

}  // namespace

void printItemCosts(std::ostream& out) {
    for (const char* scene : {onestroke::MainMenuScene::kName, onestroke::LevelMenuScene::kName, onestroke::GameScene::kName}) {
        SceneRig rig;
        rig.open(onestroke::BootScene::kName);
        if (std::string_view(scene) == onestroke::GameScene::kName) {
            // The rig's constructor resets GameData, so the level is set after it and before the
            // game scene is opened.
            onestroke::GameData::getInstance().cLevel = SceneRig::largestLevel().index;
        }
        // Opening the boot scene already ends in the main menu, so only the others are opened by
        // name.
        if (std::string_view(scene) != onestroke::MainMenuScene::kName) rig.open(scene);
        const engine::DrawList frame = rig.engine().lastDrawList();
        engine::DrawList one;
        one.clear = frame.clear;
        const double empty = secondsToPresent(rig.backend(), one);
        const double whole = secondsToPresent(rig.backend(), frame);
        std::vector<std::pair<double, std::string>> costs;
        for (const engine::DrawItem& item : frame.items) {
            one.items = {item};
            // Timing noise can put a cheap item below the empty frame, which gives a negative
            // cost.
            costs.emplace_back(secondsToPresent(rig.backend(), one) - empty, describe(item));
        }
        std::sort(costs.begin(), costs.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        out << scene << ": " << frame.items.size() << " items, frame " << whole * 1e6 << " us, empty " << empty * 1e6
            << " us\n";
        for (std::size_t i = 0; i < std::min<std::size_t>(costs.size(), 12); ++i) {
            // The cast drops the fraction: 12.9 us prints as 12.
            out << "  " << static_cast<int>(costs[i].first * 1e6) << " us  " << costs[i].second << "\n";
        }
    }
}

}  // namespace bench

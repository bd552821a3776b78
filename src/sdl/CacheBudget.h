#pragma once
// The memory a cache of textures may hold: past its budget, the entries used
// longest ago go first, down to three quarters of it, so trimming is rare.
// A budget is set well above what one screen shows, or the cache would make
// the same textures again every frame.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sdl {

class CacheBudget {
public:
    explicit CacheBudget(std::size_t bytes) : base_(bytes), bytes_(bytes) {}

    // The same screen takes scale^2 times the bytes when the canvas is shown
    // `scale` times larger (a dense phone screen): a budget set for the
    // canvas's own size would make a screen's large shapes again every frame.
    void setScale(float scale) {
        const double area = std::max(1.0, static_cast<double>(scale) * scale);
        bytes_ = static_cast<std::size_t>(static_cast<double>(base_) * area);
    }

    // A look-up: its number, later ones larger.
    std::uint64_t use() { return ++uses_; }
    std::uint64_t uses() const { return uses_; }
    std::size_t held() const { return held_; }
    void add(std::size_t bytes) { held_ += bytes; }
    void remove(std::size_t bytes) { held_ -= std::min(bytes, held_); }

    // Levels and scenes come and go, each with its own sizes and texts: an
    // entry not asked for in the last kForgetAfter look-ups (a few seconds
    // of frames) is let go, so memory follows what is on screen, not how long
    // the game ran. Looked at once every kForgetAfter look-ups.
    static constexpr std::uint64_t kForgetAfter = 8192;

    // `entries` is a map whose values have `bytes` and `lastUse`.
    template <class Map>
    void forgetUnused(Map& entries) {
        if (uses_ - lastSweep_ < kForgetAfter) return;
        lastSweep_ = uses_;
        std::erase_if(entries, [&](const auto& item) {
            if (item.second.lastUse + kForgetAfter >= uses_) return false;
            remove(item.second.bytes);
            return true;
        });
    }

    // `entries` is a map whose values have `bytes` and `lastUse`.
    template <class Map>
    void trim(Map& entries) {
        if (held_ <= bytes_) return;
        std::vector<typename Map::iterator> byAge;
        for (auto it = entries.begin(); it != entries.end(); ++it) byAge.push_back(it);
        std::sort(byAge.begin(), byAge.end(), [](auto a, auto b) { return a->second.lastUse < b->second.lastUse; });
        for (auto it : byAge) {
            if (held_ <= bytes_ / 4 * 3) break;
            remove(it->second.bytes);
            entries.erase(it);
        }
    }

private:
    std::size_t base_;  // at a scale of 1
    std::size_t bytes_;
    std::uint64_t uses_ = 0;
    std::uint64_t lastSweep_ = 0;
    std::size_t held_ = 0;
};

}  // namespace sdl

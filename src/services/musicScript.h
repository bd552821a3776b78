#pragma once
// The app's audio host, on the scene object "music": it owns the sources that
// play music and effects, keeps the one-shot sources few, opens the main menu
// when the app starts, and handles the device's back key in every scene:
// it closes the game's own window on top first (what the phone shows over
// the app takes the key before the app sees it).
#include <optional>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace onestroke {

class musicScript final : public engine::Component {
public:
    static constexpr double kRecyclePeriod = 0.1;
    static constexpr std::size_t kMaxOneShots = 30;
    static constexpr int kRecycleBatch = 15;
    // Sums of frame steps land a hair off the grid of checks.
    static constexpr double kGridSlack = 1e-6;

    static inline bool loaded = false;
    // One-shot sources, oldest first.
    std::vector<engine::Ref<engine::AudioSource>> asgroups;

    engine::AudioSource* PlayAudioClip(const std::optional<engine::AudioClip>& clip, bool isloop);
    engine::Routine recycle();

    void describe(nlohmann::json& out) const override;

protected:
    void start() override;
    void update() override;

private:
    void onBackKey();
    bool closeTopWindow();
};

}  // namespace onestroke

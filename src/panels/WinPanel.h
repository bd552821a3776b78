#pragma once
// The level-complete panel: it drops in with the stars of the win and
// offers a replay or the next level. Either button lifts it out again, and
// once it is out of view the game scene reloads with the level the game
// state now holds.
#include "panels/SlidePanel.h"

namespace onestroke {

class WinPanel final : public SlidePanel {
public:
    static constexpr const char* kGameScene = "Game";

    // Slides in showing the picture of `nStarGet` stars, or out when it is
    // in view (the count is not used then).
    void showHidePanel(int nStarGet);
    void OnContinueEventHandler();
    void OnRetryEventHandler();
    void OnHideCompleted() override;

protected:
    void start() override;

private:
    void showStars(int nStarGet);
};

}  // namespace onestroke

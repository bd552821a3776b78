#pragma once
// Opens one level straight after the boot scene has handed over to the main
// menu (the program's --play), so a level can be looked at without walking
// the menus. The main menu still starts first: it loads the saved progress.
#include "engine/Component.h"

namespace onestroke {

class LevelOpener final : public engine::Component {
public:
    explicit LevelOpener(int levelIndex = 0) : levelIndex_(levelIndex) {}

    // Puts an opener beside the scenes; it goes away once the level is open.
    static void schedule(engine::Engine& engine, int levelIndex);

    void describe(nlohmann::json& out) const override;

protected:
    void update() override;

private:
    int levelIndex_;
};

}  // namespace onestroke

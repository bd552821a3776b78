// A level file of any bytes, through the whole game scene: the board of its
// first line is built (or refused with a log line), and then the stroke its
// answer names is drawn with the pointer. Nothing may crash, and a board that
// was built keeps its promises to the hint panel and the win.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzCheck.h"
#include "common/GameData.h"
#include "engine/Log.h"
#include "puzzle/MainScript.h"
#include "support/GameHarness.h"

namespace {

namespace fs = std::filesystem;

// A copy of the committed assets, made once; each input replaces its level file.
const fs::path& assets() {
    static const fs::path dir = [] {
        engine::Log::setStderr(false);
        std::string pattern = (fs::temp_directory_path() / "level-fuzz-XXXXXX").string();
        FUZZ_CHECK(::mkdtemp(pattern.data()) != nullptr);
        fs::copy(ONESTROKE_SOURCE_ASSETS, pattern, fs::copy_options::recursive);
        std::atexit([] { fs::remove_all(assets()); });
        return fs::path(pattern);
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::ofstream(assets() / "datas" / "datas.txt", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    onestroke::testing::GameHarness game("Android", {}, assets());
    onestroke::GameData& state = onestroke::GameData::getInstance();
    state.cLevel = 0;
    game.open("Game");
    game.frames(2);
    onestroke::MainScript* main = onestroke::MainScript::current();
    FUZZ_CHECK(main != nullptr);
    const auto answer = main->lvAnswerData;
    if (answer.empty()) return 0;
    // A board that can be played is won by exactly its answer's moves.
    FUZZ_CHECK(state.nLink == static_cast<int>(answer.size()) - 1);

    // The answer as a finger draws it, over whatever nodes exist.
    bool down = false;
    for (const std::string& number : answer) {
        const engine::SceneObject* node = game.find("node_" + number);
        const auto point = node ? game.engine().screenPointOf(*node) : std::nullopt;
        if (!point) continue;
        if (!down) {
            game.touchDown(*point);
            down = true;
        } else {
            game.touchMove(*point);
        }
    }
    if (down) game.touchUp({0.f, 0.f});
    game.frames(2);
    // Moves stop counting once the level is won.
    FUZZ_CHECK(state.nLink >= 0);
    return 0;
}

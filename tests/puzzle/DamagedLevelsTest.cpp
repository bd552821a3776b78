// Shipped level lines damaged at random, a few hundred ways: each either
// builds a board or leaves it empty with an error, and nothing breaks.
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "PuzzleGame.h"
#include "common/GameData.h"
#include "engine/Log.h"

namespace onestroke {
namespace {

std::vector<std::string> shippedLines() {
    std::ifstream in(std::string(ONESTROKE_SOURCE_ASSETS) + "/datas/datas.txt", std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// One small change of the kinds a hand-edited file shows: a character lost,
// doubled or replaced, or a piece of another line pasted in.
std::string damage(std::string line, const std::string& other, std::mt19937& random) {
    static const std::string kChars = "[],\"0123456789-.e x";
    auto at = [&](std::size_t size) { return std::uniform_int_distribution<std::size_t>(0, size ? size - 1 : 0)(random); };
    switch (random() % 4) {
        case 0: if (!line.empty()) line.erase(at(line.size()), 1); break;
        case 1: if (!line.empty()) { const std::size_t i = at(line.size()); line.insert(i, 1, line[i]); } break;
        case 2: if (!line.empty()) line[at(line.size())] = kChars[at(kChars.size())]; break;
        default: line.insert(at(line.size()), other.substr(at(other.size()), 12)); break;
    }
    return line;
}

TEST(DamagedLevels, EachBuildsABoardOrNoneWithAnError) {
    const std::vector<std::string> shipped = shippedLines();
    ASSERT_EQ(shipped.size(), 260u);
    std::mt19937 random(20261224);
    std::vector<std::string> lines;
    for (int i = 0; i < 400; ++i) {
        const std::string& line = shipped[random() % shipped.size()];
        lines.push_back(damage(line, shipped[random() % shipped.size()], random));
    }
    testing::PuzzleGame puzzle(lines);
    int empty = 0;
    for (int level = 0; level < static_cast<int>(lines.size()); ++level) {
        engine::Log::Capture log;
        puzzle.openLevel(level);
        MainScript& main = puzzle.controller();
        bool failed = false;
        for (const std::string& l : log.lines()) failed = failed || l.starts_with("[error] ");
        EXPECT_EQ(main.nodes.size(), main.container->childCount()) << lines[level];
        if (failed) {
            ++empty;
            EXPECT_TRUE(main.nodes.empty()) << lines[level];
            EXPECT_EQ(GameData::getInstance().nLink, -1) << lines[level];
        }
        // Whatever was built can be pressed and dragged over.
        if (!main.lvAnswerData.empty() && puzzle.object("node_" + main.lvAnswerData.front())) {
            puzzle.press(main.lvAnswerData.front());
            puzzle.game().touchMove({240.f, 300.f});
            puzzle.game().touchUp({240.f, 300.f});
        }
    }
    // The damage is real: many lines break, many still build.
    EXPECT_GT(empty, 40);
    EXPECT_LT(empty, 360);
}

}  // namespace
}  // namespace onestroke

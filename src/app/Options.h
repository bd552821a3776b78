#pragma once
// The command line of `onestroke`.
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace app {

struct Options {
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> assetsDir;
    std::vector<std::string> settings;  // "key=value", in command-line order
    std::optional<int> windowWidth;
    std::optional<int> windowHeight;
    bool fullscreen = false;
    bool mute = false;
    std::optional<std::filesystem::path> logFile;
    std::optional<double> fixedDt;
    std::optional<std::filesystem::path> script;
    std::optional<int> playLevel;  // the level number as the player sees it, from 1
    std::optional<int> autoplayLevels;  // levels to win through the menus, then exit
    std::optional<unsigned> seed;       // with autoplay: mixes detours in, chosen from this seed
    bool help = false;
    bool version = false;

    // The options, or a message saying what is wrong with the command line;
    // `levels` is how many levels the game has (--play takes 1 to it).
    static std::variant<Options, std::string> parse(const std::vector<std::string>& args, int levels);
    static std::string helpText();
};

}  // namespace app

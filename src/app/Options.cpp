/*
 * Turns the command-line words into an Options value, or into one message about the first problem
 * found. parse splits off a value written after '=', looks the name up among the flags and then
 * among the options with values, and lets the matching handler check the text and store it. A
 * handler returns nullopt on success; a message from it ends the parse at once. Rules between
 * options are checked after the loop, so the order of the arguments does not matter to them.
 */
#include "app/Options.h"

#include <functional>
#include <map>

#include "platform/LocalDevice.h"
#include "rules/NumberReader.h"

namespace app {
namespace {

// Leaves out as it was when the text does not read as a T, so callers test the result before they
// use the number.
template <typename T>
bool parseNumber(const std::string& text, T& out) {
    const auto value = rules::readNumber<T>(text);
    if (value) out = *value;
    return value.has_value();
}

// `levels`: how many levels the game has, for --play.
using Handler = std::function<std::optional<std::string>(Options&, const std::string&, int levels)>;

// Cuts at the first 'x', so "480x800" gives "480" and "800". The fields are written only after
// both halves pass, so width and height are set together.
std::optional<std::string> parseWindow(Options& o, const std::string& v, int) {
    const auto x = v.find('x');
    int w = 0, h = 0;
    // The test for a missing 'x' has to come first: npos + 1 wraps to 0, and the height would be
    // read from the whole text.
    if (x == std::string::npos || !parseNumber(v.substr(0, x), w) || !parseNumber(v.substr(x + 1), h) || w <= 0 ||
        h <= 0 || w > 16384 || h > 16384) {
        return "--window wants WIDTHxHEIGHT in pixels, e.g. 480x800, not \"" + v + "\"";
    }
    o.windowWidth = w;
    o.windowHeight = h;
    return std::nullopt;
}

std::optional<std::string> parseFixedDt(Options& o, const std::string& v, int) {
    double dt = 0;
    // Written as !(dt > 0.0) so that a NaN, which fails every ordered comparison, is refused too;
    // dt <= 0.0 would let it pass.
    if (!parseNumber(v, dt) || !(dt > 0.0) || dt > 1.0) {
        return "--fixed-dt wants seconds per frame above 0 and at most 1, e.g. 0.0166667, not \"" + v + "\"";
    }
    o.fixedDt = dt;
    return std::nullopt;
}

// With 50 levels, 50 passes and 51 is refused. The number is stored counted from 1, while
// GameSetup::openLevel counts from 0.
std::optional<std::string> parsePlay(Options& o, const std::string& v, int levels) {
    int n = 0;
    if (!parseNumber(v, n) || n < 1 || n > levels) {
        return "--play wants a level number from 1 to " + std::to_string(levels) + ", not \"" +
               v + "\"";
    }
    o.playLevel = n;
    return std::nullopt;
}

// Enough for a soak of many rounds through every level.
constexpr int kMaxAutoplayLevels = 1'000'000;

std::optional<std::string> parseAutoplay(Options& o, const std::string& v, int) {
    int n = 0;
    if (!parseNumber(v, n) || n < 1 || n > kMaxAutoplayLevels) {
        return "--autoplay wants a number of levels from 1 to " + std::to_string(kMaxAutoplayLevels) + ", not \"" + v +
               "\"";
    }
    o.autoplayLevels = n;
    return std::nullopt;
}

// The unsigned type leaves the range to readNumber, so no bounds are tested here. A seed of 0 is
// valid and differs from no seed.
std::optional<std::string> parseSeed(Options& o, const std::string& v, int) {
    unsigned seed = 0;
    if (!parseNumber(v, seed)) return "--seed wants a whole number from 0 to 4294967295, not \"" + v + "\"";
    o.seed = seed;
    return std::nullopt;
}

std::optional<std::string> parseServices(Options& o, const std::string& v, int) {
    if (auto problem = platform::LocalDevice::servicesUrlProblem(v)) {
        return "--services wants the leaderboard server's address, e.g. http://127.0.0.1:8081, not " +
               platform::LocalDevice::shownServicesUrl(v) + " (" + *problem + ")";
    }
    // Kept as one more setting override, in the same list and order as the --set values.
    o.settings.push_back("servicesUrl=" + v);
    return std::nullopt;
}

// The handlers that call this store the value first, but an empty one never reaches the caller,
// because parse drops its Options on an error.
std::optional<std::string> notEmpty(const char* option, const std::string& v) {
    if (v.empty()) return std::string(option) + " wants a value";
    return std::nullopt;
}

const std::map<std::string, Handler, std::less<>>& valueOptions() {
    static const std::map<std::string, Handler, std::less<>> options{
        {"--data-dir", [](Options& o, const std::string& v, int) { o.dataDir = v; return notEmpty("--data-dir", v); }},
        {"--assets", [](Options& o, const std::string& v, int) { o.assetsDir = v; return notEmpty("--assets", v); }},
        {"--set", [](Options& o, const std::string& v, int) { o.settings.push_back(v); return notEmpty("--set", v); }},
        {"--window", parseWindow},
        {"--log", [](Options& o, const std::string& v, int) { o.logFile = v; return notEmpty("--log", v); }},
        {"--fixed-dt", parseFixedDt},
        {"--script", [](Options& o, const std::string& v, int) { o.script = v; return notEmpty("--script", v); }},
        {"--play", parsePlay},
        {"--autoplay", parseAutoplay},
        {"--seed", parseSeed},
        {"--services", parseServices},
    };
    return options;
}

// Each name maps to the bool member it switches on, so parse needs no code per flag, and two names
// can share a member.
const std::map<std::string, bool Options::*, std::less<>>& flagOptions() {
    static const std::map<std::string, bool Options::*, std::less<>> flags{
        {"--fullscreen", &Options::fullscreen},
        {"--mute", &Options::mute},
        {"--help", &Options::help},
        {"-h", &Options::help},
        {"--version", &Options::version},
    };
    return flags;
}

}  // namespace

std::variant<Options, std::string> Options::parse(const std::vector<std::string>& args, int levels) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        // Only the first '=' splits, so "--set=a=b" gives the name "--set" and the value "a=b".
        // The value is copied before resize cuts it off. A name without two dashes, such as
        // "-h=1", stays whole and is then unknown.
        if (const auto eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name.resize(eq);
        }
        if (const auto flag = flagOptions().find(name); flag != flagOptions().end()) {
            // "--mute=" is refused as well: the optional is set even when the text after '=' is
            // empty.
            if (inlineValue) return name + " takes no value (see --help)";
            options.*(flag->second) = true;
            continue;
        }
        const auto option = valueOptions().find(name);
        if (option == valueOptions().end()) return "unknown option \"" + args[i] + "\" (see --help)";
        if (!inlineValue && i + 1 >= args.size()) return name + " wants a value (see --help)";
        // The next argument is taken whatever it looks like, so "--log --mute" names a log file
        // "--mute". The check above keeps the index in range.
        const std::string value = inlineValue ? *inlineValue : args[++i];
        if (auto error = option->second(options, value, levels)) return *error;
    }
    // These tests ask whether an option was given, not what it holds, so "--seed 0" without
    // --autoplay is refused too.
    if (options.autoplayLevels && options.script) return "--autoplay and --script both drive the game; give one";
    if (options.autoplayLevels && options.playLevel) return "--autoplay goes through the menus; it takes no --play";
    if (options.seed && !options.autoplayLevels) return "--seed only applies to --autoplay";
    return options;
}

// Nothing ties this text to the option tables or the limits in the handlers, so a change there
// needs one here as well.
std::string Options::helpText() {
    return R"(Usage: onestroke [options]

A one-stroke puzzle: draw through every link of the board exactly once.

Options:
  --data-dir DIR     where preferences and the leaderboard are kept
                     (default: $XDG_DATA_HOME/onestroke, else ~/.local/share/onestroke);
                     one copy of the game at a time: a second start on the
                     same folder says so, changes nothing and exits with 3
  --assets DIR       the game's assets (default: the assets folder next to the program)
  --set KEY=VALUE    override one value of assets/settings.json for this run;
                     the value must have the type the key has there (repeatable)
  --window WxH       window size, e.g. 480x800 (default: fits the screen;
                     with --script: 480x800, one window pixel per canvas pixel)
  --fullscreen       start fullscreen (F11 toggles it at any time)
  --mute             play without sound
  --log FILE         also write the log to FILE
  --fixed-dt S       advance every frame by exactly S seconds (scripts: 1/60)
  --script FILE      play the input lines of FILE, then exit:
                       0 the script ran to its end, 1 an expectation failed,
                       2 a line could not be read
  --play N           after the boot scene, open level N (from 1) straight away
  --autoplay N       from the main menu, play N levels through the menus as a
                     player would (start, level select, continue), log one line
                     per level with the seconds used and the stars, then exit:
                     0 when all N were won, 1 otherwise
  --seed S           with --autoplay: mix retries, hints, rewarded videos,
                     back-key round trips and scene changes in at random from S
  --services URL     play on the shared leaderboard server at URL (for
                     example http://127.0.0.1:8081): the player signs in
                     with the rank button, each won level's result is sent
                     (kept and sent later while the server cannot be
                     reached), and the leaderboard shows the server's board;
                     without it the leaderboard is a local demo
  --help             show this text
  --version          show the version

Mouse or finger: press and drag from node to node. Escape: back.
Without a display, run with SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy.
)";
}

}  // namespace app

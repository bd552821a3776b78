// The game in a real window: an X server of its own (Xvfb), SDL's X11 driver,
// and the real mouse moved and pressed through the X server (xdotool), from
// the main menu to a won level 1. What the window shows is taken from the X
// server (xwd) and compared with what the same steps show under the dummy
// drivers; the win is read from the log and the stored preferences.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Program.h"

namespace {

namespace fs = std::filesystem;
using e2e::Rgb;

// A picture taken by xwd: a header of big-endian 32-bit fields, the window
// name, a colour map, then the rows.
class XwdImage {
public:
    static std::optional<XwdImage> read(const fs::path& file) {
        const std::string bytes = e2e::readAll(file);
        if (bytes.size() < 100) return std::nullopt;
        auto field = [&](int index) {
            const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + 4 * index;
            return static_cast<std::uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
        };
        XwdImage image;
        const std::uint32_t headerSize = field(0), format = field(2), byteOrder = field(7);
        image.width_ = static_cast<int>(field(4));
        image.height_ = static_cast<int>(field(5));
        image.bitsPerPixel_ = field(11);
        image.bytesPerLine_ = field(12);
        image.masks_ = {field(14), field(15), field(16)};
        const std::uint32_t colours = field(19);
        image.littleEndian_ = byteOrder == 0;
        const std::size_t start = headerSize + 12u * colours;
        // Only the form a TrueColor X server of 24 or 32 bits gives.
        if (format != 2 || (image.bitsPerPixel_ != 32 && image.bitsPerPixel_ != 24) ||
            bytes.size() < start + static_cast<std::size_t>(image.bytesPerLine_) * image.height_) {
            return std::nullopt;
        }
        image.pixels_ = bytes.substr(start);
        return image;
    }

    int width() const { return width_; }
    int height() const { return height_; }

    Rgb rgb(double x, double y) const {
        const std::size_t bytes = bitsPerPixel_ / 8;
        const auto* p = reinterpret_cast<const unsigned char*>(pixels_.data()) +
                        static_cast<std::size_t>(y) * bytesPerLine_ + static_cast<std::size_t>(x) * bytes;
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < bytes; ++i) {
            const std::uint32_t byte = p[littleEndian_ ? i : bytes - 1 - i];
            value |= byte << (8 * i);
        }
        auto channel = [&](std::uint32_t mask) {
            int shift = 0;
            while (mask && !(mask & 1u)) {
                mask >>= 1;
                ++shift;
            }
            return static_cast<int>((value >> shift) & mask);
        };
        return {channel(masks_[0]), channel(masks_[1]), channel(masks_[2])};
    }

private:
    int width_ = 0, height_ = 0;
    std::uint32_t bitsPerPixel_ = 0, bytesPerLine_ = 0;
    std::array<std::uint32_t, 3> masks_{};
    bool littleEndian_ = true;
    std::string pixels_;
};

// A point of the dummy run's picture of a moment, and its colour there.
struct Probe {
    double x, y;
    Rgb expected;
};

// Where a tap lands, and what must show around it before it is made.
struct Target {
    double x = 0, y = 0;
    std::vector<Probe> probes;
};

constexpr int kTolerance = 3;

// Canvas pixels to a window's, where the canvas is scaled and has bars.
struct Fit {
    double scale = 1, x = 0, y = 0;
};

// How the real mouse draws the stroke: node to node with a pause on each, or
// a steady quick hand that moves `step` pixels every `pause` seconds along the
// way, cutting no corner short but stopping on none.
struct Hand {
    double step = 0;  // 0: straight from node to node
    double pause = 0.1;
};

class RealWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool", "xwd"}) {
            if (!e2e::onPath(tool)) GTEST_SKIP() << tool << " is missing; scripts/install-deps installs it";
        }
        // A folder per test: ctest runs them side by side.
        work_ = fs::path(E2E_WORK) / "real_window" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(work_);
        fs::create_directories(work_);
    }

    void TearDown() override {
        for (pid_t pid : {program_, windowManager_, xvfb_}) {
            if (pid > 0) {
                kill(pid, SIGKILL);
                e2e::waitExit(pid);
            }
        }
    }

    // The same steps under the dummy drivers: where everything is, and what
    // each moment looks like.
    void rehearse() {
        const fs::path first = work_ / "rehearsal-1.script";
        std::ofstream(first) << "wait 1.5\nscreenshot menu.png\ndump menu.json\n"
                                "tapobj btnStart\nwait 2\nscreenshot levels.png\ndump levels.json\n"
                                "tapobj confirm\nwait 2\nscreenshot game.png\ndump game.json\n";
        ASSERT_EQ(runDummy(first, "rehearsal-1"), 0) << e2e::readAll(work_ / "rehearsal-1" / "stderr.txt");
        game_ = nlohmann::json::parse(e2e::readAll(work_ / "rehearsal-1" / "game.json"));
        // The answer of level 1, as the hint panel would show it.
        for (const auto& object : game_.at("objects")) {
            const auto& components = object.value("components", nlohmann::json::object());
            if (components.contains("lvAnswerData")) {
                for (const auto& n : components["lvAnswerData"]) answer_.push_back(n.get<std::string>());
            }
        }
        ASSERT_GE(answer_.size(), 2u) << "no answer list in the game scene's dump";
        const auto objects = e2e::objectsByPath(game_);
        for (const std::string& n : answer_) {
            // The node's picture is its child "dot".
            const std::string suffix = "node_" + n + "/dot";
            const auto it = std::find_if(objects.begin(), objects.end(), [&](const auto& o) {
                return o.first.size() >= suffix.size() && o.first.ends_with(suffix);
            });
            ASSERT_NE(it, objects.end()) << suffix;
            stroke_.push_back(e2e::centreOf(it->second));
        }

        const fs::path second = work_ / "rehearsal-2.script";
        std::ofstream script(second);
        script << "wait 1.5\ntapobj btnStart\nwait 2\ntapobj confirm\nwait 2\n";
        for (std::size_t i = 0; i < stroke_.size(); ++i) {
            script << (i == 0 ? "down " : "move ") << stroke_[i].first << ' ' << stroke_[i].second << "\nframes 2\n";
        }
        script << "up " << stroke_.back().first << ' ' << stroke_.back().second << "\nwait 2\nscreenshot won.png\n"
               << "dump won.json\n";
        script.close();
        ASSERT_EQ(runDummy(second, "rehearsal-2"), 0) << e2e::readAll(work_ / "rehearsal-2" / "stderr.txt");
    }

    int runDummy(const fs::path& script, const std::string& dir, const std::vector<std::string>& extra = {}) {
        const fs::path cwd = work_ / dir;
        fs::create_directories(cwd);
        std::vector<std::string> argv{ONESTROKE_PROGRAM, "--assets", ONESTROKE_ASSETS, "--data-dir", (cwd / "data").string(),
                                      "--script", script.string()};
        argv.insert(argv.end(), extra.begin(), extra.end());
        return e2e::runToEnd({.argv = argv,
                              .cwd = cwd,
                              .stderrFile = cwd / "stderr.txt",
                              .env = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}, {"LANG", "en_US.UTF-8"}}});
    }

    // Probes around an object's centre in one of the rehearsal's pictures:
    // the centre itself and points to its sides, clear of its caption. The
    // dump counts canvas pixels; `fit` maps them to the picture's, for a
    // window of another size than the canvas.
    Target targetOf(const std::string& pictureDir, const std::string& picture, const std::string& dumpName,
                    const std::string& objectName, Fit fit = {}) {
        const nlohmann::json dump = nlohmann::json::parse(e2e::readAll(work_ / pictureDir / dumpName));
        const e2e::Png png(work_ / pictureDir / picture);
        Target target;
        for (const auto& [path, object] : e2e::objectsByPath(dump)) {
            if (object.at("name") != objectName || !object.at("active") || object.at("screen").is_null()) continue;
            const auto& s = object.at("screen");
            const double x = fit.x + fit.scale * s[0].get<double>(), y = fit.y + fit.scale * s[1].get<double>(),
                         w = fit.scale * s[2].get<double>(), h = fit.scale * s[3].get<double>();
            target.x = x + w / 2;
            target.y = y + h / 2;
            for (const auto& [px, py] : {std::pair{x + 4, y + h / 2}, {x + w - 4, y + h / 2}, {x + w / 2, y + 4}}) {
                target.probes.push_back({px, py, png.rgb(px, py)});
            }
            return target;
        }
        ADD_FAILURE() << "no active " << objectName << " in " << dumpName;
        return target;
    }

    // An X server of its own; it names its display once it is ready.
    void startXServer() {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        xvfb_ = e2e::start({.argv = {"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0", "800x1000x24",
                                     "-nolisten", "tcp"},
                            .stderrFile = work_ / "xvfb.log"});
        close(ready[1]);
        ASSERT_GT(xvfb_, 0);
        char number[16] = {};
        const ssize_t got = read(ready[0], number, sizeof number - 1);
        close(ready[0]);
        ASSERT_GT(got, 0) << e2e::readAll(work_ / "xvfb.log");
        displayNumber_ = std::string(number, static_cast<std::size_t>(got));
        while (!displayNumber_.empty() && displayNumber_.back() == '\n') displayNumber_.pop_back();
    }

    // The game in a window of its own, once the window shows.
    void startProgram(const fs::path& data, const fs::path& log, const std::vector<std::string>& extra = {}) {
        std::vector<std::string> argv{ONESTROKE_PROGRAM, "--assets", ONESTROKE_ASSETS, "--data-dir", data.string(),
                                      "--window", "480x800", "--mute", "--log", log.string()};
        argv.insert(argv.end(), extra.begin(), extra.end());
        program_ = e2e::start({.argv = argv,
                               .cwd = work_,
                               .stderrFile = work_ / "stderr.txt",
                               .env = {{"DISPLAY", display()}, {"SDL_VIDEODRIVER", "x11"},
                                       {"SDL_AUDIODRIVER", "dummy"}, {"LANG", "en_US.UTF-8"}}});
        ASSERT_GT(program_, 0);
        // --sync waits for the window to be mapped (xdotool gives up after a while).
        window_ = tool({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^onestroke$"});
        window_ = window_.substr(0, window_.find('\n'));
        ASSERT_FALSE(window_.empty()) << e2e::readAll(work_ / "stderr.txt");
    }

    // openbox on the X server. A window mapped while the manager is still
    // starting can be lost to it, so this returns once openbox runs its
    // start-up command.
    void startWindowManager() {
        const fs::path ready = work_ / "openbox.ready";
        windowManager_ = e2e::start({.argv = {"openbox", "--startup", "touch " + ready.string()},
                                     .stdoutFile = work_ / "openbox.out",
                                     .stderrFile = work_ / "openbox.log",
                                     .env = {{"DISPLAY", display()}}});
        ASSERT_GT(windowManager_, 0);
        for (int i = 0; i < 1000 && !fs::exists(ready); ++i) usleep(10'000);
        ASSERT_TRUE(fs::exists(ready)) << e2e::readAll(work_ / "openbox.log");
    }

    // Waits (at most ten seconds) for `line` in the log; whether it came.
    static bool waitForLine(const fs::path& log, const std::string& line) {
        for (int i = 0; i < 1000; ++i) {
            if (e2e::readAll(log).find(line) != std::string::npos) return true;
            usleep(10'000);
        }
        return false;
    }

    std::string display() const { return ":" + displayNumber_; }

    std::string tool(std::vector<std::string> argv) {
        const fs::path out = work_ / "tool.out";
        const int code = e2e::runToEnd({.argv = std::move(argv), .stdoutFile = out, .env = {{"DISPLAY", display()}}});
        std::string text = code == 0 ? e2e::readAll(out) : std::string();
        while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
        return text;
    }

    std::optional<XwdImage> grab(const std::string& name) {
        const fs::path file = work_ / name;
        if (e2e::runToEnd({.argv = {"xwd", "-silent", "-id", window_, "-out", file.string()},
                           .env = {{"DISPLAY", display()}}}) != 0) {
            return std::nullopt;
        }
        return XwdImage::read(file);
    }

    // Waits (at most ten seconds) until the window shows every probe, twice
    // in a row 0.6 s apart: the end of a fade is already close
    // to the picture, yet a tap during a fade is dropped.
    bool waitForPicture(const std::vector<Probe>& probes, const std::string& what) {
        std::string last;
        int matches = 0;
        for (int i = 0; i < 100; ++i) {
            if (const auto image = grab("poll.xwd")) {
                bool all = true;
                last.clear();
                for (const Probe& p : probes) {
                    const Rgb seen = image->rgb(p.x, p.y);
                    if (!seen.near(p.expected, kTolerance)) {
                        all = false;
                        last += " (" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + ") shows " +
                                seen.text() + " for " + p.expected.text();
                    }
                }
                matches = all ? matches + 1 : 0;
                if (matches == 2) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(matches ? 600 : 100));
        }
        ADD_FAILURE() << "the window never showed " << what << ":" << last;
        return false;
    }

    void winLevelOne(Hand hand);

    // Pressed and let go a tenth of a second later, as a finger does.
    void click(double x, double y) {
        tool({"xdotool", "mousemove", "--window", window_, std::to_string(int(x)), std::to_string(int(y)), "mousedown",
              "1", "sleep", "0.1", "mouseup", "1"});
    }

    fs::path work_;
    nlohmann::json game_;
    std::vector<std::string> answer_;
    std::vector<std::pair<double, double>> stroke_;
    pid_t xvfb_ = -1, windowManager_ = -1, program_ = -1;
    std::string displayNumber_, window_;
};

void RealWindowTest::winLevelOne(Hand hand) {
    rehearse();
    if (HasFatalFailure()) return;

    startXServer();
    if (HasFatalFailure()) return;
    const fs::path data = work_ / "data", log = work_ / "run.log";
    startProgram(data, log);
    if (HasFatalFailure()) return;

    const Target start = targetOf("rehearsal-1", "menu.png", "menu.json", "btnStart");
    ASSERT_TRUE(waitForPicture(start.probes, "the main menu"));
    EXPECT_NE(e2e::readAll(log).find("video: driver x11"), std::string::npos) << e2e::readAll(log);
    click(start.x, start.y);
    const Target levels = targetOf("rehearsal-1", "levels.png", "levels.json", "confirm");
    ASSERT_TRUE(waitForPicture(levels.probes, "the level select"));
    click(levels.x, levels.y);

    // The board of level 1, then its stroke drawn with the button held.
    std::vector<Probe> board;
    const e2e::Png gamePicture(work_ / "rehearsal-1" / "game.png");
    for (const auto& [x, y] : stroke_) board.push_back({x, y, gamePicture.rgb(x, y)});
    ASSERT_TRUE(waitForPicture(board, "the board of level 1"));
    std::vector<std::pair<double, double>> way;
    if (hand.step <= 0) {
        way = stroke_;
    } else {
        // Points `step` apart along the stroke's lines, however the nodes fall.
        way.push_back(stroke_.front());
        double carried = 0;
        for (std::size_t i = 1; i < stroke_.size(); ++i) {
            const auto [x0, y0] = stroke_[i - 1];
            const auto [x1, y1] = stroke_[i];
            const double length = std::hypot(x1 - x0, y1 - y0);
            double at = hand.step - carried;
            for (; at <= length; at += hand.step) way.push_back({x0 + (x1 - x0) * at / length, y0 + (y1 - y0) * at / length});
            carried = length - (at - hand.step);
        }
        if (way.back() != stroke_.back()) way.push_back(stroke_.back());
    }
    std::vector<std::string> drag{"xdotool"};
    const std::string pause = std::to_string(hand.pause);
    for (std::size_t i = 0; i < way.size(); ++i) {
        for (const std::string& word : {std::string("mousemove"), std::string("--window"), window_,
                                        std::to_string(int(way[i].first)), std::to_string(int(way[i].second))}) {
            drag.push_back(word);
        }
        if (i == 0) drag.insert(drag.end(), {"mousedown", "1"});
        drag.insert(drag.end(), {"sleep", pause});
    }
    drag.insert(drag.end(), {"mouseup", "1"});
    tool(drag);

    // The win: the panel on screen, the log line, and (after a clean exit)
    // the stored progress.
    const Target panel = targetOf("rehearsal-2", "won.png", "won.json", "btnConti");
    ASSERT_TRUE(waitForPicture(panel.probes, "the win panel")) << e2e::readAll(log);
    const auto shot = grab("window.xwd");
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 480);
    EXPECT_EQ(shot->height(), 800);
    EXPECT_NE(e2e::readAll(log).find("이김"), std::string::npos) << e2e::readAll(log);
    EXPECT_EQ(e2e::readAll(log).find("으하하2"), std::string::npos) << "a link was travelled twice";

    kill(program_, SIGTERM);
    EXPECT_EQ(e2e::waitExit(program_), 0);
    program_ = -1;
    const nlohmann::json prefs = nlohmann::json::parse(e2e::readAll(data / "prefs.json"));
    EXPECT_EQ(prefs.value("levelPassed", 0), 1) << prefs.dump();
    // The clock ran in real time here, so the score is the player's own.
    EXPECT_GT(prefs.value("levelScore_0", 0), 0) << prefs.dump();
    EXPECT_GE(prefs.value("levelStar_0", 0), 1) << prefs.dump();
}

TEST_F(RealWindowTest, TheMouseThroughTheXServerWinsLevelOne) { winLevelOne({}); }

// A quick hand: 37 pixels every 35 ms. Positions come further apart than a
// node's touch area is wide, and a late frame sees several at once; the
// stroke still takes every node the pointer went through.
TEST_F(RealWindowTest, AQuickStrokeThroughTheXServerWinsLevelOne) { winLevelOne({37, 0.035}); }

int linesWith(const fs::path& log, const std::string& what) {
    const std::string text = e2e::readAll(log);
    int count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

int presentsIn(const fs::path& log) { return linesWith(log, "frame presented "); }

// Until the game says it rests until input and has shown nothing since (at
// most a minute).
bool waitForRest(const fs::path& log) {
    for (int i = 0; i < 6000; ++i) {
        const std::string text = e2e::readAll(log);
        const std::size_t rest = text.rfind("resting until input");
        const std::size_t shown = text.rfind("frame presented ");
        if (rest != std::string::npos && (shown == std::string::npos || shown < rest)) return true;
        usleep(10'000);
    }
    return false;
}

// A window that rests shows nothing new for a second, yet never loses its
// picture: covered by another window and uncovered, and resized, it shows
// the main menu as the dummy run shows it at that size.
TEST_F(RealWindowTest, AnIdleWindowPresentsNothingYetKeepsItsPictureCoveredUncoveredAndResized) {
    const fs::path script = work_ / "menu.script";
    std::ofstream(script) << "wait 1.5\nscreenshot menu.png\ndump menu.json\n";
    ASSERT_EQ(runDummy(script, "menu-480"), 0) << e2e::readAll(work_ / "menu-480" / "stderr.txt");
    ASSERT_EQ(runDummy(script, "menu-600", {"--window", "600x900"}), 0) << e2e::readAll(work_ / "menu-600" / "stderr.txt");
    startXServer();
    if (HasFatalFailure()) return;
    const fs::path log = work_ / "run.log";
    startProgram(work_ / "data", log, {"--set", "logPresents=true"});
    if (HasFatalFailure()) return;

    const Target menu = targetOf("menu-480", "menu.png", "menu.json", "btnStart");
    ASSERT_TRUE(waitForPicture(menu.probes, "the main menu"));
    // Once the game says it rests until input, no frame may be shown until
    // some comes: a second of looking finds any that would be.
    const auto restsASecond = [&](const std::string& when) {
        ASSERT_TRUE(waitForRest(log)) << "the game never rested " << when;
        const int before = presentsIn(log);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        EXPECT_EQ(presentsIn(log), before) << "frames were shown " << when;
    };
    restsASecond("while the main menu rested");

    // Another window over the whole of it, then gone: what it covered must
    // come back.
    const pid_t cover = e2e::start({.argv = {"xlogo", "-geometry", "800x1000+0+0"},
                                    .stderrFile = work_ / "xlogo.log",
                                    .env = {{"DISPLAY", display()}}});
    ASSERT_GT(cover, 0);
    ASSERT_FALSE(tool({"xdotool", "search", "--sync", "--onlyvisible", "--class", "xlogo"}).empty());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(cover, SIGTERM);
    e2e::waitExit(cover);
    ASSERT_TRUE(waitForPicture(menu.probes, "the main menu after it was uncovered"));

    // 600 x 900: the canvas at 1.125 times, 30 px bars on the sides.
    tool({"xdotool", "windowsize", window_, "600", "900"});
    const Target larger = targetOf("menu-600", "menu.png", "menu.json", "btnStart", {.scale = 1.125, .x = 30});
    ASSERT_TRUE(waitForPicture(larger.probes, "the main menu at 600 x 900"));
    const auto shot = grab("resized.xwd");
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 600);
    EXPECT_EQ(shot->height(), 900);
    restsASecond("while the resized menu rested");
}

// Unmapped and mapped again in quick succession, the window races the
// window manager, which destroys the frame it had put around it; a request
// of SDL's about that frame then fails with BadWindow (from
// X_TranslateCoords), and Xlib's default handler ended the game there and
// then, without its last save: with openbox, nearly every run of this storm.
TEST_F(RealWindowTest, AWindowManagersRaceEndsNeitherTheGameNorItsSave) {
    if (!e2e::onPath("openbox")) GTEST_SKIP() << "openbox is missing; scripts/install-deps installs it";
    startXServer();
    if (HasFatalFailure()) return;
    startWindowManager();
    if (HasFatalFailure()) return;
    const fs::path data = work_ / "data", log = work_ / "run.log";
    startProgram(data, log);
    if (HasFatalFailure()) return;
    waitForLine(log, "first frame presented");

    // Rounds of a thousand unmaps and maps until the race has come up.
    for (int round = 0; round < 3 && e2e::readAll(log).find("X error") == std::string::npos; ++round) {
        std::vector<std::string> storm{"xdotool"};
        for (int i = 0; i < 1000; ++i) {
            storm.insert(storm.end(), {"windowunmap", window_, "sleep", "0.002", "windowmap", window_, "sleep", "0.002"});
        }
        tool(storm);
        usleep(300'000);
        ASSERT_TRUE(e2e::running(program_)) << "the game ended in round " << round << ":\n"
                                            << e2e::readAll(work_ / "stderr.txt");
    }
    // Whether the race comes up is the window manager's timing, not ours:
    // the rounds make it likely, and X11ErrorsTest checks the handler on an
    // error made at will. What must hold either way is that the game lives.
    const std::string warned = e2e::readAll(log);
    if (warned.find("X error") == std::string::npos) {
        std::printf("the window manager's race did not come up in three rounds; the game still had to live\n");
    } else {
        EXPECT_NE(warned.find("[warn] X error BadWindow"), std::string::npos) << warned;
    }

    // Once the X server itself is gone nothing can be drawn: the game saves,
    // says why and ends.
    kill(xvfb_, SIGKILL);
    e2e::waitExit(xvfb_);
    xvfb_ = -1;
    EXPECT_EQ(e2e::waitExit(program_), 1);
    program_ = -1;
    const std::string ended = e2e::readAll(log);
    EXPECT_NE(ended.find("[error] lost the connection to the X server; saving and closing"), std::string::npos) << ended;
    EXPECT_NE(ended.find("[info] bye"), std::string::npos) << ended;
    EXPECT_TRUE(nlohmann::json::parse(e2e::readAll(data / "prefs.json")).is_object());
}

// The processor time `pid` has used, user and system, in clock ticks.
long cpuTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The name in brackets may hold spaces; the fields after it are counted
    // from the state (field 3): utime is field 14, stime 15.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::vector<std::string> field((std::istream_iterator<std::string>(fields)), std::istream_iterator<std::string>());
    return field.size() > 12 ? std::stol(field[11]) + std::stol(field[12]) : -1;
}

// Minimised or unmapped, the game used to go round its loop without end:
// the wait ended at once on the event it left queued, and the paused frames
// never took it, nor the quit a signal raises. Now it sleeps while away, and
// a SIGTERM ends it at once, saving first.
TEST_F(RealWindowTest, AWindowAwaySleepsAndASigtermEndsItAtOnceSaved) {
    if (!e2e::onPath("openbox")) GTEST_SKIP() << "openbox is missing; scripts/install-deps installs it";
    const fs::path script = work_ / "menu.script";
    std::ofstream(script) << "wait 1.5\nscreenshot menu.png\ndump menu.json\n";
    ASSERT_EQ(runDummy(script, "menu"), 0) << e2e::readAll(work_ / "menu" / "stderr.txt");
    startXServer();
    if (HasFatalFailure()) return;
    startWindowManager();
    if (HasFatalFailure()) return;
    for (const char* away : {"windowminimize", "windowunmap"}) {
        SCOPED_TRACE(away);
        const fs::path data = work_ / away / "data", log = work_ / away / "run.log";
        fs::create_directories(data.parent_path());
        startProgram(data, log);
        if (HasFatalFailure()) return;
        const Target start = targetOf("menu", "menu.png", "menu.json", "btnStart");
        ASSERT_TRUE(waitForPicture(start.probes, "the main menu"));

        // Something to save: the music switched off by the player's click.
        const Target music = targetOf("menu", "menu.png", "menu.json", "ToggleMusic");
        click(music.x, music.y);
        for (int i = 0; i < 1000 && e2e::readAll(data / "prefs.json").find("\"sound\": 1") == std::string::npos; ++i) {
            usleep(10'000);
        }
        ASSERT_NE(e2e::readAll(data / "prefs.json").find("\"sound\": 1"), std::string::npos) << e2e::readAll(log);

        tool({"xdotool", away, window_});
        ASSERT_TRUE(waitForLine(log, "paused: the game is out of sight")) << e2e::readAll(log);
        // Two seconds away: under 2 % of a core, at most 4 ticks of 10 ms.
        const long before = cpuTicks(program_);
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const long used = cpuTicks(program_) - before;
        ASSERT_GE(before, 0);
        EXPECT_LE(used, 4) << "clock ticks used in two seconds away";

        kill(program_, SIGTERM);
        const auto asked = std::chrono::steady_clock::now();
        int status = 0;
        pid_t ended = 0;
        while ((ended = waitpid(program_, &status, WNOHANG)) == 0 &&
               std::chrono::steady_clock::now() - asked < std::chrono::seconds(1)) {
            usleep(5'000);
        }
        ASSERT_EQ(ended, program_) << "still running a second after SIGTERM";
        program_ = -1;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        const std::string ran = e2e::readAll(log);
        EXPECT_NE(ran.find("[info] bye"), std::string::npos) << ran;
        EXPECT_EQ(nlohmann::json::parse(e2e::readAll(data / "prefs.json")).value("sound", 0), 1);
    }
}

}  // namespace

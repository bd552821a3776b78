// The program as a player or a test script starts it: a separate process under
// SDL's dummy drivers, judged by its exit code, its log and the files it writes.
#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Program.h"
#include "support/UnreadablePaths.h"

namespace {

namespace fs = std::filesystem;
using e2e::centreOf;
using e2e::objectsByPath;
using e2e::Png;
using e2e::readAll;

// What one finished run leaves to judge. The exit code is 128 plus the signal number when a signal
// ended the program, and -1 when it could not be started or waited for.
struct ProgramRun {
    int exitCode = -1;
    std::string log;  // stderr
};

// A test writes a script, runs the program to its end with run or runScript, then reads the log,
// dumps and pictures left in that run's folder. Runs in one test share nothing but what their
// arguments point at, so a test names the same data folder twice when it wants two runs to meet.
class ProgramTest : public ::testing::Test {
protected:
    // The settings go into this process's own environment, which e2e::start copies into each
    // child, so run passes none itself.
    void SetUp() override {
        // No display or sound card, and one language, whatever the machine has.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("LANG", "en_US.UTF-8", 1);
        // These outrank LANG in the usual locale lookup, so one left set could change the captions
        // the tests compare, such as "Play".
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) unsetenv(name);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        work = fs::path(E2E_WORK) / info->name();
        // Saved data of an earlier run would change what the program shows. The folder bears the
        // test's name, so tests running side by side do not delete each other's files.
        fs::remove_all(work);
        fs::create_directories(work);
    }

    // Runs the program in `dir` (created fresh under this test's folder).
    ProgramRun run(const std::string& dir, std::vector<std::string> args) {
        const fs::path cwd = work / dir;
        // The child changes into this folder and opens its log there; without the folder the start
        // fails and the exit code is -1.
        fs::create_directories(cwd);
        std::vector<std::string> all{ONESTROKE_PROGRAM};
        all.insert(all.end(), args.begin(), args.end());
        // The child opens this path after its change of folder, so a relative one would be looked
        // up below cwd: E2E_WORK has to be absolute.
        const fs::path logFile = cwd / "stderr.txt";
        ProgramRun result;
        // This blocks until the program has ended, so the log read next is complete.
        result.exitCode = e2e::runToEnd({.argv = all, .cwd = cwd, .stderrFile = logFile});
        result.log = readAll(logFile);
        return result;
    }

    // The data folder lies inside the run's own folder: a new `dir` starts without saved data, and
    // a test can plant files in work/dir/data beforehand. Using a `dir` twice in one test would
    // carry the data over.
    ProgramRun runScript(const std::string& dir, const fs::path& script, std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"--assets", ONESTROKE_ASSETS, "--data-dir", (work / dir / "data").string(),
                                      "--script", script.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return run(dir, args);
    }

    fs::path writeScript(const std::string& name, const std::string& text) {
        const fs::path file = work / name;
        // The unnamed stream is closed at the end of this statement, so the text is on disk before
        // a program is started on it.
        std::ofstream(file) << text;
        return file;
    }

    fs::path work;
};

// The names the script writes to are relative and land in each run's folder, which lets two runs
// of it be compared file by file.
const fs::path kFlowScript = fs::path(E2E_SCRIPTS) / "scene_flow.script";

TEST_F(ProgramTest, TheSceneFlowShowsInTheDumpsAndOnScreen) {
    const ProgramRun r = runScript("a", kFlowScript);
    ASSERT_EQ(r.exitCode, 0) << r.log;
    const fs::path dir = work / "a";
    const nlohmann::json dump = nlohmann::json::parse(readAll(dir / "mainmenu.json"));
    EXPECT_EQ(dump["scene"], "MainMenu");
    EXPECT_EQ(dump["gameData"]["cLevel"], -1);
    EXPECT_EQ(dump["gameData"]["lvStar"].size(), 260u);
    EXPECT_TRUE(dump["prefs"].is_object());
    // Lookups below use at(), which throws for a path that is not in the dump, so a missing object
    // fails the test too.
    const auto objects = objectsByPath(dump);
    EXPECT_EQ(objects.at("Canvas/PanelMain/btnStart/Text")["text"], "Play");
    EXPECT_EQ(objects.at("Canvas/mask")["active"], false);
    EXPECT_TRUE(objects.at("music")["active"]);

    const Png reveal(dir / "mainmenu-reveal.png"), shown(dir / "mainmenu.png");
    // Png does not check its surface when a pixel is read, so a picture that did not load has to
    // stop the test here.
    ASSERT_TRUE(reveal.surface && shown.surface);
    EXPECT_EQ(shown.surface->w, 480);
    EXPECT_EQ(shown.surface->h, 800);
    // Beside the caption, inside the start button; and the background.
    const auto [bx, by] = centreOf(objects.at("Canvas/PanelMain/btnStart"), -110);
    // The offset moves x alone: the point is 110 pixels left of the button's centre, on its middle
    // row.
    EXPECT_EQ(shown.at(bx, by), "69,140,237");
    EXPECT_EQ(shown.at(5, 795), "23,28,51");
    // Under the mask, a tenth of a second into the reveal: still dark.
    const std::string dim = reveal.at(5, 795);
    EXPECT_NE(dim, "23,28,51");
    // The text up to the first comma is the red part: "12,15,27" gives 12, which is below 23.
    // Being different alone would also let a brighter pixel pass.
    EXPECT_LT(std::stoi(dim.substr(0, dim.find(','))), 23);

    const auto game = objectsByPath(nlohmann::json::parse(readAll(dir / "game.json")));
    EXPECT_EQ(game.at("Canvas/btnMain/Text")["text"], "Menu");
    EXPECT_NE(r.log.find("exit: closing the game"), std::string::npos);
}

TEST_F(ProgramTest, PlayOpensTheLevelOnceTheBootSceneHasHandedOver) {
    const fs::path script = writeScript("play.script", "frames 10\nexpect-scene Game\ndump play.json\n");
    const ProgramRun r = runScript("play", script, {"--play", "3"});
    ASSERT_EQ(r.exitCode, 0) << r.log;
    const nlohmann::json dump = nlohmann::json::parse(readAll(work / "play" / "play.json"));
    // The option counts levels from one and the dump from zero, so --play 3 shows as 2; the log
    // line below counts as the option does.
    EXPECT_EQ(dump["gameData"]["cLevel"], 2);
    EXPECT_NE(r.log.find("opening level 3"), std::string::npos) << r.log;
}

// A link drawn buzzes the phone, and on the desktop the buzz shakes the
// picture: each shaken frame is the still picture moved by whole pixels, side
// to side and dying away, the bars around it black all along.
TEST_F(ProgramTest, ALinkShakesThePictureSideToSideInsideStillBars) {
    // Both runs use the same window, as the second draws at places measured in the first. The
    // 480x800 canvas is scaled by 900 / 800 = 1.125 to 540 pixels wide, which leaves bars of (600
    // - 540) / 2 = 30: the picture fills columns 30 to 569.
    const std::vector<std::string> window{"--play", "1", "--window", "600x900"};
    const ProgramRun look = runScript("look", writeScript("look.script", "wait 2\ndump board.json\n"), window);
    ASSERT_EQ(look.exitCode, 0) << look.log;
    const auto board = objectsByPath(nlohmann::json::parse(readAll(work / "look" / "board.json")));
    const auto [x1, y1] = centreOf(board.at("container/node_1/dot"));
    const auto [x2, y2] = centreOf(board.at("container/node_2/dot"));
    // Pointer lines take the same canvas pixels the dump gives, so the window's scale is not
    // applied; positions are rounded to whole numbers, 239.6 to 240.
    const auto at = [](double x, double y) { return std::to_string(std::lround(x)) + " " + std::to_string(std::lround(y)); };
    constexpr int kShots = 4;
    // Press on the first node, pass the middle, reach the second, with a frame after each step so
    // that the game handles them one by one. The shots follow straight after the last move, since
    // the shake is strongest at its start.
    std::string script = "wait 2\ndown " + at(x1, y1) + "\nframes 1\nmove " + at((x1 + x2) / 2, (y1 + y2) / 2) +
                         "\nframes 1\nmove " + at(x2, y2) + "\nframes 1\n";
    for (int i = 0; i < kShots; ++i) script += "screenshot shake" + std::to_string(i) + ".png\nframes 1\n";
    // The reference comes from the same run, a second later, so it shows the same drawn link and
    // differs from the shots by the movement alone.
    script += "wait 1\nscreenshot still.png\n";
    const ProgramRun r = runScript("shake", writeScript("shake.script", script), window);
    ASSERT_EQ(r.exitCode, 0) << r.log;

    const Png still(work / "shake" / "still.png");
    ASSERT_TRUE(still.surface);
    ASSERT_EQ(still.surface->w, 600);
    // Where the shot is the still picture moved, under the board, where
    // nothing but the shake changes: the caption and the buttons.
    const auto shiftOf = [&](const Png& shot) -> std::optional<std::pair<int, int>> {
        // The sampled columns 40 to 559, moved by up to 10, read the still picture from 30 to 569,
        // exactly its width without the bars; rows 640 to 799 read 634 to 805. A wider search
        // needs a smaller sample. The first match wins, so the area must hold some detail: a plain
        // one would match at -10, -6.
        for (int dy = -6; dy <= 6; ++dy) {
            for (int dx = -10; dx <= 10; ++dx) {
                bool same = true;
                for (int y = 640; y < 800 && same; ++y) {
                    // A positive dx means the picture went right: with dx 3, the shot's column 100
                    // must equal the still one's column 97. The first differing pixel ends both
                    // loops, which keeps wrong candidates cheap.
                    for (int x = 40; x < 560 && same; ++x) same = shot.at(x, y) == still.at(x - dx, y - dy);
                }
                if (same) return std::pair{dx, dy};
            }
        }
        // No shift in range fits: the shot was moved further, by part of a pixel, or changed in
        // some other way.
        return std::nullopt;
    };
    std::vector<int> sideways;
    for (int i = 0; i < kShots; ++i) {
        SCOPED_TRACE("shot " + std::to_string(i));
        const Png shot(work / "shake" / ("shake" + std::to_string(i) + ".png"));
        ASSERT_TRUE(shot.surface);
        const auto shift = shiftOf(shot);
        ASSERT_TRUE(shift) << "the still picture, moved";
        sideways.push_back(shift->first);
        for (int y = 0; y < 900; y += 7) {
            // The outermost and innermost column of each bar: a moved picture that spilled over
            // its edge would show at 29 or 570.
            for (const int x : {0, 29, 570, 599}) EXPECT_EQ(shot.at(x, y), "0,0,0") << x << "," << y;
        }
        // The strip the picture leaves shows the background colour.
        if (shift->first != 0) {
            // Moved right by 3, the picture uncovers columns 30 to 32; moved left, it uncovers
            // those ending at 569.
            EXPECT_EQ(shot.at(shift->first > 0 ? 30 : 569, 400), "23,28,51");
        }
    }
    // Without this a run that never shook would pass, as shifts of 0, 0, 0, 0 satisfy the loop
    // below.
    EXPECT_GE(std::abs(sideways[0]), 2);
    for (int i = 1; i < kShots; ++i) {
        EXPECT_LE(std::abs(sideways[i]), std::abs(sideways[i - 1])) << "dying away";
        if (sideways[i] != 0) {
            // Opposite signs give a negative product: 4, -3, 2, 0 passes, while 4, 3 fails with
            // 12. Once a shift is 0, the check above requires the rest to be 0 as well.
            EXPECT_LT(sideways[i] * sideways[i - 1], 0) << "side to side";
        }
    }
}

// Each run has its own new data folder, so both begin from the same state; a shared one would let
// the first run's saved data reach the second.
TEST_F(ProgramTest, TheSameScriptGivesTheSameFilesTwice) {
    ASSERT_EQ(runScript("first", kFlowScript).exitCode, 0);
    ASSERT_EQ(runScript("second", kFlowScript).exitCode, 0);
    for (const char* file : {"mainmenu.json", "game.json", "mainmenu-reveal.png", "game.png", "back-reveal.png"}) {
        const std::string a = readAll(work / "first" / file), b = readAll(work / "second" / file);
        // readAll gives an empty string for a missing file, so two missing files would count as
        // equal.
        EXPECT_FALSE(a.empty()) << file;
        // Compared as a plain truth value, so a difference does not print the bytes of a whole
        // PNG.
        EXPECT_TRUE(a == b) << file << " differs between the runs";
    }
}

TEST_F(ProgramTest, ABadScriptLineExitsWithTwoAndNamesTheLine) {
    const ProgramRun r = runScript("bad", writeScript("bad.script", "frames 1\n# fine so far\ntap 10\nframes 1\n"));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.log.find("line 3"), std::string::npos) << r.log;
    EXPECT_EQ(r.log.find("first frame presented"), std::string::npos) << "nothing runs before the check";
}

TEST_F(ProgramTest, AFailedExpectationExitsWithOneAndNamesTheLine) {
    // One frame is too early for the main menu; menus.script below expects it after two. A
    // well-formed script that fails while running gives 1, unlike the 2 of a malformed one.
    const ProgramRun r = runScript("expect", writeScript("expect.script", "frames 1\nexpect-scene MainMenu\n"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.log.find("script line 2: expected the scene \"MainMenu\""), std::string::npos) << r.log;
}

TEST_F(ProgramTest, BadStartsGiveAClearMessageAndANonZeroExit) {
    // In these cases 1 stands for assets that are missing or broken, 2 for a command line or
    // script that cannot be used.
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    };
    // Should a bad start be accepted after all, this script ends the program at once and the test
    // fails on the exit code instead of hanging.
    const std::string script = writeScript("quit.script", "quit\n").string();
    const fs::path brokenAssets = work / "broken-assets";
    fs::create_directories(brokenAssets);
    std::ofstream(brokenAssets / "settings.json") << "{\"platform\": ";
    const std::vector<Case> cases{
        {"missing assets", {"--assets", (work / "nowhere").string(), "--script", script}, 1, "no assets folder at"},
        {"unknown setting", {"--assets", ONESTROKE_ASSETS, "--set", "nosuch=1", "--script", script}, 2,
         "no setting \"nosuch\""},
        {"wrong type", {"--assets", ONESTROKE_ASSETS, "--set", "platform", "--script", script}, 2, "key=value"},
        {"unknown option", {"--frobnicate"}, 2, "unknown option \"--frobnicate\""},
        {"broken settings", {"--assets", brokenAssets.string(), "--script", script}, 1,
         "settings.json: not a JSON object of settings"},
        {"missing script", {"--assets", ONESTROKE_ASSETS, "--script", (work / "none.script").string()}, 2,
         "cannot read the script"},
        // It once read as an empty script and ended with 0, "script done".
        {"script is a folder", {"--assets", ONESTROKE_ASSETS, "--script", work.string()}, 2,
         "cannot read the script " + work.string() + " (is a folder)"},
    };
    for (const Case& c : cases) {
        auto args = c.args;
        args.insert(args.end(), {"--data-dir", (work / "data").string()});
        // run is used because the cases bring their own --assets and --script, which runScript
        // would add itself. The case's name is also its folder.
        const ProgramRun r = run(c.name, args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name << "\n" << r.log;
        EXPECT_NE(r.log.find(c.message), std::string::npos) << c.name << "\n" << r.log;
    }
}

// Each once ended every start in std::terminate.
TEST_F(ProgramTest, ADataFileThatCannotBeReadDoesNotStopTheGameAndIsLeftAlone) {
    // The waits let the fades finish, since a tap during one is dropped. Reaching the level menu
    // shows that the game goes on working and not just that it starts.
    const fs::path script =
        writeScript("menus.script", "frames 2\nexpect-scene MainMenu\nwait 1.1\ntapobj btnStart\nwait 1.1\nexpect-scene LevelMenu\n");
    for (const char* file : {"prefs.json", "leaderboard.json"}) {
        for (const test::UnreadablePath& c : test::unreadablePaths()) {
            const std::string name = std::string(file) + " " + c.name;
            // This is where runScript points --data-dir for the same name, so the program meets
            // the planted file as its own.
            const fs::path at = work / name / "data" / file;
            fs::create_directories(at.parent_path());
            c.make(at);
            // Taken after the file is made and before the program starts; the same look afterwards
            // tells whether the program replaced or altered it.
            const std::string before = test::shapeAt(at);
            const ProgramRun r = runScript(name, script);
            EXPECT_EQ(r.exitCode, 0) << name << "\n" << r.log;
            EXPECT_NE(r.log.find(at.string() + " cannot be read (" + c.reason + ")"), std::string::npos)
                << name << "\n" << r.log;
            EXPECT_EQ(test::shapeAt(at), before) << name;
        }
    }
}

// Both once ended with 0 and, on the full disk, a cut PNG: the picture's
// file was closed without a look at whether its last bytes got out.
TEST_F(ProgramTest, AScreenshotThatCannotBeWrittenFailsTheScriptAndLeavesNoCutPicture) {
    struct Case {
        const char* name;
        std::string file;
        std::string limit;  // a shell's `ulimit -f` in blocks, "" for none
    };
    // Writes to /dev/full fail with "no space left" on Linux, which covers a device; the second
    // case runs out part-way through an ordinary file.
    const std::vector<Case> cases{
        {"device full", "/dev/full", ""},
        {"disk full", (work / "full" / "shot.png").string(), "32"},
    };
    for (const Case& c : cases) {
        const fs::path cwd = work / c.name;
        fs::create_directories(cwd);
        const fs::path script = writeScript(std::string(c.name) + ".script", "frames 2\nwait 1.1\nscreenshot " + c.file + "\n");
        // A file size limit is a full disk to the writer; the signal it raises
        // is ignored, so the write fails instead of ending the program.
        const std::string limit = c.limit.empty() ? "" : "trap '' XFSZ; ulimit -f " + c.limit + "; ";
        // With sh -c, the argument after the command text becomes $0 and the rest "$@", so paths
        // need no quoting of their own. The limit and the ignored signal survive exec, and the
        // exit code is the program's. The limit holds for each file it writes, the log too, so it
        // must be below the picture's size yet leave room for the others.
        const int exitCode = e2e::runToEnd({.argv = {"sh", "-c",
                                                     limit + "exec \"$0\" \"$@\"", ONESTROKE_PROGRAM, "--assets",
                                                     ONESTROKE_ASSETS, "--data-dir", (cwd / "data").string(),
                                                     "--script", script.string()},
                                            .cwd = cwd,
                                            .stderrFile = cwd / "stderr.txt"});
        const std::string log = readAll(cwd / "stderr.txt");
        EXPECT_EQ(exitCode, 1) << c.name << "\n" << log;
        EXPECT_NE(log.find("script line 3: cannot write the screenshot"), std::string::npos) << c.name << "\n" << log;
        EXPECT_EQ(log.find("script done"), std::string::npos) << c.name;
        if (c.file != "/dev/full") {
            EXPECT_FALSE(fs::exists(c.file)) << c.name;
            // The picture has a folder apart from the run's, so anything found in it comes from
            // the screenshot. is_empty throws if the folder does not exist, and nothing in this
            // test creates it.
            EXPECT_TRUE(fs::is_empty(fs::path(c.file).parent_path())) << c.name << ": no temporary file left";
        }
    }
}

TEST_F(ProgramTest, TheLogAlsoGoesToTheLogFileAndTheDataFolderIsCreated) {
    const fs::path data = work / "fresh" / "deep" / "data";
    // The relative log name is resolved against the run's folder, while the data folder is given
    // in full and lacks several levels.
    const ProgramRun r = run("log", {"--assets", ONESTROKE_ASSETS, "--data-dir", data.string(), "--log", "run.log",
                              "--script", writeScript("one.script", "frames 1\n").string()});
    ASSERT_EQ(r.exitCode, 0) << r.log;
    EXPECT_TRUE(fs::is_directory(data));
    EXPECT_NE(readAll(work / "log" / "run.log").find("[info] first frame presented"), std::string::npos);
}

TEST_F(ProgramTest, SigtermEndsAPlayersRunCleanly) {
    const fs::path cwd = work / "sigterm";
    fs::create_directories(cwd);
    // Without --script the program runs until it is told to stop. It also keeps the test's own
    // working folder here, so the log is named by its full path.
    std::vector<std::string> all{ONESTROKE_PROGRAM, "--assets", ONESTROKE_ASSETS, "--data-dir",
                                 (cwd / "data").string(), "--log", (cwd / "run.log").string()};
    std::vector<char*> argv;
    // These pointers lead into the strings of `all`, which must stay unchanged until the process
    // is started.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
    // Wait (at most ten seconds) for the first frame before asking it to stop.
    for (int i = 0; i < 1000 && readAll(cwd / "run.log").find("first frame presented") == std::string::npos; ++i) {
        usleep(10'000);
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    // A signal that took its default action would end the process without an exit code, and
    // WEXITSTATUS means nothing then.
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(readAll(cwd / "run.log").find("[info] bye"), std::string::npos);
}

// What is in a folder, file by file, to tell that nothing there changed.
std::map<std::string, std::string> contentsOf(const fs::path& dir) {
    std::map<std::string, std::string> files;
    // Subfolders are not entered. The map sorts by name, so the order in which the folder is
    // listed does not matter.
    for (const auto& entry : fs::directory_iterator(dir)) files[entry.path().filename().string()] = readAll(entry.path());
    return files;
}

// Two copies on one folder once each rewrote the whole preferences from
// their own memory, so the one that exited last undid the other's wins.
TEST_F(ProgramTest, ASecondCopyOnTheSameDataFolderIsToldAndChangesNothing) {
    const fs::path cwd = work / "first";
    const fs::path data = cwd / "data";
    fs::create_directories(cwd);
    auto startPlayer = [&] {
        // A log left from an earlier start would already hold the awaited line and end the wait at
        // once.
        fs::remove(cwd / "run.log");
        const pid_t pid = e2e::start({.argv = {ONESTROKE_PROGRAM, "--assets", ONESTROKE_ASSETS, "--data-dir",
                                               data.string(), "--log", (cwd / "run.log").string()},
                                      .cwd = cwd,
                                      .stderrFile = cwd / "stderr.txt"});
        for (int i = 0; i < 1000 && readAll(cwd / "run.log").find("first frame presented") == std::string::npos; ++i) {
            usleep(10'000);
        }
        // Past the menu's first frames, which store their start counters.
        usleep(300'000);
        return pid;
    };
    const fs::path script = writeScript("second.script", "frames 2\nwait 1.1\ntapobj btnStart\nwait 1.1\n");
    const pid_t first = startPlayer();
    // start gives -1 on failure, and kill(-1, ...) further down would signal every process the
    // user may signal.
    ASSERT_GT(first, 0);
    const auto before = contentsOf(data);
    // Comparing an empty folder with itself would prove nothing; there must be stored preferences
    // to protect.
    ASSERT_TRUE(before.count("prefs.json"));

    // The first copy is still running while this one is started and waited for.
    const ProgramRun second = run("second", {"--assets", ONESTROKE_ASSETS, "--data-dir", data.string(), "--script",
                                             script.string()});
    EXPECT_EQ(second.exitCode, 3) << second.log;
    EXPECT_NE(second.log.find("[error] onestroke is already running (process " + std::to_string(first) +
                              ") with the data folder " + data.string()),
              std::string::npos)
        << second.log;
    EXPECT_EQ(second.log.find("first frame presented"), std::string::npos) << "no game was started";
    EXPECT_EQ(contentsOf(data), before);

    // A copy that dies without a word does not leave the folder locked.
    kill(first, SIGKILL);
    // SIGKILL cannot be caught, so the first copy has no chance to tidy up. Waiting for it makes
    // sure it is gone before the next start; the result is 128 + 9 = 137.
    EXPECT_EQ(e2e::waitExit(first), 128 + SIGKILL);
    const ProgramRun after = run("after", {"--assets", ONESTROKE_ASSETS, "--data-dir", data.string(), "--script",
                                           script.string()});
    EXPECT_EQ(after.exitCode, 0) << after.log;
}

// The program as a player without the right to write `data` starts it: run
// as another user where the test is root (who may write anywhere), and the
// folder made read-only. Its display is none, so a dialog it shows fails at
// once and says so in the log.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(fs::path data) : data_(std::move(data)) {
        fs::permissions(data_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    }
    ~ReadOnlyFolder() { fs::permissions(data_, fs::perms::owner_all, fs::perm_options::add); }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    static std::vector<std::string> command(std::vector<std::string> argv) {
        if (::geteuid() == 0) argv.insert(argv.begin(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
        return argv;
    }

private:
    fs::path data_;
};

// On a folder it could not write to, the game once played a whole session
// without a word, lost it at exit with 0, and let a second copy run beside
// it, since the lock file could not be made. Now the player is told before
// playing, a second copy is refused, and the lost save is said on screen and
// in the exit code, whether or not a lock file was there.
TEST_F(ProgramTest, AFolderTheGameCannotWriteToIsSaidGuardedAndItsLostSaveEndsNonZero) {
    if (::geteuid() == 0 && !e2e::onPath("setpriv")) GTEST_SKIP() << "setpriv (util-linux) is missing";
    for (const bool lockFileThere : {true, false}) {
        SCOPED_TRACE(lockFileThere ? "with a lock file" : "without a lock file");
        const fs::path cwd = work / (lockFileThere ? "with-lock" : "without-lock");
        const fs::path data = cwd / "data";
        fs::create_directories(data);
        std::ofstream(data / "prefs.json") << R"({"levelPassed": 5, "rateCheck": 0, "processCount_rate": 2})" << '\n';
        if (lockFileThere) std::ofstream(data / "onestroke.lock") << "1\n";
        const auto before = contentsOf(data);
        ReadOnlyFolder readOnly(data);

        const fs::path firstLog = cwd / "first.txt";
        const pid_t first = e2e::start({.argv = ReadOnlyFolder::command({ONESTROKE_PROGRAM, "--assets", ONESTROKE_ASSETS,
                                                                         "--data-dir", data.string()}),
                                        .cwd = cwd,
                                        .stderrFile = firstLog,
                                        .env = {{"DISPLAY", ":none"}}});
        ASSERT_GT(first, 0);
        for (int i = 0; i < 1000 && readAll(firstLog).find("first frame presented") == std::string::npos; ++i) {
            usleep(10'000);
        }
        const std::string started = readAll(firstLog);
        EXPECT_NE(started.find("[warn] The data folder " + data.string() + " cannot be written to ("), std::string::npos)
            << started;
        EXPECT_NE(started.find("You can play, but no progress will be saved."), std::string::npos) << started;
        EXPECT_NE(started.find("could not show the message in a window"), std::string::npos) << "a dialog was tried";

        const fs::path script = writeScript("second.script", "frames 2\n");
        const fs::path secondLog = cwd / "second.txt";
        const int second = e2e::runToEnd({.argv = ReadOnlyFolder::command({ONESTROKE_PROGRAM, "--assets",
                                                                          ONESTROKE_ASSETS, "--data-dir", data.string(),
                                                                          "--script", script.string()}),
                                          .cwd = cwd,
                                          .stderrFile = secondLog});
        EXPECT_EQ(second, 3) << readAll(secondLog);
        EXPECT_NE(readAll(secondLog).find("onestroke is already running"), std::string::npos) << readAll(secondLog);

        // Its menu stored a start counter it cannot save.
        kill(first, SIGTERM);
        EXPECT_EQ(e2e::waitExit(first), 4) << readAll(firstLog);
        const std::string ended = readAll(firstLog);
        EXPECT_NE(ended.find("[error] Your progress could not be saved to " + (data / "prefs.json").string()),
                  std::string::npos)
            << ended;
        EXPECT_NE(ended.find("What you played in this session is lost."), std::string::npos) << ended;
        EXPECT_EQ(contentsOf(data), before);
    }
}

// A full disk takes a save as surely as a read-only folder: here a limit on
// the size of the files the game may write, below what its progress takes,
// which fails a write as a full disk does. The player hears of it at start,
// and of the lost save at exit, and the progress on disk stays whole.
TEST_F(ProgramTest, AFullDiskIsSaidAtStartAndItsLostSaveEndsNonZero) {
    const fs::path cwd = work / "full";
    const fs::path data = cwd / "data";
    fs::create_directories(data);
    nlohmann::json progress = {{"levelPassed", 260}};
    for (int level = 0; level < 260; ++level) {
        progress["levelScore_" + std::to_string(level)] = 100 + level;
        progress["levelStar_" + std::to_string(level)] = 3;
    }
    const std::string stored = progress.dump(2) + "\n";
    ASSERT_GT(stored.size(), 10u * 1024);
    std::ofstream(data / "prefs.json") << stored;

    // 16 blocks of 512 bytes: room for the log, not for the progress.
    const fs::path log = cwd / "stderr.txt";
    const pid_t pid = e2e::start({.argv = {"sh", "-c", "trap '' XFSZ; ulimit -f 16; exec \"$0\" \"$@\"",
                                           ONESTROKE_PROGRAM, "--assets", ONESTROKE_ASSETS, "--data-dir", data.string()},
                                  .cwd = cwd,
                                  .stderrFile = log,
                                  .env = {{"DISPLAY", ":none"}}});
    ASSERT_GT(pid, 0);
    for (int i = 0; i < 1000 && readAll(log).find("first frame presented") == std::string::npos; ++i) usleep(10'000);
    const std::string started = readAll(log);
    EXPECT_NE(started.find("[warn] The data folder " + data.string() + " cannot be written to (no room for "),
              std::string::npos)
        << started;
    kill(pid, SIGTERM);
    EXPECT_EQ(e2e::waitExit(pid), 4) << readAll(log);
    EXPECT_NE(readAll(log).find("[error] Your progress could not be saved to"), std::string::npos) << readAll(log);
    EXPECT_EQ(readAll(data / "prefs.json"), stored);
}

// A preferences file that is not the game's at all is set aside, and the
// player hears of it, not only the log.
TEST_F(ProgramTest, ProgressThatCannotBeReadIsKeptAsideAndThePlayerIsTold) {
    const fs::path cwd = work / "aside";
    const fs::path data = cwd / "data";
    fs::create_directories(data);
    std::ofstream(data / "prefs.json") << "levelPassed=200";
    const fs::path log = cwd / "stderr.txt";
    const pid_t pid = e2e::start({.argv = {ONESTROKE_PROGRAM, "--assets", ONESTROKE_ASSETS, "--data-dir", data.string()},
                                  .cwd = cwd,
                                  .stderrFile = log,
                                  .env = {{"DISPLAY", ":none"}}});
    ASSERT_GT(pid, 0);
    for (int i = 0; i < 1000 && readAll(log).find("first frame presented") == std::string::npos; ++i) usleep(10'000);
    kill(pid, SIGTERM);
    EXPECT_EQ(e2e::waitExit(pid), 0);
    const std::string text = readAll(log);
    EXPECT_NE(text.find("[warn] Your saved progress could not be read: " + (data / "prefs.json").string() +
                        " is damaged. It was kept as " + (data / "prefs.json.bad-1").string()),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("could not show the message in a window"), std::string::npos) << "a dialog was tried";
    EXPECT_EQ(readAll(data / "prefs.json.bad-1"), "levelPassed=200");
}

// A bad translation with every caption five thousand characters long once
// made 1.5 s of the game scene take 108 s. Each caption is now kept to its
// box and said once, and the scene looks as it does with the real texts
// wherever no caption stands.
TEST_F(ProgramTest, EveryCaptionFiveThousandCharactersLongKeepsToItsBox) {
    const fs::path assets = work / "assets";
    fs::create_directories(assets / "lang");
    for (const auto& entry : fs::directory_iterator(ONESTROKE_ASSETS)) {
        if (entry.path().filename() != "lang") fs::create_symlink(entry.path(), assets / entry.path().filename());
    }
    std::ifstream english(fs::path(ONESTROKE_ASSETS) / "lang" / "English.txt");
    std::ofstream bad(assets / "lang" / "English.txt");
    std::vector<std::string> keys;
    for (std::string line; std::getline(english, line);) {
        const auto eq = line.find(" = ");
        if (line.empty() || line[0] == '#' || eq == std::string::npos) continue;
        keys.push_back(line.substr(0, eq));
        std::string text;
        while (text.size() < 5000) text += line.substr(eq + 3) + " ";
        bad << keys.back() << " = " << text.substr(0, 5000) << "\n";
    }
    bad.close();
    fs::copy_file(fs::path(ONESTROKE_ASSETS) / "lang" / "Korean.txt", assets / "lang" / "Korean.txt");
    const fs::path script = writeScript("game.script", "wait 1.5\ntapobj btnStart\nwait 2\ntapobj confirm\nwait 2\n"
                                                       "screenshot game.png\ndump game.json\n");
    const ProgramRun shipped = runScript("shipped", script);
    ASSERT_EQ(shipped.exitCode, 0) << shipped.log;
    const ProgramRun r = run("long", {"--assets", assets.string(), "--data-dir", (work / "long" / "data").string(),
                                      "--script", script.string()});
    ASSERT_EQ(r.exitCode, 0) << r.log;

    const std::string said = "does not fit its box";
    std::map<std::string, int> lines;
    for (std::size_t at = r.log.find(said); at != std::string::npos; at = r.log.find(said, at + 1)) {
        const std::size_t start = r.log.rfind('\n', at) + 1;
        ++lines[r.log.substr(start, r.log.find('"', r.log.find('"', start) + 1) - start)];
    }
    EXPECT_GE(lines.size(), 5u) << r.log;
    for (const auto& [line, count] : lines) EXPECT_EQ(count, 1) << line;

    // Around each caption of the game scene, a little outside its box: what
    // the shipped texts show there.
    const Png want(work / "shipped" / "game.png"), got(work / "long" / "game.png");
    const nlohmann::json dump = nlohmann::json::parse(readAll(work / "long" / "game.json"));
    int checked = 0;
    for (const auto& [path, object] : objectsByPath(dump)) {
        if (!object.contains("text") || !object.at("active") || object.at("screen").is_null()) continue;
        const auto& box = object.at("screen");
        const double x = box[0].get<double>(), y = box[1].get<double>(), w = box[2].get<double>(),
                     h = box[3].get<double>();
        for (const auto& [px, py] : {std::pair{x + w / 2, y + h + 3}, {x + w / 2, y - 3}}) {
            if (px < 0 || py < 0 || px >= 480 || py >= 800) continue;
            EXPECT_EQ(got.at(px, py), want.at(px, py)) << path << " at " << px << "," << py;
            ++checked;
        }
    }
    EXPECT_GE(checked, 4);
}

TEST_F(ProgramTest, HelpAndVersion) {
    // No assets or data folder is given: both options have to work without them.
    const ProgramRun help = run("help", {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    const ProgramRun version = run("version", {"--version"});
    EXPECT_EQ(version.exitCode, 0);
}

}  // namespace

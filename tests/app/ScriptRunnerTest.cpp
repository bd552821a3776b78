// Scripts against the engine with its null backend: what reaches the game,
// when, and what a run reports.
#include "app/ScriptRunner.h"

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/SceneDump.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/NullBackend.h"
#include "engine/Preferences.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "engine/Toggle.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Counts clicks and remembers every pointer position it saw pressed.
class Recorder final : public engine::Component {
public:
    // Runs once a frame, so a pointer held down for five frames leaves five positions; the frame
    // of the release adds none.
    void update() override {
        if (input().pointer().pressed) positions.push_back(input().pointer().position);
    }
    // Ends up under the object's "components" in a dump, where the dump test reads it back.
    void describe(nlohmann::json& out) const override { out["clicks"] = clicks; }
    // Raised by the button's click listener in build(), not by this component.
    int clicks = 0;
    std::vector<engine::Vec2> positions;
};

// One engine per test, with a small Menu scene whose button, toggle and hidden object the scripts
// act on. The backend, preferences and resources are declared before the engine because it is
// constructed from them, and members are built in declaration order and destroyed in reverse.
class ScriptRunnerTest : public ::testing::Test {
protected:
    ScriptRunnerTest() : resources(fs::temp_directory_path()), engine(backend, prefs, resources) {
        // Sixty frames make a second whatever the machine's speed, so the tests can state exact
        // frame counts.
        engine.time().setFixedStep(1.0 / 60.0);
        engine.scenes().registerScene("Menu", [this](engine::Engine& e) { build(e); });
        engine.scenes().registerScene("Other", [](engine::Engine& e) { e.createObject("empty"); });
        engine.scenes().loadScene("Menu");
    }

    void build(engine::Engine& e) {
        auto& canvas = e.createObject("Canvas");
        canvas.addComponent<engine::Canvas>();
        // A 100 x 50 button whose top-left corner is at (50, 100) in script
        // coordinates: centre (100, 125).
        auto& button = e.createObject("btnGo", &canvas);
        // Local positions count from the middle of a 480 x 800 canvas with y up, so the script's
        // centre (100, 125) becomes (100 - 240, 400 - 125) = (-140, 275).
        button.setLocalPosition({100.f - 240.f, 400.f - 125.f, 0.f});
        button.addComponent<engine::RectTransform>().setSize({100.f, 50.f});
        button.addComponent<engine::Image>().setColor({1.f, 0.f, 0.f, 1.f});
        // The scene's object holds the component; this plain pointer is for use while Menu is the
        // loaded scene, and building Menu again replaces it.
        recorder = &button.addComponent<Recorder>();
        button.addComponent<engine::Button>().onClick().addListener([](engine::Button& b) {
            auto* r = b.sceneObject().getComponent<Recorder>();
            // The first click leaves Menu in place so a test can still read the count; the second
            // changes the scene, which gives the expect-scene lines something to see.
            if (++r->clicks == 2) b.engine().scenes().loadScene("Other");
        });
        auto& caption = e.createObject("Text", &button);
        caption.addComponent<engine::RectTransform>().setSize({100.f, 50.f});
        caption.addComponent<engine::Text>().setText("Go");
        auto& toggle = e.createObject("ToggleSfx", &canvas);
        toggle.addComponent<engine::RectTransform>();
        toggle.addComponent<engine::Toggle>().setIsOnWithoutNotify(true);
        auto& hidden = e.createObject("hidden", &canvas);
        hidden.setActive(false);
    }

    // Parses and runs a script with a runner of its own. The engine outlives the call, so frame
    // counts, clicks and the current scene carry over between runs in one test, while script line
    // numbers start again at 1.
    int run(std::string_view text) {
        auto parsed = Script::parse(text);
        EXPECT_TRUE(std::holds_alternative<Script>(parsed));
        // Notes the path and draws nothing; the empty optional means there is no error to report,
        // so the run goes on.
        ScriptRunner runner(engine, {.screenshot = [this](const fs::path& file) -> std::optional<std::string> {
                                         screenshots.push_back(file);
                                         return std::nullopt;
                                     },
                                     .dump = [this] { return SceneDump::build(engine, {{"cLevel", 4}}); }});
        return runner.run(std::get<Script>(parsed));
    }

    engine::NullBackend backend;
    engine::Preferences prefs;
    engine::Resources resources;
    engine::Engine engine;
    Recorder* recorder = nullptr;
    std::vector<fs::path> screenshots;
};

TEST_F(ScriptRunnerTest, FramesAndWaitsAdvanceTheFixedStep) {
    // Half a second at 1/60 s a frame is 30 frames, and with the first 3 that makes 33.
    EXPECT_EQ(run("frames 3\nwait 0.5\n"), ScriptRunner::kCompleted);
    EXPECT_EQ(engine.time().frameCount(), 33);
    EXPECT_NEAR(engine.time().time(), 33.0 / 60.0, 1e-6);
}

TEST_F(ScriptRunnerTest, TapsReachTheButtonAtTheScriptsTopLeftCoordinates) {
    EXPECT_EQ(run("frames 1\ntap 100 125\n"), ScriptRunner::kCompleted);
    EXPECT_EQ(recorder->clicks, 1);
    ASSERT_FALSE(recorder->positions.empty());
    EXPECT_FLOAT_EQ(recorder->positions.front().y, 800.f - 125.f) << "y down in scripts, y up in the engine";
    // The button covers x 50 to 150 and y 100 to 150 in script coordinates, so (10, 10) is outside
    // it. The count of 1 is the click from the run before.
    EXPECT_EQ(run("tap 10 10\n"), ScriptRunner::kCompleted);
    EXPECT_EQ(recorder->clicks, 1) << "a tap beside the button";
}

TEST_F(ScriptRunnerTest, DragMovesInEvenStepsAndReleasesAtTheEnd) {
    // The 80 pixels in 4 steps are 20 a step: the press at 60 and the four moves give five
    // positions. Both ends lie within the button, so the release counts as a click.
    EXPECT_EQ(run("frames 1\ndrag 60 110 140 110 4\n"), ScriptRunner::kCompleted);
    std::vector<float> xs;
    for (const auto& p : recorder->positions) xs.push_back(p.x);
    EXPECT_EQ(xs, (std::vector<float>{60.f, 80.f, 100.f, 120.f, 140.f}));
    EXPECT_EQ(recorder->clicks, 1) << "released over the button it pressed";
}

TEST_F(ScriptRunnerTest, TapobjTapsTheCentreOfAnActiveObject) {
    EXPECT_EQ(run("frames 1\ntapobj btnGo\n"), ScriptRunner::kCompleted);
    EXPECT_EQ(recorder->clicks, 1);
    EXPECT_FLOAT_EQ(recorder->positions.front().x, 100.f);

    engine::Log::Capture log;
    // The object exists in the scene but is inactive, and the tap must refuse it rather than press
    // at its place.
    EXPECT_EQ(run("frames 1\ntapobj hidden\n"), ScriptRunner::kExpectationFailed);
    EXPECT_TRUE(log.contains("script line 2: tapobj: no active object \"hidden\""));
}

TEST_F(ScriptRunnerTest, ExpectationsStopTheRunWithTheirLine) {
    engine::Log::Capture log;
    EXPECT_EQ(run("frames 1\nexpect-scene Menu\ntapobj btnGo\ntapobj btnGo\nframes 1\nexpect-scene Other\n"
                  "expect-scene Menu\nframes 100\n"),
              ScriptRunner::kExpectationFailed);
    EXPECT_TRUE(log.contains("script line 7: expected the scene \"Menu\", the current scene is \"Other\""));
    // Had the last line run, its 100 frames alone would have brought the count to at least 100.
    EXPECT_LT(engine.time().frameCount(), 100) << "nothing after the failed line runs";

    // Logged before the next runner exists: expect-log must find earlier lines too, and a part of
    // a line is enough for a match.
    engine::Log::info("a marker line");
    EXPECT_EQ(run("expect-log marker line\n"), ScriptRunner::kCompleted);
    EXPECT_EQ(run("frames 1\nexpect-log no such line\n"), ScriptRunner::kExpectationFailed);
    EXPECT_TRUE(log.contains("script line 2: expected a log line containing \"no such line\""));
}

TEST_F(ScriptRunnerTest, KeysGoDownForOneFrame) {
    struct KeyWatcher final : engine::Component {
        void update() override {
            if (input().keyDown("Escape")) ++downs;
        }
        int downs = 0;
    };
    run("frames 1\n");
    auto& watcher = engine.createObject("watcher").addComponent<KeyWatcher>();
    // The key takes one frame and two more follow; a key still reported as going down in those
    // would raise the count above 1.
    EXPECT_EQ(run("key Escape\nframes 2\n"), ScriptRunner::kCompleted);
    EXPECT_EQ(watcher.downs, 1);
}

TEST_F(ScriptRunnerTest, QuitEndsTheScriptAndSoDoesTheGameQuitting) {
    EXPECT_EQ(run("frames 1\nquit\nframes 50\n"), ScriptRunner::kCompleted);
    EXPECT_EQ(engine.time().frameCount(), 1);
    engine.requestQuit();
    // With the quit already requested, none of the 5 frames runs and the expectation is not
    // reached; if it were, the unknown scene would make the result a failure.
    EXPECT_EQ(run("frames 5\nexpect-scene Nowhere\n"), ScriptRunner::kCompleted);
    EXPECT_EQ(engine.time().frameCount(), 1);
}

// The browser's loop hands every frame back to the page: advancing must run
// exactly one frame a call, with the lines between frames run on the way.
TEST_F(ScriptRunnerTest, AdvancingRunsOneFrameACallUntilTheScriptEnds) {
    auto parsed = Script::parse("frames 1\ntap 100 125\ndrag 60 110 140 110 4\nkey Escape\nwait 0.1\n"
                                "expect-scene Other\nframes 2\nexpect-scene Menu\nframes 9\n");
    ASSERT_TRUE(std::holds_alternative<Script>(parsed));
    // Both callbacks can stay empty because this script has no screenshot or dump line.
    ScriptRunner runner(engine, {.screenshot = {}, .dump = {}});
    engine::Log::Capture log;
    runner.begin(std::get<Script>(parsed));
    long frames = engine.time().frameCount();
    std::vector<long> steps;
    while (runner.advance()) {
        // Stores how far the frame count moved in this one call, so a call that ran no frame or
        // several would show up as a value other than 1.
        steps.push_back(engine.time().frameCount() - frames);
        frames = engine.time().frameCount();
    }
    // 1 + 2 (tap) + 6 (drag) + 1 (key) + 6 (wait) + 2, then line 8 fails.
    EXPECT_EQ(steps, std::vector<long>(18, 1));
    EXPECT_EQ(engine.time().frameCount(), frames) << "the failing line runs no frame";
    EXPECT_EQ(runner.result(), ScriptRunner::kExpectationFailed);
    EXPECT_TRUE(log.contains("script line 8: expected the scene \"Menu\""));
    EXPECT_FALSE(runner.advance()) << "an ended run stays ended";
}

TEST_F(ScriptRunnerTest, DumpWritesTheSceneAsJson) {
    // The process id keeps test processes running at the same time from sharing a file.
    const fs::path file = fs::temp_directory_path() / ("script_dump_" + std::to_string(::getpid()) + ".json");
    prefs.setInt("passedLevel", 3);
    ASSERT_EQ(run("frames 2\ndump " + file.string() + "\nscreenshot shot.png\n"), ScriptRunner::kCompleted);
    EXPECT_EQ(screenshots, (std::vector<fs::path>{"shot.png"}));
    std::ifstream in(file);
    const nlohmann::json dump = nlohmann::json::parse(in);
    // Removed before the checks, because a path missing from the map makes at() throw, which would
    // leave the file behind.
    fs::remove(file);

    EXPECT_EQ(dump["scene"], "Menu");
    EXPECT_EQ(dump["frame"], 2);
    // Comes from the dump callback in run(), which passes the value 4.
    EXPECT_EQ(dump["gameData"]["cLevel"], 4);
    EXPECT_EQ(dump["prefs"]["passedLevel"], 3);
    std::map<std::string, nlohmann::json> byPath;
    for (const auto& o : dump["objects"]) byPath[o["path"]] = o;
    const auto& go = byPath.at("Canvas/btnGo");
    EXPECT_EQ(go["name"], "btnGo");
    EXPECT_EQ(go["active"], true);
    // Left, top, width and height with y down: the centre (100, 125) less half of 100 x 50 gives
    // (50, 100).
    EXPECT_EQ(go["screen"], nlohmann::json({50, 100, 100, 50}));
    EXPECT_EQ(go["color"], nlohmann::json({1, 0, 0, 1}));
    EXPECT_EQ(go["interactable"], true);
    EXPECT_EQ(go["components"]["clicks"], 0);
    EXPECT_EQ(byPath.at("Canvas/btnGo/Text")["text"], "Go");
    EXPECT_EQ(byPath.at("Canvas/btnGo/Text")["textEnabled"], true);
    EXPECT_EQ(byPath.at("Canvas/ToggleSfx")["isOn"], true);
    EXPECT_EQ(byPath.at("Canvas/hidden")["active"], false);
    // The button has no Toggle, so the key is left out rather than written as false.
    EXPECT_FALSE(go.contains("isOn"));
}

// A folder that cannot be made, and a full device: the run stops at the line.
TEST_F(ScriptRunnerTest, ADumpThatCannotBeWrittenFailsTheRunWithItsLine) {
    const fs::path notAFolder = fs::temp_directory_path() / ("script_dump_file_" + std::to_string(::getpid()));
    // The temporary stream closes at the end of the statement, so the six bytes are in the file
    // before the runs begin.
    std::ofstream(notAFolder) << "a file";
    // The first path has a regular file where a folder is needed; the second can be opened, but
    // writing to it fails for lack of space, so the error shows up only once data is written.
    for (const fs::path& file : {notAFolder / "dump.json", fs::path("/dev/full")}) {
        engine::Log::Capture log;
        EXPECT_EQ(run("frames 1\ndump " + file.string() + "\nframes 1\n"), ScriptRunner::kExpectationFailed) << file;
        EXPECT_TRUE(log.contains("script line 2: cannot write the dump " + file.string())) << file;
    }
    // The file standing in the folder's place still has its six bytes, so the failed dump did not
    // replace it.
    EXPECT_EQ(fs::file_size(notAFolder), 6u);
    fs::remove(notAFolder);
}

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A disk that fills up in the middle of a dump (here a limit on the size of
// the files this process writes, which fails a write as a full disk does)
// must leave the last whole dump, not the start of a new one.
TEST_F(ScriptRunnerTest, ADumpCutShortByAFullDiskLeavesThePreviousDumpWhole) {
    const fs::path file = fs::temp_directory_path() / ("script_dump_cut_" + std::to_string(::getpid()) + ".json");
    ASSERT_EQ(run("frames 1\ndump " + file.string() + "\n"), ScriptRunner::kCompleted);
    const std::string whole = readAll(file);
    // The dump has to be well over the 100-byte limit set below, or the second one would fit and
    // nothing would fail.
    ASSERT_GT(whole.size(), 200u);

    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // Past the limit a write fails with EFBIG instead of ending the process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    // Lowers the soft limit alone; with the hard limit unchanged, the process may raise it back
    // afterwards.
    small.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    engine::Log::Capture log;
    // Three more frames change the frame number in the dump from 1 to 4, so a new dump could not
    // pass for the old one. The result is kept and checked later, once the limit and the signal
    // handler are restored, since they affect the whole process.
    const int result = run("frames 3\ndump " + file.string() + "\n");
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(result, ScriptRunner::kExpectationFailed);
    EXPECT_TRUE(log.contains("script line 2: cannot write the dump " + file.string()));
    EXPECT_EQ(readAll(file), whole);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        // Looks for neighbours named after the dump with a dot and something more, such as a
        // partly written copy; the dump itself does not match.
        if (entry.path().filename().string().starts_with(file.filename().string() + ".")) {
            left.push_back(entry.path().string());
        }
    }
    EXPECT_EQ(left, std::vector<std::string>{}) << "no temporary file stays";
    fs::remove(file);
}

}  // namespace
}  // namespace app

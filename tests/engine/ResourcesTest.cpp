/*
 * Checks how resource paths without extensions are turned into files below an assets folder, and
 * what happens when that fails. The fixture writes a small tree to disk, a test points a Resources
 * at its assets folder, and lookups return either a result or nullopt. Failures are also judged by
 * the log, so a Log::Capture is set up before the lookups it must count.
 */
#include "engine/Resources.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/Log.h"
#include "support/UnreadablePaths.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class ResourcesTest : public ::testing::Test {
protected:
    // secret.txt sits beside assets, not in it, so a path that climbs out has a real file to hit.
    // put creates the folders, so root_ itself needs no separate step.
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("onestroke-res-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        put("assets/datas/datas.txt", "[1]\r\n[2]\n");
        put("assets/sound/click.wav", "RIFF");
        put("assets/ui/logo.png", "PNG");
        put("secret.txt", "outside the assets");
    }
    void TearDown() override { fs::remove_all(root_); }

    void put(const std::string& relative, const std::string& bytes) {
        fs::path file = root_ / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }

    // The parent of the assets folder; tests hand root_ / "assets" to Resources, never root_
    // itself.
    fs::path root_;
};

TEST_F(ResourcesTest, FindsEachKindByResourcePath) {
    Resources resources(root_ / "assets");
    // Bytes as they are: the level file is split at line feeds only.
    EXPECT_EQ(resources.loadText("datas/datas"), "[1]\r\n[2]\n");
    EXPECT_EQ(resources.audioFile("sound/click"), root_ / "assets/sound/click.wav");
    EXPECT_EQ(resources.imageFile("ui/logo"), root_ / "assets/ui/logo.png");
}

TEST_F(ResourcesTest, SoundIsTheWaveElseTheSmallerOggFormOfIt) {
    // bgmusic exists only as .ogg, while win has both forms; that makes the first lookup fall back
    // and the second prefer the .wav.
    put("assets/sound/bgmusic.ogg", "OggS");
    put("assets/sound/win.ogg", "OggS");
    put("assets/sound/win.wav", "RIFF");
    put("assets/fonts/ui.ttf", "ttf");
    Resources resources(root_ / "assets");
    EXPECT_EQ(resources.audioFile("sound/bgmusic"), root_ / "assets/sound/bgmusic.ogg");
    EXPECT_EQ(resources.audioFile("sound/win"), root_ / "assets/sound/win.wav");
    EXPECT_EQ(resources.fontFile("fonts/ui"), root_ / "assets/fonts/ui.ttf");
}

TEST_F(ResourcesTest, MissingResourceIsNoneAndLoggedOncePerPath) {
    Resources resources(root_ / "assets");
    Log::Capture capture;
    EXPECT_EQ(resources.loadText("lang/Klingon"), std::nullopt);
    EXPECT_EQ(resources.loadText("lang/Klingon"), std::nullopt);
    EXPECT_EQ(resources.audioFile("sound/bgmusic"), std::nullopt);
    EXPECT_EQ(resources.imageFile("sound/click"), std::nullopt);  // only the .wav exists
    EXPECT_EQ(resources.loadText("sound"), std::nullopt);        // a folder, not a file
    // Five lookups but four lines: the repeated "lang/Klingon" is logged once, and the other three
    // paths once each.
    ASSERT_EQ(capture.lines().size(), 4u);
    EXPECT_TRUE(capture.contains("[warn] missing resource \"lang/Klingon\""));
    EXPECT_TRUE(capture.contains("missing resource \"sound/bgmusic\""));
}

TEST_F(ResourcesTest, AResourceWhoseReadFailsIsNoneAndLoggedWithTheReason) {
    const fs::path file = root_ / "assets/lang/Broken.txt";
    fs::create_directories(file.parent_path());
    // On Linux this file opens normally, but a read from its start fails, because address 0 is not
    // mapped in the process. That separates a failing read from a missing file.
    fs::create_symlink("/proc/self/mem", file);
    Resources resources(root_ / "assets");
    Log::Capture capture;
    EXPECT_EQ(resources.loadText("lang/Broken"), std::nullopt);
    EXPECT_EQ(resources.loadText("lang/Broken"), std::nullopt);
    // The second lookup fails too but adds no line.
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.contains("cannot read resource \"lang/Broken\" from " + file.string() +
                                 " (Input/output error)"));
}

TEST_F(ResourcesTest, PathsThatLeaveTheAssetsFolderAreRefused) {
    Resources resources(root_ / "assets");
    const fs::path absolute = root_ / "secret";
    // With .txt added, paths such as "datas/../../secret" would reach the real secret.txt: up from
    // datas to assets, then to root_. A nullopt for them therefore comes from the refusal, not
    // from a missing file. The backslash form and the empty path are refused as well.
    const std::vector<std::string> refused = {"../secret", "datas/../../secret", "./../secret",
                                              absolute.string(), "..\\secret", ""};
    for (const std::string& path : refused) {
        SCOPED_TRACE(path);
        // A new capture for each path, so a line logged for an earlier one can't satisfy the
        // check.
        Log::Capture capture;
        EXPECT_EQ(resources.loadText(path), std::nullopt);
        EXPECT_TRUE(capture.contains("[warn] refused resource path"));
    }
}

}  // namespace
}  // namespace engine

/*
 * Checks, on a real folder, how a whole file is replaced by a write and how temporary files left
 * beside it are cleared. Each test gets a folder of its own, builds files, links and modes in it
 * with plain filesystem calls, runs the code under test, and compares the result with what the
 * kernel reports. The link and leftover tests walk tables of cases, each case starting from a
 * clean place so that nothing carries over from the one before.
 */
#include "engine/AtomicFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep runs side by side, and tests within one run, out
        // of each other's files.
        dir_ = fs::temp_directory_path() / ("onestroke-atomic-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can come round again, so a folder left by a run that crashed is cleared
        // before use.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A file that cannot be opened reads as an empty string, so comparing with the expected text
    // also fails when the file is missing.
    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The stream is a temporary that closes at the end of the statement, so the text is in the
    // file before the next step looks. It makes no folders: the parent must be there already.
    static void write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

    // Every path under the test's folder, links not followed.
    std::vector<std::string> tree() const {
        std::vector<std::string> paths;
        for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
            paths.push_back(entry.path().lexically_relative(dir_).string());
        }
        // Directory iteration has no fixed order; sorted, two listings can be compared as plain
        // vectors.
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    fs::path dir_;
};

// Folders and links as dotfile managers and synced folders make them. In
// each, the file the kernel opens through `prefs.json` is the one a write
// must replace; nothing may appear anywhere else.
struct LinkLayout {
    const char* name;
    // Makes the folders and links but not the target file, though its parent folder is there: the
    // test runs each layout both with and without the target.
    std::function<void(const fs::path& root)> make;
    const char* file;    // the path the game is given, under the root
    const char* target;  // where the kernel finds it, under the root
};

TEST_F(AtomicFileTest, AWriteReplacesTheFileTheKernelOpensThroughEveryLink) {
    const std::vector<LinkLayout> layouts{
        {"a relative link with .. in a folder reached through a folder link",
         [](const fs::path& root) {
             fs::create_directories(root / "disk/games/onestroke");
             fs::create_directories(root / "disk/games/saves");
             fs::create_directory_symlink("disk/games/onestroke", root / "data");
             // The link's `..` counts from disk/games/onestroke, giving
             // disk/games/saves/prefs.json. Worked out on the text of the given path,
             // data/../saves would wrongly give saves/prefs.json under the root.
             fs::create_symlink("../saves/prefs.json", root / "disk/games/onestroke/prefs.json");
         },
         "data/prefs.json", "disk/games/saves/prefs.json"},
        {"a chain of two links, the second relative to the first's real folder",
         [](const fs::path& root) {
             fs::create_directories(root / "disk/a");
             fs::create_directories(root / "disk/b");
             fs::create_directory_symlink("disk/a", root / "data");
             // The first hop leads from disk/a to disk/b/middle.json, the second from disk/b to
             // disk/final.json. Counted from data, the first would look for b/middle.json, which
             // is not there.
             fs::create_symlink("../b/middle.json", root / "disk/a/prefs.json");
             fs::create_symlink("../final.json", root / "disk/b/middle.json");
         },
         "data/prefs.json", "disk/final.json"},
        {"a data folder given through a link and .., the file itself plain",
         [](const fs::path& root) {
             fs::create_directories(root / "disk/deep/onestroke");
             fs::create_directories(root / "other");
             // The kernel follows the link before it applies `..`: other/link/.. is disk/deep, not
             // other. Shortening the path as text would give other/onestroke, a folder that does
             // not exist.
             fs::create_directory_symlink("../disk/deep/onestroke", root / "other/link");
         },
         "other/link/../onestroke/prefs.json", "disk/deep/onestroke/prefs.json"},
        {"an absolute link",
         [](const fs::path& root) {
             fs::create_directories(root / "data");
             fs::create_directories(root / "saves");
             fs::create_symlink(root / "saves/prefs.json", root / "data/prefs.json");
         },
         "data/prefs.json", "saves/prefs.json"},
    };
    for (const LinkLayout& layout : layouts) {
        for (const bool targetExists : {true, false}) {
            SCOPED_TRACE(std::string(layout.name) + (targetExists ? ", the target there" : ", the target not yet there"));
            const fs::path root = dir_ / "root";
            // Every pass starts from an empty root, since the pass before left its links and a
            // written target behind.
            fs::remove_all(root);
            fs::create_directories(root);
            layout.make(root);
            if (targetExists) write(root / layout.target, "old");
            // Listed after the old target is written, so with a target there the write must leave
            // exactly this set of paths.
            const auto before = tree();

            ASSERT_EQ(AtomicFile::write(root / layout.file, "new"), std::nullopt);
            EXPECT_EQ(read(root / layout.file), "new") << "read back the way the game reads it";
            // The listing below holds names, not kinds: a link replaced by a plain file would pass
            // it. Reading the target by its real path catches that, as it would still say "old".
            EXPECT_EQ(read(root / layout.target), "new");
            // canonical() throws for a path that does not exist, so this can be compared only
            // after the write has made the target.
            EXPECT_EQ(fs::canonical(AtomicFile::target(root / layout.file)), fs::canonical(root / layout.target));
            auto expected = before;
            if (!targetExists) {
                expected.push_back((root / layout.target).lexically_relative(dir_).string());
                // The new path was added at the end, while tree() returns sorted paths.
                std::sort(expected.begin(), expected.end());
            }
            EXPECT_EQ(tree(), expected) << "nothing written or made anywhere else";
        }
    }
}

TEST_F(AtomicFileTest, TheReplacedFileKeepsTheModeOfTheOneItReplaces) {
    const fs::path file = dir_ / "prefs.json";
    // 0444 is the case that writing in place could not serve for an ordinary user: replacing a
    // file needs write permission on its folder, not on the file.
    for (const mode_t mode : {0600, 0640, 0660, 0644, 0444}) {
        SCOPED_TRACE(mode);
        fs::remove(file);
        write(file, "old");
        // Set with chmod because the mode a file is created with is cut down by the umask of
        // whoever runs the tests.
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);
        struct stat old {};
        ASSERT_EQ(::stat(file.c_str(), &old), 0);

        ASSERT_EQ(AtomicFile::write(file, "new"), std::nullopt);
        struct stat now {};
        ASSERT_EQ(::stat(file.c_str(), &now), 0);
        EXPECT_EQ(read(file), "new");
        // The mask drops the file type bits from st_mode and keeps the permissions with the set-id
        // and sticky bits.
        EXPECT_EQ(now.st_mode & 07777, mode);
        EXPECT_EQ(now.st_uid, old.st_uid);
        EXPECT_EQ(now.st_gid, old.st_gid);
        // Writing into the old file would keep its inode number; a new file put in its place has
        // another.
        EXPECT_NE(now.st_ino, old.st_ino) << "replaced, not written into";
    }
    // Through a link the target's mode counts, and the link stays.
    const fs::path target = dir_ / "real.json";
    write(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
    const fs::path link = dir_ / "link.json";
    fs::create_symlink("real.json", link);
    ASSERT_EQ(AtomicFile::write(link, "new"), std::nullopt);
    struct stat now {};
    ASSERT_EQ(::stat(target.c_str(), &now), 0);
    EXPECT_EQ(now.st_mode & 07777, 0600u);
    // is_symlink looks at the link itself. Had the write replaced the link, the path would now be
    // a plain file.
    EXPECT_TRUE(fs::is_symlink(link));
}

// What stands beside the file under a temporary file's name: only a plain
// file of a process that is gone is an unfinished write to remove; every
// other thing stays, and the log is told what was done with each.
struct Leftover {
    const char* name;
    std::function<void(const fs::path&)> make;
    bool removed;
    const char* said;  // the start of the message about it; empty: none
};

TEST_F(AtomicFileTest, OnlyUnfinishedWritesAreRemovedAndWhatStaysIsSaid) {
    const std::vector<Leftover> cases{
        {"a plain file of a process that is gone", [](const fs::path& at) { write(at, "{"); }, true, ""},
        {"an empty folder", [](const fs::path& at) { fs::create_directory(at); }, false, "left "},
        {"a folder with files in it",
         [](const fs::path& at) {
             fs::create_directory(at);
             write(at / "inside", "x");
         },
         false, "left "},
        {"a link", [](const fs::path& at) { fs::create_symlink("/etc/hostname", at); }, false, "left "},
    };
    const fs::path file = dir_ / "leaderboard.json";
    for (const Leftover& c : cases) {
        SCOPED_TRACE(c.name);
        // The same name serves all the cases, so what differs between them is the kind of thing
        // standing there, not how it is called.
        const fs::path leftover = dir_ / "leaderboard.json.tmp-999997-1";
        fs::remove_all(leftover);
        c.make(leftover);

        const AtomicFile::Cleanup first = AtomicFile::removeAbandoned(file);
        // symlink_status does not follow a link, so the link case is judged by the link itself and
        // does not depend on its target being there.
        EXPECT_EQ(fs::exists(fs::symlink_status(leftover)), !c.removed);
        EXPECT_EQ(first.removed, c.removed ? std::vector<fs::path>{leftover} : std::vector<fs::path>{});
        if (*c.said) {
            ASSERT_EQ(first.messages.size(), 1u);
            // rfind with position 0 can match only at the start: the message must begin with the
            // expected word followed by the full path.
            EXPECT_EQ(first.messages[0].rfind(std::string(c.said) + leftover.string(), 0), 0u) << first.messages[0];
        } else {
            EXPECT_TRUE(first.messages.empty());
        }
        // The next start finds the same and says the same: nothing claims a
        // removal that did not happen.
        const AtomicFile::Cleanup again = AtomicFile::removeAbandoned(file);
        EXPECT_TRUE(again.removed.empty());
        EXPECT_EQ(again.messages, c.removed ? std::vector<std::string>{} : first.messages);
        // Clears what was meant to stay, so the next case can make its own under that name; for a
        // link it removes the link and not what it points to.
        fs::remove_all(leftover);
    }
}

}  // namespace
}  // namespace engine

/*
 * Checks the three outcomes of reading a path: its text, the news that nothing is there, or a
 * reason why it could not be read. The tests use real files in a temporary directory that is made
 * before a test and removed after it.
 */
#include "engine/FileReader.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "support/UnreadablePaths.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class FileReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart and the test name keeps tests apart; the
        // directory is emptied first in case an earlier run left one behind.
        dir_ = fs::temp_directory_path() / ("onestroke-reader-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

TEST_F(FileReaderTest, ReadsWholeFilesAndTellsMissingFromUnreadable) {
    // The length of 5 is needed: without it the string would end at the zero byte and "b" would
    // never be written.
    std::ofstream(dir_ / "plain", std::ios::binary) << std::string("a\r\n\0b", 5);
    fs::create_symlink(dir_ / "nowhere", dir_ / "dangling");

    const FileReader::Result plain = FileReader::read(dir_ / "plain");
    EXPECT_EQ(plain.text, std::string("a\r\n\0b", 5));
    EXPECT_FALSE(plain.missing);
    EXPECT_EQ(plain.error, "");
    // Files under /proc say they hold nothing and still have text.
    EXPECT_NE(FileReader::read("/proc/self/status").text.value_or("").find("VmRSS"), std::string::npos);

    // A link whose target does not exist counts as missing, just like a name that is not there.
    for (const char* name : {"absent", "dangling"}) {
        const FileReader::Result missing = FileReader::read(dir_ / name);
        EXPECT_FALSE(missing.text) << name;
        EXPECT_TRUE(missing.missing) << name;
    }
}

TEST_F(FileReaderTest, WhatCannotBeReadGivesAReasonInsteadOfThrowingOrBlocking) {
    for (const test::UnreadablePath& c : test::unreadablePaths()) {
        const fs::path at = dir_ / c.name;
        c.make(at);
        const FileReader::Result read = FileReader::read(at);
        EXPECT_FALSE(read.text) << c.name;
        EXPECT_FALSE(read.missing) << c.name;
        EXPECT_EQ(read.error, c.reason) << c.name;
    }
}

}  // namespace
}  // namespace engine

/*
 * Makes the game's sounds and checks them as a player would meet them: as WAV bytes. Most tests
 * encode a sound in memory and read header fields or samples back with the small decoders here;
 * one writes the files twice to disk and compares them. Working on decoded 16-bit values means
 * that rounding in the encoder is tested too.
 */
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "Sounds.h"
#include "Synth.h"
#include "Wav.h"

namespace soundgen {
namespace {

namespace fs = std::filesystem;

// Low byte first, as WAV stores numbers: 0x44 0xAC reads as 0xAC44, 44100. Without the casts to
// unsigned char, a byte from 0x80 up could turn negative and spoil the upper bits.
std::uint16_t read16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}

std::uint32_t read32(const std::string& b, std::size_t at) {
    return read16(b, at) | static_cast<std::uint32_t>(read16(b, at + 2)) << 16;
}

// The samples as a player reads them back from the file.
std::vector<int> decode(const std::string& wav) {
    std::vector<int> samples;
    // The samples start after the 44 header bytes; a single byte left at the end is skipped. The
    // cast to int16_t brings the sign back: 0xFFFF becomes -1.
    for (std::size_t at = 44; at + 1 < wav.size(); at += 2) {
        samples.push_back(static_cast<std::int16_t>(read16(wav, at)));
    }
    return samples;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Largest bend between neighbouring samples, away from the loop point.
int largestBend(const std::vector<int>& s) {
    // The bend is the change in slope: 0, 10, 20 gives 0, while 0, 10, 0 gives 20. Fewer than
    // three samples give 0.
    int largest = 0;
    for (std::size_t i = 1; i + 1 < s.size(); ++i) {
        largest = std::max(largest, std::abs(s[i - 1] - 2 * s[i] + s[i + 1]));
    }
    return largest;
}

TEST(SoundgenTest, WritesTheSameFilesEveryRun) {
    const fs::path dir = fs::temp_directory_path() / ("onestroke-soundgen-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    ASSERT_TRUE(writeSounds(dir / "first"));
    ASSERT_TRUE(writeSounds(dir / "second"));
    for (const char* name : {"click", "push", "win", "bgmusic"}) {
        SCOPED_TRACE(name);
        const std::string first = readFile(dir / "first" / (std::string(name) + ".wav"));
        // An unreadable file comes back as an empty string, and two of those would be equal, so
        // the size is checked first.
        EXPECT_GT(first.size(), 44u);
        EXPECT_EQ(first, readFile(dir / "second" / (std::string(name) + ".wav")));
    }
    fs::remove_all(dir);
}

TEST(SoundgenTest, FilesAreMono16BitPcmAt44100) {
    const std::string wav = encodeWav(click().samples);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(read32(wav, 4), wav.size() - 8);
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(read16(wav, 20), 1);  // PCM
    EXPECT_EQ(read16(wav, 22), 1);  // mono
    EXPECT_EQ(read32(wav, 24), 44100u);
    EXPECT_EQ(read32(wav, 28), 44100u * 2);
    EXPECT_EQ(read16(wav, 32), 2);
    EXPECT_EQ(read16(wav, 34), 16);
    EXPECT_EQ(wav.substr(36, 4), "data");
    EXPECT_EQ(read32(wav, 40), wav.size() - 44);
}

TEST(SoundgenTest, EffectsAreShortAudibleAndSilentAtBothEnds) {
    for (const Sound& sound : {click(), push(), win()}) {
        SCOPED_TRACE(sound.name);
        const std::vector<int> s = decode(encodeWav(sound.samples));
        ASSERT_FALSE(s.empty());
        EXPECT_LT(s.size(), 2u * kSampleRate);
        int peak = 0;
        for (int v : s) {
            peak = std::max(peak, std::abs(v));
        }
        EXPECT_GT(peak, 10000);
        // A jump from or to silence is what clicks.
        EXPECT_LE(std::abs(s.front()), 50);
        EXPECT_LE(std::abs(s.back()), 50);
    }
}

TEST(SoundgenTest, MusicLoopsWithoutASeam) {
    const Sound music = bgmusic();
    EXPECT_TRUE(music.loops);
    const std::vector<int> s = decode(encodeWav(music.samples));
    EXPECT_GE(s.size(), 20u * kSampleRate);
    // Played around, the last samples flow into the first ones no more
    // sharply than anywhere inside the loop.
    const std::size_t n = s.size();
    // The same bend as in largestBend(), but taken across the seam, with s[0] following s[n - 1].
    const int bendAtEnd = std::abs(s[n - 2] - 2 * s[n - 1] + s[0]);
    const int bendAtStart = std::abs(s[n - 1] - 2 * s[0] + s[1]);
    const int inside = largestBend(s);
    EXPECT_LE(bendAtEnd, inside);
    EXPECT_LE(bendAtStart, inside);
    // A steep but steady slope over the seam has little bend, so the step itself is limited as
    // well.
    EXPECT_LE(std::abs(s[n - 1] - s[0]), inside * 4);
}

}  // namespace
}  // namespace soundgen

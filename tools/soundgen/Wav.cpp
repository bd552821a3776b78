/*
 * Encodes sounds as WAV images in memory and writes them out. Each file is built whole before it
 * is opened, so the header sizes are known up front. Writing stops at the first failure, and files
 * finished before it stay on disk.
 */
#include "Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>

#include "Sounds.h"
#include "Synth.h"

namespace soundgen {
namespace {

// Low byte first, as WAV requires, whatever the byte order of the host.
void put16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>(v >> 8);
}

void put32(std::string& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xffff));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace

std::string encodeWav(const std::vector<float>& samples) {
    constexpr std::uint16_t kChannels = 1;
    constexpr std::uint16_t kBytesPerSample = 2;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * kBytesPerSample);

    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own tag and size field: the 44 header bytes less 8.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, kChannels);
    put32(out, kSampleRate);
    put32(out, kSampleRate * kChannels * kBytesPerSample);
    put16(out, kChannels * kBytesPerSample);
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    for (float s : samples) {
        // Clamping comes first so a sample beyond full scale flattens instead of wrapping to the
        // opposite sign. For example, 0.7 becomes 22937.
        const long v = std::lround(std::clamp(s, -1.f, 1.f) * 32767.f);
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return out;
}

bool writeSounds(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::cerr << "soundgen: cannot create " << dir.string() << ": " << ec.message() << '\n';
        return false;
    }
    for (const Sound& sound : allSounds()) {
        const std::filesystem::path file = dir / (sound.name + ".wav");
        const std::string bytes = encodeWav(sound.samples);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffered bytes, so the check below also catches errors that appear
        // only then.
        out.close();
        if (!out) {
            std::cerr << "soundgen: cannot write " << file.string() << '\n';
            return false;
        }
    }
    return true;
}

}  // namespace soundgen

#pragma once
// 16-bit PCM mono WAV at kSampleRate, the form every audio backend reads.
#include <filesystem>
#include <string>
#include <vector>

namespace soundgen {

std::string encodeWav(const std::vector<float>& samples);

// Writes one "<name>.wav" per sound into `dir`, creating it. On failure an
// error naming the file goes to stderr and the result is false.
bool writeSounds(const std::filesystem::path& dir);

}  // namespace soundgen

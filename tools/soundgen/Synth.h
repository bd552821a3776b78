#pragma once
// The few building blocks the game's sounds are made of: notes with smooth
// envelopes mixed into a buffer of mono samples in [-1, 1]. No randomness and
// no clock, so the same build always writes the same bytes.
#include <array>
#include <vector>

namespace soundgen {

constexpr int kSampleRate = 44100;

struct Note {
    double start = 0.0;      // seconds from the start of the buffer
    double length = 0.1;     // seconds, the release included
    double frequency = 440.0;
    double amplitude = 1.0;
    double attack = 0.005;   // seconds of raised-cosine fade in
    double release = 0.02;   // seconds of raised-cosine fade out, ending at exactly 0
    double decay = 0.0;      // exponential decay per second; 0 holds the level
    double glide = 1.0;      // frequency ratio reached by the end (pitch sweep)
    std::array<double, 3> partials{1.0, 0.0, 0.0};  // weights of 1x, 2x and 3x the frequency
};

double midiFrequency(int midiNote);

// Samples needed to hold every note to its end.
std::size_t samplesFor(const std::vector<Note>& notes);

// Adds the note to `out`. With `wrap`, whatever runs past the end continues
// at the start, so a loop's last notes ring on into its first beat.
void mix(std::vector<float>& out, const Note& note, bool wrap);

// Scales so the loudest sample has magnitude `peak`.
void normalize(std::vector<float>& samples, float peak);

}  // namespace soundgen

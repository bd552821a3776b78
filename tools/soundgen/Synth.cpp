/*
 * Additive synthesis of notes into a mono float buffer. Times in seconds become sample counts
 * through one rounding helper, so sizing a buffer and filling it agree. Mixing sums each note's
 * partials under its envelope and decay onto what the buffer already holds, without limiting, so
 * normalize belongs after the last mix.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundgen {
namespace {

std::size_t toSamples(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * kSampleRate));
}

// Raised-cosine fades: no corner at either end, so nothing clicks.
double envelope(std::size_t i, std::size_t count, std::size_t attack, std::size_t release) {
    double gain = 1.0;
    if (i < attack) {
        gain *= 0.5 * (1.0 - std::cos(std::numbers::pi * static_cast<double>(i) / static_cast<double>(attack)));
    }
    std::size_t releaseStart = count - release;
    if (i >= releaseStart) {
        // The + 1 brings t to exactly 1 on the last sample, where the gain reaches 0.
        double t = static_cast<double>(i - releaseStart + 1) / static_cast<double>(release);
        gain *= 0.5 * (1.0 + std::cos(std::numbers::pi * t));
    }
    return gain;
}

}  // namespace

double midiFrequency(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

std::size_t samplesFor(const std::vector<Note>& notes) {
    std::size_t count = 0;
    for (const Note& note : notes) {
        // Start and length are rounded separately, as in mix; rounding their sum could come out
        // one sample short.
        count = std::max(count, toSamples(note.start) + toSamples(note.length));
    }
    return count;
}

void mix(std::vector<float>& out, const Note& note, bool wrap) {
    const std::size_t first = toSamples(note.start);
    const std::size_t count = toSamples(note.length);
    const std::size_t attack = std::max<std::size_t>(1, toSamples(note.attack));
    const std::size_t release = std::clamp<std::size_t>(toSamples(note.release), 1, count);
    // Makes the pitch move by equal ratios in equal times: 520 Hz with glide 1.5 passes about 637
    // Hz halfway and nears 780. Glide must be positive for the logarithm.
    const double sweep = std::log(note.glide) / note.length;
    double phase = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t at = first + i;
        if (at >= out.size()) {
            if (!wrap || out.empty()) {
                break;
            }
            at %= out.size();
        }
        const double t = static_cast<double>(i) / kSampleRate;
        double wave = 0.0;
        for (std::size_t p = 0; p < note.partials.size(); ++p) {
            wave += note.partials[p] * std::sin(phase * static_cast<double>(p + 1));
        }
        const double gain = note.amplitude * std::exp(-note.decay * t) * envelope(i, count, attack, release);
        out[at] += static_cast<float>(gain * wave);
        // Phase is accumulated so the wave stays continuous while the frequency changes.
        phase += 2.0 * std::numbers::pi * note.frequency * std::exp(sweep * t) / kSampleRate;
    }
}

void normalize(std::vector<float>& samples, float peak) {
    float loudest = 0.f;
    for (float s : samples) {
        loudest = std::max(loudest, std::fabs(s));
    }
    if (loudest > 0.f) {
        for (float& s : samples) {
            s *= peak / loudest;
        }
    }
}

}  // namespace soundgen

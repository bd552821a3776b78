#include "Sounds.h"

#include <array>

#include "Synth.h"

namespace soundgen {
namespace {

std::vector<float> render(const std::vector<Note>& notes, float peak) {
    std::vector<float> out(samplesFor(notes), 0.f);
    for (const Note& note : notes) {
        mix(out, note, false);
    }
    normalize(out, peak);
    return out;
}

}  // namespace

// A short dry tick for every button.
Sound click() {
    std::vector<Note> notes = {
        {.start = 0.0, .length = 0.05, .frequency = 1900.0, .amplitude = 1.0, .attack = 0.001,
         .release = 0.02, .decay = 70.0, .glide = 0.7, .partials = {1.0, 0.25, 0.0}},
        {.start = 0.0, .length = 0.05, .frequency = 950.0, .amplitude = 0.5, .attack = 0.001,
         .release = 0.02, .decay = 50.0, .glide = 0.8, .partials = {1.0, 0.0, 0.0}},
    };
    return {"click", render(notes, 0.7f)};
}

// A soft rising blip for each travelled link.
Sound push() {
    std::vector<Note> notes = {
        {.start = 0.0, .length = 0.16, .frequency = 520.0, .amplitude = 1.0, .attack = 0.004,
         .release = 0.06, .decay = 16.0, .glide = 1.5, .partials = {1.0, 0.25, 0.1}},
    };
    return {"push", render(notes, 0.6f)};
}

// A bright rising arpeggio, C E G C, that rings out.
Sound win() {
    std::vector<Note> notes;
    const std::array<int, 4> arpeggio = {72, 76, 79, 84};
    for (std::size_t i = 0; i < arpeggio.size(); ++i) {
        notes.push_back({.start = 0.11 * static_cast<double>(i), .length = 0.95,
                         .frequency = midiFrequency(arpeggio[i]), .amplitude = 1.0,
                         .attack = 0.005, .release = 0.35, .decay = 3.5, .glide = 1.0,
                         .partials = {1.0, 0.4, 0.15}});
    }
    return {"win", render(notes, 0.7f)};
}

// Four slow chords at 80 beats a minute, eight beats each: 24 seconds. Every
// note is mixed around the loop, so the last chord's tail and the last plucks
// ring on into the first beat and the seam sounds like any other moment.
Sound bgmusic() {
    constexpr double kBeat = 60.0 / 80.0;
    constexpr int kBeatsPerChord = 8;
    constexpr double kChord = kBeat * kBeatsPerChord;
    struct Chord {
        int bass;
        std::array<int, 4> tones;
    };
    const std::array<Chord, 4> chords = {{
        {45, {57, 60, 64, 67}},  // A minor 7
        {41, {53, 57, 60, 64}},  // F major 7
        {48, {55, 60, 64, 67}},  // C major
        {43, {55, 59, 62, 67}},  // G major
    }};
    const std::array<int, kBeatsPerChord> pluckOrder = {0, 2, 1, 3, 2, 1, 3, 2};

    std::vector<Note> notes;
    for (std::size_t c = 0; c < chords.size(); ++c) {
        const double start = kChord * static_cast<double>(c);
        notes.push_back({.start = start, .length = kChord + 0.4, .frequency = midiFrequency(chords[c].bass),
                         .amplitude = 0.22, .attack = 0.3, .release = 1.2, .decay = 0.08,
                         .glide = 1.0, .partials = {1.0, 0.3, 0.0}});
        for (int tone : chords[c].tones) {
            // Pads overlap the next chord by their release: a slow crossfade.
            notes.push_back({.start = start, .length = kChord + 0.8, .frequency = midiFrequency(tone),
                             .amplitude = 0.1, .attack = 1.2, .release = 1.6, .decay = 0.0,
                             .glide = 1.0, .partials = {1.0, 0.2, 0.05}});
        }
        for (int b = 0; b < kBeatsPerChord; ++b) {
            const int tone = chords[c].tones[static_cast<std::size_t>(pluckOrder[static_cast<std::size_t>(b)])] + 12;
            notes.push_back({.start = start + kBeat * b, .length = 1.6, .frequency = midiFrequency(tone),
                             .amplitude = 0.12, .attack = 0.01, .release = 0.5, .decay = 2.2,
                             .glide = 1.0, .partials = {1.0, 0.12, 0.03}});
        }
    }

    const std::size_t loopSamples = static_cast<std::size_t>(kChord * static_cast<double>(chords.size()) * kSampleRate);
    std::vector<float> out(loopSamples, 0.f);
    for (const Note& note : notes) {
        mix(out, note, true);
    }
    normalize(out, 0.45f);
    return {"bgmusic", std::move(out), true};
}

std::vector<Sound> allSounds() { return {click(), push(), win(), bgmusic()}; }

}  // namespace soundgen

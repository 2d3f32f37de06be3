/*
 * Synthesises the test signals by adding decaying sines and noise bursts into one zeroed buffer,
 * beat by beat. make() places the sounds and clips the sum at the end; the add functions mix onto
 * what is already there and stop at the end of the buffer.
 */
#include "BeatMaterial.h"

#include <cmath>
#include <cstdint>

namespace beat_material {

namespace {

// A small linear congruential generator, so the noise is the same on every run.
struct Noise {
    uint32_t state = 0x1234567u;
    float next() {
        state = state * 1664525u + 1013904223u;
        // The shift leaves 24 bits, 0 to 16777215, which a float holds exactly; taking off 2^23
        // and dividing by it gives -1 up to just below 1.
        return float(int32_t(state >> 8) - (1 << 23)) / float(1 << 23);
    }
};

void addClick(std::vector<float>& out, size_t at, double rate, bool accent) {
    const double frequency = accent ? 1500.0 : 1000.0;
    const auto length = size_t(0.02 * rate);
    for (size_t i = 0; i < length && at + i < out.size(); ++i) {
        const double t = double(i) / rate;
        out[at + i] += float((accent ? 0.9 : 0.6) * std::sin(2 * M_PI * frequency * t) * std::exp(-t * 250.0));
    }
}

void addKick(std::vector<float>& out, size_t at, double rate) {
    double phase = 0.0;
    const auto length = size_t(0.25 * rate);
    for (size_t i = 0; i < length && at + i < out.size(); ++i) {
        const double t = double(i) / rate;
        // The pitch falls from 140 Hz towards 50 Hz, so the phase is summed sample by sample;
        // sin(2 pi f t) with a changing f would sweep wrongly.
        phase += 2 * M_PI * (50.0 + 90.0 * std::exp(-t * 30.0)) / rate;
        out[at + i] += float(0.8 * std::sin(phase) * std::exp(-t * 12.0));
    }
}

void addSnare(std::vector<float>& out, size_t at, double rate, Noise& noise) {
    const auto length = size_t(0.15 * rate);
    for (size_t i = 0; i < length && at + i < out.size(); ++i) {
        const double t = double(i) / rate;
        const double body = 0.3 * std::sin(2 * M_PI * 190.0 * t) * std::exp(-t * 35.0);
        out[at + i] += float(body + 0.45 * noise.next() * std::exp(-t * 22.0));
    }
}

void addHat(std::vector<float>& out, size_t at, double rate, Noise& noise) {
    const auto length = size_t(0.04 * rate);
    float previous = 0.0f;
    for (size_t i = 0; i < length && at + i < out.size(); ++i) {
        const double t = double(i) / rate;
        const float white = noise.next();
        // The difference of neighbouring noise samples weakens the lows, which leaves a bright
        // hiss.
        out[at + i] += float(0.18 * (white - previous) * std::exp(-t * 90.0));
        previous = white;
    }
}

} // namespace

std::vector<float> make(Kind kind, double bpm, double beats, double rate) {
    const double beatFrames = 60.0 * rate / bpm;
    std::vector<float> out(size_t(beats * beatFrames), 0.0f);
    Noise noise;
    // A fraction of a beat still gets its onset: 2.5 beats give a buffer of 2.5 beats and three
    // passes, the last one cut off by the buffer's end.
    const auto whole = int(std::ceil(beats));
    for (int beat = 0; beat < whole; ++beat) {
        // Each position is rounded from the beat number, not added up from a rounded step, so
        // rounding errors do not build up into a tempo drift.
        const auto at = size_t(std::llround(beat * beatFrames));
        const auto half = size_t(std::llround((beat + 0.5) * beatFrames));
        if (kind == Kind::kClicks) {
            addClick(out, at, rate, beat % 4 == 0);
            continue;
        }
        // Four-beat pattern: kick on steps 0 and 2 and half a beat after 2, snare on 1 and 3, hats
        // on every half beat.
        const int step = beat % 4;
        if (step == 0 || step == 2)
            addKick(out, at, rate);
        if (step == 2)
            addKick(out, half, rate);
        if (step == 1 || step == 3)
            addSnare(out, at, rate, noise);
        addHat(out, at, rate, noise);
        addHat(out, half, rate, noise);
    }
    // Overlapping sounds can add up to more than full scale.
    for (float& v : out)
        v = std::fmax(-1.0f, std::fmin(1.0f, v));
    return out;
}

} // namespace beat_material

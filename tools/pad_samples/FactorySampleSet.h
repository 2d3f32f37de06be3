// The Fiskel factory sample set: kits (sixteen hits, one per equal slot, so that slicing
// puts one hit on each pad), one-bar drum loops of sixteen steps (named with their tempo
// first, as the factory browser reads it), and single drums, percussion and tonal hits.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "PadSampleSynth.h"

namespace pad_samples {

struct FactorySample {
    enum class Kind { Kit, Loop, Single };
    std::string path; // relative to the instrument's factory folder, e.g. "Kits/Analog Kit.wav"
    Kind kind = Kind::Single;
    int tempo = 120;
    int channels = 1;
    int rate = 44100;
    size_t frames = 0;
    size_t slotFrames = 0;  // kits: frames per hit; loops: frames per step
    std::vector<float> pcm; // interleaved
};

// A drum loop: sixteen steps a bar of its tracks' hits (synthesized at 44.1 kHz), repeated
// over `bars` bars, stereo, peak 0.9, its last 5 ms faded.
struct Track {
    Hit hit;
    const char* steps; // 16 characters: 'x' full, 'o' soft, anything else silent
    float pan;         // -1 left .. 1 right
    float gain;
};

struct LoopSpec {
    const char* path;
    int tempo;
    int character;
    std::vector<Track> tracks;
    float swing; // fraction of a step that the even steps are late
    bool crushed;
};

FactorySample loop(const LoopSpec& spec, int bars = 1);

std::vector<FactorySample> fiskelFactorySamples();
// Writes every sample below `folder` as 16-bit WAV; false (with a message) on failure.
bool writeFactorySamples(const std::string& folder, const std::vector<FactorySample>& samples);

} // namespace pad_samples

// Synthesized drum, percussion and tonal hits at 44.1 kHz, mono, centred, peak near 0.9. Every
// sound is deterministic: its noise comes from a seeded generator.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pad_samples {

constexpr int kRate = 44100;
using Mono = std::vector<float>;

enum class Hit {
    Kick,
    Kick808,
    KickHard,
    Snare,
    SnareTight,
    Clap,
    Rim,
    HatClosed,
    HatOpen,
    HatPedal,
    TomLow,
    TomMid,
    TomHigh,
    Crash,
    Ride,
    Cowbell,
    Clave,
    CongaLow,
    CongaHigh,
    Bongo,
    Shaker,
    Tambourine,
    Agogo,
    Guiro,
    Zap,
    Noise,
    Blip,
    OrchestraStab,
    BrassStab,
    SynthChord,
    BassHit,
    VoxAh,
    Bell,
    Pluck,
    SubDrop,
    Metal
};

// A hit with a character (0..3) that shifts its tuning and colour: kits differ by it.
Mono synthesize(Hit hit, int character = 0);

// Mixes `sound` into `into` at `frame` with a gain (grows `into` as needed).
void mixAt(Mono& into, const Mono& sound, size_t frame, float gain = 1.0f);
// Takes out any offset (a 10 Hz high-pass, so no sample carries DC into the output) and
// scales to a peak of `peak` (silence stays silence).
void normalize(Mono& sound, float peak = 0.9f);

} // namespace pad_samples

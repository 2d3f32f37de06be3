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

// The tonal voices the hits are made of, at any pitch.
// A sine whose frequency glides exponentially from `from` to `to`.
Mono sweptSine(float seconds, float from, float to, float glide, float decay);
// `b` x gainB added to `a`.
Mono add(const Mono& a, const Mono& b, float gainB = 1.0f);
// A band-limited-enough saw chord with a decaying low pass.
Mono sawChord(const std::vector<float>& hz, float seconds, float decay, float brightness);
// A pulse through three formant resonators (a vowel's first three formants in Hz).
struct Formants {
    float f1, f2, f3;
};
Mono formantVoice(float hz, float seconds, const Formants& formants);
// The vowel "ah".
Mono vowel(float hz, float seconds);
// Two-operator FM bell.
Mono fmBell(float hz, float seconds);
// Karplus-Strong string.
Mono pluck(float hz, float seconds, uint32_t seed);

// Mixes `sound` into `into` at `frame` with a gain (grows `into` as needed).
void mixAt(Mono& into, const Mono& sound, size_t frame, float gain = 1.0f);
// Takes out any offset (a 10 Hz high-pass, so no sample carries DC into the output) and
// scales to a peak of `peak` (silence stays silence).
void normalize(Mono& sound, float peak = 0.9f);

} // namespace pad_samples

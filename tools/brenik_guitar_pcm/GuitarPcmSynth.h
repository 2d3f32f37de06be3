// Building blocks of the wave-sequence instrument's synthesized PCM bank, at 48 kHz mono:
// a plucked-string waveguide (loss filter, pick position, pitch glides), additive tones
// whose partials repeat exactly over a loop, resonators for guitar bodies and knocks, an
// amp-style drive, and the loop and level tools that turn a take into a bank sample.
// Everything is deterministic: noise comes from seeded generators, nothing reads a clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace brenik_guitar_pcm {

inline constexpr double kRate = 48000.0;
using Mono = std::vector<float>;

// MIDI key to Hz, key 69 at 440 Hz.
double KeyHz(double key);
size_t Frames(double seconds);

// A seeded noise source in -1..1.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {}
    float next();

private:
    uint32_t state_;
};

// One string of the waveguide: a delay line of one period closed by a one-zero loss
// filter, read with cubic interpolation so any pitch (and a gliding one) is exact.
struct StringSpec {
    double hz = 110.0;
    double t60 = 2.0;        // seconds in which the fundamental falls 60 dB
    double damping = 0.25;   // loss filter weight: 0 keeps the highs, 0.5 dulls them most
    double pick = 0.15;      // where it is plucked, as a fraction of the string from the bridge
    double softness = 0.3;   // smoothing of the pluck: 0 a hard pick, 0.9 a soft fingertip
    double noise = 0.35;     // share of noise in the pluck beside its triangle shape
    double level = 1.0;
    uint32_t seed = 1;
    // Pitch factor over time (1 = hz); empty for a steady pitch.
    std::function<double(size_t frame)> glide;
};

// The string plucked at `startFrame`, `frames` long (silence before the pluck).
Mono PluckString(const StringSpec& spec, size_t frames, size_t startFrame = 0);

// A two-pole resonator's band of a signal: centre Hz, decay time (60 dB) in seconds.
struct Mode {
    double hz;
    double t60;
    double gain;
};
// The signal plus its resonances (a guitar body, a knocked top).
Mono Resonate(const Mono& in, const std::vector<Mode>& modes, double dry = 1.0);

// One-pole filters in place.
void LowPass(Mono& x, double hz);
void HighPass(Mono& x, double hz);
// An amp: pre-emphasis, tanh drive and a cabinet-like two-stage low pass.
void Drive(Mono& x, double drive, double cabinetHz);

// A partial of an additive tone. Its amplitude rises over `attack` seconds to `peak`,
// then moves towards `steady` with time constant `decay` and is exactly `steady` from the
// loop start on. `ratio` multiplies the tone's frequency; `detune` in cents.
struct Partial {
    double ratio = 1.0;
    double peak = 1.0;
    double steady = 1.0;
    double attack = 0.005;
    double decay = 0.2;
    double detune = 0.0;
};
// A tone of `loopFrames`-periodic partials: from `loopStart` on, the signal repeats every
// `loopFrames` samples exactly. Partial frequencies are rounded to whole cycles per loop;
// LoopFramesFor gives a loop length in which the tone's own frequency is whole.
Mono AdditiveTone(double hz, const std::vector<Partial>& partials, size_t loopStart, size_t loopFrames,
                  uint32_t seed);
size_t LoopFramesFor(double hz, double approxSeconds);
// Partials of a saw-like spectrum up to `top` Hz with a brightness roll-off (1 = plain saw).
std::vector<Partial> SawPartials(double hz, double top, double rolloff, double peak, double steady,
                                 double attack, double decay);

// A loop length close to `approxSeconds` that holds a whole number of `hz` periods as
// nearly as possible, for waveguide and other near-periodic takes.
size_t PeriodLoopFrames(double hz, double approxSeconds);

// Keeps the level steady from `from` on: the signal's RMS (over windows of `window`
// frames) is brought back to its value at `from`, so a loop there does not jump.
void HoldLevelFrom(Mono& x, size_t from, size_t window);
// Makes [loopStart, loopStart + loopFrames) loop smoothly: its last `fade` frames blend
// into the frames before the loop start (equal power for unrelated material, linear for
// material of matching phase). Cuts the take after the loop and one guard frame equal to
// the loop's first, so interpolation across the loop end reads the right neighbour.
void CrossfadeLoop(Mono& x, size_t loopStart, size_t loopFrames, size_t fade, bool equalPower);

// Fades the last `frames` to zero.
void FadeOut(Mono& x, size_t frames);
// Mixes `sound` into `into` at `frame` with a gain (grows `into` as needed).
void MixInto(Mono& into, const Mono& sound, size_t frame, double gain = 1.0);
// Scales to a peak of `peak` (silence stays silence).
void Normalize(Mono& x, double peak);
// The peak magnitude.
double Peak(const Mono& x);

} // namespace brenik_guitar_pcm

#pragma once

// The keyboard voice's slow state, advanced 690 times a second: the filter and amplitude
// envelopes, the update timing and the modulation generators (MG). Plain functions over
// plain records, so the tone generator and the tests drive them the same way.

#include <cstdint>

namespace velmar::pellux::plugin {

inline constexpr int32_t kKrevisUpdateRate = 690;

// Counts samples towards the next update: Tick adds 690 and reports an update when the
// accumulator reaches the sample rate; then `samples` is how many samples it lasts.
struct KrevisUpdateClock {
    int32_t accumulator = 0;
    // True when an update is due; n = ceil((R - accumulator) / 690) after the subtraction.
    bool Tick(int32_t rate, int32_t& samples) noexcept {
        accumulator += kKrevisUpdateRate;
        if (accumulator < rate)
            return false;
        accumulator -= rate;
        samples = (rate - accumulator + kKrevisUpdateRate - 1) / kKrevisUpdateRate;
        return true;
    }
};

enum KrevisEgState : int32_t {
    kEgAttack = 0,
    kEgTopHold = 1,
    kEgDecay = 2,
    kEgRelease = 4,
    kEgStop = 5,
    kEgRestart = 6,
    kEgOff = 7,
};

// Envelope times and levels (normalised), the key-tracking amounts of hold, decay and
// release already folded in (clamp(time + F x amount)).
struct KrevisEgTimes {
    float attack = 0.0f;
    float hold = 0.0f;
    float decay = 0.0f;
    float sustain = 0.0f;
    float release = 0.0f;
};

struct KrevisEnvelope {
    float value = 0.0f;
    int32_t state = kEgOff;
    int32_t holdCounter = 0;
};

// What an amplitude envelope update asks of its voice.
enum class KrevisEgEvent { kNone, kHoldEnded, kEnded, kRestart };

// F: how far the key lies from the key-tracking centre, in the envelope time scale.
// Inline: the voice update calls these several times for each voice, 690 times a second.
inline float KrevisKeyScale(int key, int center, float lower, float upper) noexcept {
    return float(key - center) * (key < center ? lower : upper) / 96.0f;
}
inline float KrevisClamp01(float x) noexcept {
    return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
}

// Filter envelope: attack, top hold, decay/sustain, release to off.
void KrevisFilterEgUpdate(KrevisEnvelope& eg, const KrevisEgTimes& t, int32_t n, int32_t rate) noexcept;
// Amplitude envelope; kHoldEnded tells a KeyOff timbre that its hold is over (the envelope
// then stays in top hold until released), kEnded that the voice ends, kRestart that a
// pending note may start on the voice.
KrevisEgEvent KrevisAmpEgUpdate(KrevisEnvelope& eg, const KrevisEgTimes& t, int32_t n, int32_t rate,
                                bool keyOffControl) noexcept;

// One modulation generator.
struct KrevisMg {
    float phase = -1.0f;     // -1..1, a cycle spans two units
    float output = 0.0f;     // -0.5..0.5
    float held = 0.5f;       // sample & hold value
    uint16_t shift = 0x6D70; // sample & hold register
    bool wrapped = false;

    // Output of the waveform (0 triangle, 1 saw down, 2 saw up, 3 rectangle, 4 S&H) at the phase.
    void ComputeOutput(int waveform) noexcept;
    // Free-running phase over n samples at "MG Frequency" f (0..1).
    void Advance(float frequency, int32_t n, int32_t rate) noexcept;
    // Key sync and tempo wrap: phase -1, wrap flag, output at once.
    void Restart(int waveform) noexcept;
};

// Free-running MG rate in cycles per second at "MG Frequency" f.
double KrevisMgFrequencyHz(float frequency) noexcept;

// Tempo-synced MG cycle in samples: rate x 2.5 x clocks x times / tempo.
double KrevisMgCycleSamples(double rate, int clocks, int times, double tempo) noexcept;
// Clock counts of "MG Base Note" (24 per quarter note).
int KrevisMgBaseNoteClocks(int index) noexcept;

} // namespace velmar::pellux::plugin

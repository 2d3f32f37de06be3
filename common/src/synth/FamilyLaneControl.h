#pragma once

// The control-rate steps the family's four-lane tone generators share: envelope stages and
// steps, MG shapes and phases, and the parking of a note on a lane that still fades. They
// work on any voice store whose group holds the named per-lane arrays, so every tone
// generator keeps its own layout; all inline, so nothing here costs a call on the render
// thread.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "plugin/CParameter.h"
#include "synth/FilterTable.h"
#include "synth/SynthTempoClock.h"

namespace velmar::sorvik::plugin::synth {

// Envelope stages of a lane, shared by the voice updates and the note handling.
enum FamilyEgStage : int {
    kEgAttack = 0,
    kEgDecay = 1,
    kEgRelease = 3,
    kEgFastRelease = 4,
    kEgRestart = 5,
    kEgFinished = 6
};

namespace lane_control {

inline constexpr int kVcos = 4;
inline constexpr int kAllVcos = 15;

inline float clamp01(float x) noexcept {
    return std::clamp(x, 0.0f, 1.0f);
}

// Linear interpolation in a table of 129 entries at x in 0..128 (NaN reads the first).
inline float interpolate129(const float* table, float x) noexcept {
    if (!(x > 1e-5f))
        return table[0];
    if (x >= 128.0f)
        return table[128];
    const int i = int(x);
    return table[i] + (table[i + 1] - table[i]) * (x - float(i));
}

// Unipolar and bipolar values of an MG waveform at phase x (-1..1); not sample and hold.
inline void shapeMg(int waveform, float x, float& u, float& b) noexcept {
    switch (waveform) {
    case 0:
        b = 1.0f - 2.0f * std::fabs(x);
        u = 1.0f - std::fabs(x);
        break;
    case 1:
        b = -x;
        u = 0.5f - 0.5f * x;
        break;
    case 2:
        b = x;
        u = 0.5f + 0.5f * x;
        break;
    default:
        b = x < 0.0f ? 1.0f : -1.0f;
        u = x < 0.0f ? 1.0f : 0.0f;
        break;
    }
}

// Phase step of a free-running MG at speed s (0..1) over `samples` samples.
inline float freeMgIncrement(float s, int samples, float sr) noexcept {
    return (0.01f + 199.9f * s * s * s) * float(samples) / sr;
}

// Moves a phase on; true when it wraps from 1 back to -1.
inline bool advancePhase(float& phase, float increment) noexcept {
    phase += increment;
    if (phase < 1.0f)
        return false;
    phase -= 2.0f;
    return true;
}

// Multiples of a tempo-synced MG's clock period, by its speed destination (-1..1).
inline float tempoSyncFactor(float speed) noexcept {
    static constexpr float kMultipliers[17] = {1.0f / 16, 1.0f / 12, 1.0f / 8, 1.0f / 6, 1.0f / 4, 1.0f / 3,
                                               1.0f / 2,  2.0f / 3,  1.0f,     1.5f,     2.0f,     3.0f,
                                               4.0f,      6.0f,      8.0f,     12.0f,    16.0f};
    const int index = CParameter::QuantizeToInt(clamp01(0.5f + 0.5f * speed), 17, 0);
    return kMultipliers[std::clamp(index, 0, 16)];
}

// One voice MG's outputs: waveform 4 is sample and hold, a new value from the noise
// register after each wrap of the phase; the others are shaped from the phase. With
// `clearWrapWhenShaped` a shaped update also clears the wrap flag, so a later switch to
// sample and hold waits for the next wrap.
inline void updateVoiceMg(int waveform, float phase, int& shUpdate, uint16_t& lfsr, float& held,
                          float& unipolar, float& bipolar, bool clearWrapWhenShaped) noexcept {
    if (waveform != 4) {
        shapeMg(waveform, phase, unipolar, bipolar);
        if (clearWrapWhenShaped)
            shUpdate = 0;
        return;
    }
    if (shUpdate != 0) {
        const uint16_t previous = lfsr;
        lfsr = SynthLfsr::Step(previous);
        held = float(SynthLfsr::Sample(previous)) / 128.0f;
    }
    bipolar = held;
    unipolar = 0.5f + 0.5f * held;
    shUpdate = 0;
}

// A common MG's LED level, sample and hold (waveform 4) or shaped from the phase.
inline void updateCommonMg(int waveform, float phase, bool& shUpdate, uint16_t& lfsr, float& held,
                           float& led) noexcept {
    if (waveform == 4) {
        if (shUpdate) {
            const uint16_t previous = lfsr;
            lfsr = SynthLfsr::Step(previous);
            held = float(SynthLfsr::Sample(previous)) / 256.0f + 0.5f;
            shUpdate = false;
        }
        led = held;
        return;
    }
    float b = 0.0f;
    shapeMg(waveform, phase, led, b);
}

// The attack and decay stages both envelopes share: attack aims past 1 (1.3) and turns
// to decay on reaching 1; decay falls to the sustain level, or jumps up to it.
inline void attackOrDecay(int& state, float& level, float A, float Dc, float S, int samples,
                          float sr) noexcept {
    if (state == kEgAttack) {
        level += (1.3f - level) * float(samples) / (sr * (13.0f * A * A * A * A + 0.001f));
        if (level >= 1.0f) {
            level = 1.0f;
            state = kEgDecay;
        }
    } else if (state == kEgDecay) {
        if (S <= level)
            level += (S - level) * float(samples) / (sr * (25.0f * Dc * Dc * Dc * Dc + 0.001f));
        else
            level = S;
    }
}

// One exponential release step at release time R, never below 0.
inline void releaseStep(float& level, float R, int samples, float sr) noexcept {
    level += level * float(samples) / (sr * (-25.0f * R * R * R * R - 0.002f));
    level = std::max(level, 0.0f);
}

// The filter envelope of a lane over `samples` samples. `row(r)` reads program row r and
// `dest(d)` the lane's modulation destination d; `Slots` names the destinations.
template <class Slots, class Group, class Row, class Dest>
inline void stepFilterEg(Group& g, int lane, Row row, Dest dest, int samples, float sr) noexcept {
    const float A = clamp01(row(28) + dest(Slots::kDestVcfEgAttack));
    const float Dc = clamp01(row(29) + dest(Slots::kDestVcfEgDecay) + dest(Slots::kDestVcfEgDecayRelease));
    const float S = clamp01(row(30) + dest(Slots::kDestVcfEgSustain));
    const float R = clamp01(row(31) + dest(Slots::kDestVcfEgRelease) + dest(Slots::kDestVcfEgDecayRelease));
    float& level = g.filterEgLevel[lane];
    switch (g.filterEgState[lane]) {
    case kEgAttack:
    case kEgDecay:
        attackOrDecay(g.filterEgState[lane], level, A, Dc, S, samples, sr);
        break;
    case kEgRelease:
        if (level >= 1e-5f) {
            releaseStep(level, R, samples, sr);
        } else {
            level = 0.0f;
            g.filterEgState[lane] = kEgFinished;
        }
        break;
    default:
        break;
    }
    g.filterEgDiff[lane] = level - S;
}

// Attack, decay and release times of the amplitude envelope; in gate mode only the
// destinations move them.
struct AmpEgTimes {
    float A;
    float Dc;
    float R;
};

template <class Slots, class Row, class Dest>
inline AmpEgTimes ampEgTimes(bool gate, Row row, Dest dest) noexcept {
    return {
        clamp01((gate ? 0.0f : row(32)) + dest(Slots::kDestVcaEgAttack)),
        clamp01((gate ? 0.0f : row(33)) + dest(Slots::kDestVcaEgDecay) + dest(Slots::kDestVcaEgDecayRelease)),
        clamp01((gate ? 0.0f : row(35)) + dest(Slots::kDestVcaEgRelease) +
                dest(Slots::kDestVcaEgDecayRelease))};
}

// What the release stages of an amplitude envelope leave a lane.
enum class AmpEgStep { kGoesOn, kEnds, kRestarts };

// The release stages of a lane's amplitude envelope over `samples` samples at release time
// R: a release falls exponentially to 0.04, then halves while above `floor` (also at it with
// `halvesAtFloor`) and ends below; a fast release falls to 0 and ends on the step after; a
// restart falls to 0 and, on the step after, finishes both envelopes for the parked note
// to start. Attack, decay and a finished envelope go on.
template <class Group>
inline AmpEgStep releaseAmpEg(Group& g, int lane, float R, float floor, bool halvesAtFloor, int samples,
                              float sr) noexcept {
    float& level = g.ampEgLevel[lane];
    switch (g.ampEgState[lane]) {
    case kEgRelease:
        if (level >= 0.04f)
            releaseStep(level, R, samples, sr);
        else if (level > floor || (halvesAtFloor && level == floor))
            level *= 0.5f;
        else
            return AmpEgStep::kEnds;
        break;
    case kEgFastRelease:
        if (level == 0.0f)
            return AmpEgStep::kEnds;
        level = 0.0f;
        break;
    case kEgRestart:
        if (level == 0.0f) {
            g.ampEgState[lane] = g.filterEgState[lane] = kEgFinished;
            return AmpEgStep::kRestarts;
        }
        level = 0.0f;
        break;
    default:
        break;
    }
    return AmpEgStep::kGoesOn;
}

// A lane that ends: both envelopes finished, its gate, oscillators and active bit cleared.
template <class Group> inline void endLane(Group& g, int lane) noexcept {
    g.filterEgState[lane] = g.ampEgState[lane] = kEgFinished;
    g.ampEgLevel[lane] = 0.0f;
    g.gate[lane] = 0;
    g.activeMask &= ~(1u << lane);
    for (int k = 0; k < kVcos; ++k)
        g.vcoOn[k][lane] = 0;
}

// The PWM source of a lane: MG 2, MG 1 or the filter EG (`source` 0, 1, other), bipolar or
// unipolar.
template <class Group> inline float pwmSource(const Group& g, int lane, int source, bool bipolar) noexcept {
    switch (source) {
    case 0:
        return bipolar ? g.mg2Bipolar[lane] : g.mg2Unipolar[lane];
    case 1:
        return bipolar ? g.mg1Bipolar[lane] : g.mg1Unipolar[lane];
    default:
        return bipolar ? g.filterEgDiff[lane] : g.filterEgLevel[lane];
    }
}

// The frequency modulation source of the slave oscillators: MG 1 (`source` 0) or the
// filter EG, bipolar or unipolar.
template <class Group> inline float fmSource(const Group& g, int lane, int source, bool bipolar) noexcept {
    return source == 0 ? (bipolar ? g.mg1Bipolar[lane] : g.mg1Unipolar[lane])
                       : (bipolar ? g.filterEgDiff[lane] : g.filterEgLevel[lane]);
}

// Every oscillator's glide pitch moved towards its target over `samples` samples at
// "Portamento Time" `portamento` (0..1).
template <class Group>
inline void glide(Group& g, int lane, float portamento, int samples, float sr) noexcept {
    const float step =
        std::min(float(samples) * 4545454.5f / ((2000000.0f * portamento * portamento + 0.001f) * sr), 1.0f);
    for (int k = 0; k < kVcos; ++k)
        g.glideFrom[k][lane] += (g.pitchTarget[k][lane] - g.glideFrom[k][lane]) * step;
}

// An oscillator level x (0..1) by "VCO Level Curve": squared, linear or inverted square.
inline float levelCurve(int curve, float x) noexcept {
    switch (curve) {
    case 0:
        return x * x;
    case 1:
        return x;
    default:
        return 1.0f - (1.0f - x) * (1.0f - x);
    }
}

// Targets of the state-variable filters ("LPF12".."BPF") for a note at cutoff `cutoff`
// (0..1, modulation included), "VCF Kbd Track" `keyTrack` and resonance `resonance`: the
// ramps' cutoff coefficient, damping and input trim.
struct SvfTargets {
    float cutoff;
    float resonance;
    float trim;
};

inline SvfTargets svfTargets(int note, float keyTrack, float cutoff, float resonance) noexcept {
    const float x = std::clamp(cutoff * 127.0f + float(note - 60) * keyTrack, 0.0f, 127.0f);
    const int xi = int(x);
    using components::FilterTable;
    const float fc = FilterTable::Fc[size_t(xi)] +
                     (FilterTable::Fc[size_t(xi + 1)] - FilterTable::Fc[size_t(xi)]) * (x - float(xi));
    const size_t r = size_t(std::clamp(resonance * 127.0f, 0.0f, 127.0f));
    const float over = std::max(fc - 0.6368228f, 0.0f);
    const float q = FilterTable::Resonance[r] * (1.0f - 1.5f * over * over);
    return {(0.5f + 0.5f * q) * fc, (1.0f - q) * (1.0f - 0.5f * fc), FilterTable::Trim[r]};
}

// The "SR4" table index for a note at cutoff `cutoff` and "VCF SR4 Kbd Track" `keyTrack`.
inline size_t sr4Index(int note, float keyTrack, float cutoff) noexcept {
    return size_t(
        std::clamp(cutoff * 16384.0f + (float(note) * 128.0f - 6144.0f) * keyTrack, 0.0f, 16384.0f));
}

// The "SR4" ladder's feedback state at a note's start, from its resonance r (0..1).
inline float sr4StartFeedback(float r) noexcept {
    const float r2 = r * r;
    const float r4 = r2 * r2;
    return r > 0.2f ? r4 * r4 : 0.0f;
}

// A ramp that starts at `value` and stands there.
template <class Ramp> inline void startRamp(Ramp& ramp, int lane, float value) noexcept {
    ramp.value[lane] = ramp.target[lane] = value;
    ramp.step[lane] = 0.0f;
}

// A starting lane: its filter states, resonance and output gains cleared, and both
// envelopes from 0 at their attack.
template <class Group> inline void clearLaneFilterAndEgs(Group& group, int lane) noexcept {
    for (auto* ramp : {&group.resonance, &group.gainLeft, &group.gainRight})
        startRamp(*ramp, lane, 0.0f);
    for (auto& stage : group.sr4Stage)
        stage[lane] = 0.0f;
    for (auto& stage : group.vq40Stage)
        stage[lane] = 0.0f;
    group.svfBand[lane] = group.svfLow[lane] = group.pole3[lane] = group.pole4[lane] = 0.0f;
    group.filterEgState[lane] = group.ampEgState[lane] = kEgAttack;
    group.filterEgLevel[lane] = group.ampEgLevel[lane] = 0.0f;
    group.filterEgDiff[lane] = group.ampEgDiff[lane] = 0.0f;
}

// Releases a lane that still sounds.
template <class Group> inline void releaseLane(Group& group, int lane) noexcept {
    if (group.ampEgState[lane] != kEgFinished) {
        group.gate[lane] = 0;
        group.filterEgState[lane] = group.ampEgState[lane] = kEgRelease;
    }
}

// Cuts an active lane short (its amplitude falls to 0 at once).
template <class Group> inline void cutLane(Group& group, int lane) noexcept {
    if ((group.activeMask & (1u << lane)) != 0 && group.ampEgState[lane] != kEgFinished) {
        group.gate[lane] = 0;
        group.ampEgState[lane] = kEgFastRelease;
    }
}

// A note that starts (`start` 1) on a lane still fading after being stolen is parked
// until the lane is silent: the lane restarts with it then. The oscillators of `vcoMask`
// take its note; a lane already restarting adds them to those parked. True when parked.
template <class Group, class VoiceData>
inline bool parkNote(Group& group, int lane, const VoiceData& d, int start, int vcoMask) noexcept {
    const int state = group.ampEgState[lane];
    if (start != 1 || state == kEgFinished)
        return false;
    group.pendingNote[lane] = d.note;
    group.pendingVelocity[lane] = d.velocity;
    group.pendingPanSlot[lane] = d.panSlot;
    group.pendingDetuneSlot[lane] = d.detuneSlot;
    if (vcoMask == kAllVcos)
        group.pendingVcoMask[lane] = kAllVcos;
    else
        group.pendingVcoMask[lane] = state == kEgRestart ? (group.pendingVcoMask[lane] | vcoMask) : vcoMask;
    for (int k = 0; k < kVcos; ++k)
        if ((vcoMask & (1 << k)) != 0)
            group.pendingVcoNote[k][lane] = d.note;
    group.ampEgState[lane] = kEgRestart;
    return true;
}

} // namespace lane_control

} // namespace velmar::sorvik::plugin::synth

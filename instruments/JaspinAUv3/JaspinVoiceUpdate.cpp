// The control-rate side of the Jaspin tone generator: one clock per voice, 690 ticks a
// second, staggered by each voice's own accumulator. A tick reads the sources, runs the
// virtual patches, moves both MGs and both envelopes, and sets the pulse widths, pitches,
// phase increments, levels, filter coefficients and output gains, which the kernels reach
// as ramps over the samples up to the next tick. The common MGs follow on the same rate;
// they drive the LEDs and, with MG 2 free-running, the arpeggiator.

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>

#include "JaspinAUv3/JaspinTG.h"
#include "plugin/CParameter.h"
#include "synth/FilterTable.h"

namespace velmar::sorvik::plugin::jaspin {

namespace {

using Slots = palvio::PalvioModSlots;
using Ramp = hespa::HespaTG::Ramp;

constexpr float kPhaseScale = 4.656612873077393e-10f; // 2^-31
constexpr float kInverseControlRate = 0.0014492754f;  // 1 / 690

enum Row : int {
    kMasterVcoTune = 0,
    kPortamentoTime = 16,
    kDetune = 17,
    kTranspose = 18,
    kPwmSrcBipolar = 19,
    kPwmSource = 20,
    kPwmIntensity = 21,
    kPwWidth = 22,
    kNoiseLevel = 23,
    kVcfCutoff = 24,
    kVcfResonance = 25,
    kVcfEgIntensity = 26,
    kVcfKbdTrack = 27,
    kVcoModulation = 36,
    kVcoModMode = 38,
    kXModIntensity = 39,
    kFreqModBipolar = 40,
    kFreqModSource = 41,
    kFreqModInt = 42,
    kMg1Frequency = 44,
    kMg1TempoSync = 46,
    kMg1BaseNote = 47,
    kMg1Times = 48,
    kMg2Frequency = 50,
    kMg2TempoSync = 52,
    kMg2BaseNote = 53,
    kMg2Times = 54,
    kBendRange = 55,
    kUnisonDetune = 90,
    kPanpot = 93,
    kOutputVolume = 94,
    kVcfType = 101,
    kVcoGain = 102,
    kVcoLevelCurve = 103,
    kVcfSr4KbdTrack = 104,
    kPitchBend = 105,
    kModulationWheel = 106,
};
// The code counts VCOs from 0, so it reads kWaveRow + 4 * k: VCO 3 is k = 2 and has its waveform
// in row 9.
constexpr int kWaveRow = 1;     // "VCO k Waveform" at kWaveRow + 4 (k - 1)
constexpr int kSemitoneRow = 2; // "VCO k Semitone"
constexpr int kLevelRow = 3;    // "VCO k Level"
constexpr int kTuneRow = 0;     // "VCO k Tune" for k = 2..4 (row 0 is the master tune)
constexpr int kGlobalMasterTune = 0;

enum Wave : int { kTriangle = 0, kSaw = 1, kPwm = 2, kPw = 3 };

using synth::lane_control::advancePhase;
using synth::lane_control::clamp01;
using synth::lane_control::interpolate129;

// A ramp heads for its target over the samples up to the next tick.
inline void aim(Ramp& ramp, int lane, float target, int ticks) noexcept {
    ramp.target[lane] = target;
    // The step starts from the value the kernels have reached, not from the old target, so a
    // changed target bends the ramp without a jump. ticks must be at least 1, which UpdateVoice
    // sees to.
    ramp.step[lane] = (target - ramp.value[lane]) / float(ticks);
}

// An MG phase runs from -1 to 1, so a cycle is 2 units long: f = 0 gives 0.01 units a second (one
// cycle in 200 seconds), f = 1 gives 199.91, just under 100 Hz. The cube leaves most of the travel
// to slow rates.
inline float freeMgIncrement(float f, float ticks, float rate) noexcept {
    return (199.9f * f * f * f + 0.01f) * ticks / rate;
}

} // namespace

// Moves the clocks on by one step and runs whatever falls due. A direct call for one voice does
// not look at the active mask or the envelope state. A starting voice arrives with its accumulator
// already at the sample rate, so its first tick runs within this call; a legato call only moves
// the clock on and ticks if that makes it due.
void JaspinTG::UpdateVoice(int voice, int start) noexcept {
    const auto tick = [this, start](VOICE_PARAM& g, int lane, int v) {
        int& accumulator = g.egCounter[lane];
        accumulator += kControlRate;
        if (accumulator < sampleRate_)
            return;
        accumulator -= sampleRate_;
        // The number of further calls until this clock is due again, rounded up because the
        // kernels ramp over whole samples. At 44100 Hz a fresh voice keeps 690 in its accumulator,
        // and 43410 / 690 = 62.9 gives 63. The remainder carries over, so the average rate stays
        // exactly 690 a second.
        const int ticks = std::max(1, int(std::ceil(float(sampleRate_ - accumulator) * kInverseControlRate)));
        ControlTick_(v, ticks, start);
    };
    if (voice >= 0) {
        if (voice < kVoices)
            tick(voiceGroups_[voice / kLanes], voice % kLanes, voice);
    } else {
        const int voices = std::min(voicesInUse_, int(kVoices));
        for (int gi = NextGroupInPlay_(0); gi * kLanes < voices; gi = NextGroupInPlay_(gi + 1)) {
            VOICE_PARAM& g = voiceGroups_[gi];
            // The last group may be only partly in use, so v is checked beside the lane: with six
            // voices in groups of four, the second group stops after two lanes.
            for (int lane = 0, v = gi * kLanes; lane < kLanes && v < voices; ++lane, ++v)
                if ((g.activeMask & (1u << lane)) != 0 && g.ampEgState[lane] != kEgFinished)
                    tick(g, lane, v);
        }
    }
    // Runs on every call, whether or not a voice ticked, because the common MGs count their own
    // clock.
    CommonTick_();
}

// Works out one voice's targets for the next `ticks` samples. The order matters: patches first,
// then MGs and envelopes, then whatever reads them. An envelope used directly, as in the cutoff
// sum, is this tick's value, while the same envelope routed through a virtual patch is one tick
// older.
void JaspinTG::ControlTick_(int v, int ticks, int start) noexcept {
    VOICE_PARAM& g = voiceGroups_[v / kLanes];
    const int lane = v % kLanes;
    const float rate = sampleRateFloat_;
    const auto P = [this](int row) { return progParams_[row].value; };
    const auto I = [this](int row) { return progParams_[row].intValue; };
    const auto D = [this, v](int destination) { return modSlots_.Value(destination, v); };

    // Sources, with envelopes, MGs and noise as the previous tick and the kernels left them,
    // then the virtual patches.
    const int note = std::clamp(g.note[lane], 0, 127);
    const float bend = 2.0f * P(kPitchBend) - 1.0f;
    // Has to come before the first D(), which reads the patch sums this call leaves in modSlots_.
    GatherSourcesAndPatch_(v);

    AdvanceVoiceMgs_(g, lane, v, ticks, MgTempoRounding::kRateInPeriod);

    // Envelopes; the amplitude envelope may end the voice or restart it for a waiting note.
    UpdateFilterEg_(g, lane, v, ticks);
    // When this returns false the rest of the tick is skipped, so pitches, levels, filter and
    // gains get no new targets from it.
    if (!UpdateAmpEg_(g, lane, v, ticks))
        return;

    RoutePulses_(g, lane, v);

    // Pitches in semitones. The slaves (VCO 2 and 4, and VCO 3 in SINGLE mode) take the
    // frequency modulation and "Slave VCO Pitch" while "VCO Modulation" is ON.
    const float common = P(kMasterVcoTune) + P(kUnisonDetune) * g.detuneSlot[lane] +
                         48.0f * D(Slots::kDestVcoPitch) + float(I(kTranspose)) + P(kBendRange) * bend +
                         globalParams_[kGlobalMasterTune].value;
    const float glide = GlideShare_(v, ticks);
    // Despite its name glideFrom holds the current gliding pitch. Each tick covers a share of the
    // distance that is left: with a share of 0.25, a gap of 12 semitones becomes 9, then 6.75.
    for (int k = 0; k < kVcos; ++k)
        g.glideFrom[k][lane] += (g.pitchTarget[k][lane] - g.glideFrom[k][lane]) * glide;
    // At most 0.35 semitones. VCO 2 goes down and VCO 4 up by this amount, so the two pairs spread
    // by up to 0.7.
    const float detune = 0.35f * clamp01(D(Slots::kDestDetune) + P(kDetune));
    const bool fmBipolar = I(kFreqModBipolar) != 0;
    const float fmSource = I(kFreqModSource) == 0
                               ? (fmBipolar ? g.mg1Bipolar[lane] : g.mg1Unipolar[lane])
                               : (fmBipolar ? g.filterEgDiff[lane] : g.filterEgLevel[lane]);
    const float fm = 48.0f * clamp01(D(Slots::kDestVcoModFreqMod) + P(kFreqModInt)) * fmSource;
    const float slave = fm + 48.0f * D(Slots::kDestSlaveVcoPitch);
    const bool vcoModulation = I(kVcoModulation) != 0;
    const bool single = I(kVcoModMode) != 0;
    float pitch[kVcos];
    for (int k = 0; k < kVcos; ++k) {
        pitch[k] = g.glideFrom[k][lane] + common + float(I(kSemitoneRow + 4 * k)) +
                   48.0f * D(Slots::kDestVco1Pitch + k);
        // VCO 1 is left out because its tune row would be row 0, the master tune, which is already
        // part of `common`.
        if (k > 0)
            pitch[k] += P(kTuneRow + 4 * k);
    }
    pitch[1] -= detune;
    pitch[3] += detune;
    if (vcoModulation) {
        pitch[1] += slave;
        pitch[3] += slave;
        if (single)
            pitch[2] += slave;
    }

    // Phase increments and the waveforms' edge values.
    const double rateScale = 44100.0 / double(rate);
    for (int k = 0; k < kVcos; ++k) {
        MakeIncrement_(g, lane, k, pitch[k], rateScale);
    }

    // Levels: a VCO whose gate count ran out heads for silence.
    for (int k = 0; k < kVcos; ++k) {
        float target = 0.0f;
        int& gate = g.vcoOn[k][lane];
        // The gate is -1 for a VCO held open without limit, a positive count of ticks still to
        // sound, or 0 for closed. The count drops after the level is taken, so a count of 1 still
        // sounds for this tick and fades during the next.
        if (gate != 0) {
            target = LevelCurve_(I(kVcoLevelCurve), clamp01(D(Slots::kDestVcoLevel) + P(kLevelRow + 4 * k) +
                                                            D(Slots::kDestVco1Level + k)));
            if (gate > 0)
                --gate;
        }
        aim(g.vcoLevel[k], lane, target, ticks);
    }
    g.filterDrive[lane] = 1.0f + 3.0f * P(kVcoGain);
    const float noise = clamp01(D(Slots::kDestNoiseLevel) + P(kNoiseLevel));
    // Squared for a finer low end: 0.5 becomes 0.25. The small offset keeps the target above zero
    // even with the noise turned down.
    aim(g.noiseLevel, lane, noise * noise + 0.00001f, ticks);

    // Filter: the cutoff position moved by the VCF EG, then the coefficients of the type.
    const float intensity = std::clamp(D(Slots::kDestVcfEgIntensity) + P(kVcfEgIntensity), -1.0f, 1.0f);
    // Not clamped here, because key tracking is still to be added; the SR4 and state-variable
    // branches of FilterTargetsOf_ clamp the finished sum.
    const float position = D(Slots::kDestVcfCutoff) + P(kVcfCutoff) + g.filterEgLevel[lane] * intensity;
    const FilterTargets filter =
        FilterTargetsOf_(I(kVcfType), note, position, D(Slots::kDestVcfResonance) + P(kVcfResonance));
    aim(g.cutoff, lane, filter.cutoff, ticks);
    aim(g.resonance, lane, filter.resonance, ticks);
    switch (I(kVcfType)) {
    case kSR4:
        aim(g.allpass, lane, filter.allpass, ticks);
        // Only the first tick of a note seeds the ladder; doing it on later ticks would overwrite
        // the running filter state.
        if (start == 1)
            g.sr4Stage[0][lane] = filter.sr4Kick;
        break;
    case kVQ40:
        // Written directly instead of as a ramp. FilterTargetsOf_ leaves allpass at 0 for this
        // type, so it is not aimed at here.
        g.vq40Companion[lane] = filter.vq40Companion;
        break;
    default:
        aim(g.allpass, lane, filter.allpass, ticks);
        break;
    }

    // Amplitude and pan.
    const float h = clamp01(0.5f + 0.5f * D(Slots::kDestVcaGain));
    const float a = g.ampEgLevel[lane] * h * voiceSource_[Slots::kSrcVelocity][v];
    const float amp = std::clamp(a * a * P(kOutputVolume) * filter.gain, 0.0f, 2.0f);
    const float pan = std::clamp(2.0f * D(Slots::kDestPanpot) + P(kPanpot), -1.0f, 1.0f);
    // In the centre both sides are at full gain; panning only lowers the far side. At pan 0.5 the
    // left factor is 0.25, while the right one would be 2.25 and is held at 1.
    aim(g.gainLeft, lane, std::min((1.0f - pan) * (1.0f - pan), 1.0f) * amp, ticks);
    aim(g.gainRight, lane, std::min((1.0f + pan) * (1.0f + pan), 1.0f) * amp, ticks);
}

void JaspinTG::AdvanceVoiceMgs_(VOICE_PARAM& g, int lane, int v, int ticks,
                                MgTempoRounding rounding) noexcept {
    const float rate = sampleRateFloat_;
    const auto P = [this](int row) { return progParams_[row].value; };
    const auto D = [this, v](int destination) { return modSlots_.Value(destination, v); };

    // The outputs from the phase, then the phase moves on (free or tempo-synced).
    const auto advanceMg = [&](float& phase, int& wrapFlag, int syncRow, int frequencyRow, int baseRow,
                               int timesRow, int speedDestination) {
        float increment;
        if (ProgSwitch_(syncRow)) {
            const float multiplier = synth::lane_control::tempoSyncFactor(D(speedDestination));
            // Both forms describe the same speed but round differently, so merging or reordering
            // them would change the output bits. The floor of 1 prevents a division by zero, and
            // the cap of 1 limits a tick to half a cycle.
            if (rounding == MgTempoRounding::kRateInPeriod) {
                const float period = std::max(P(baseRow) * rate * P(timesRow), 1.0f);
                increment = std::min(float(ticks) * tempo_ * 0.8f * multiplier / period, 1.0f);
            } else {
                const float period = std::max(P(baseRow) * P(timesRow), 1.0f);
                increment = std::min(float(ticks) * 0.8f * tempo_ * multiplier / (period * rate), 1.0f);
            }
        } else {
            increment = freeMgIncrement(clamp01(D(speedDestination) + P(frequencyRow)), float(ticks), rate);
        }
        // The wrap is flagged after this tick's output was taken, so it can affect the next output
        // at the earliest.
        if (advancePhase(phase, increment))
            wrapFlag = 1;
    };
    // The output is taken before the phase moves, so a new note is first heard at the very phase
    // StartLane_ gave it.
    UpdateMG1(v);
    advanceMg(g.mg1Phase[lane], g.mg1ShUpdate[lane], kMg1TempoSync, kMg1Frequency, kMg1BaseNote, kMg1Times,
              Slots::kDestMg1Speed);
    UpdateMG2(v);
    advanceMg(g.mg2Phase[lane], g.mg2ShUpdate[lane], kMg2TempoSync, kMg2Frequency, kMg2BaseNote, kMg2Times,
              Slots::kDestMg2Speed);
}

void JaspinTG::RoutePulses_(VOICE_PARAM& g, int lane, int v) noexcept {
    const auto P = [this](int row) { return progParams_[row].value; };
    const auto I = [this](int row) { return progParams_[row].intValue; };
    const auto D = [this, v](int destination) { return modSlots_.Value(destination, v); };

    // The PWM source, the cross-modulation depth (heard whenever the kernel syncs and
    // modulates, whatever "VCO Modulation" says) and the pulse offsets.
    const bool pwmBipolar = I(kPwmSrcBipolar) != 0;
    switch (I(kPwmSource)) {
    // Position 0 is MG 2 here, whereas position 0 of the frequency modulation source is MG 1.
    case 0:
        g.pwmSource[lane] = pwmBipolar ? g.mg2Bipolar[lane] : g.mg2Unipolar[lane];
        break;
    case 1:
        g.pwmSource[lane] = pwmBipolar ? g.mg1Bipolar[lane] : g.mg1Unipolar[lane];
        break;
    default:
        g.pwmSource[lane] = pwmBipolar ? g.filterEgDiff[lane] : g.filterEgLevel[lane];
        break;
    }
    const float x = P(kXModIntensity);
    // Only the knob is squared; the patch amount is added linearly afterwards. A knob at 0.5 alone
    // gives 0.9 * 0.25 = 0.225, and the depth cannot exceed 0.9.
    g.xmodAmount[lane] = 0.9f * clamp01(x * x + D(Slots::kDestVcoModXMod));
    const float pwmAmount = g.pwmSource[lane] * clamp01(D(Slots::kDestPwmIntensity) + P(kPwmIntensity));
    // The limits keep a sliver of both pulse halves, so modulation cannot flatten the wave into a
    // constant.
    const float width = std::clamp(D(Slots::kDestPwWidth) + P(kPwWidth), 0.01f, 0.99f);
    for (int k = 0; k < kVcos; ++k) {
        switch (I(kWaveRow + 4 * k)) {
        case kTriangle:
        case kSaw:
            g.vcoPulseWidth[k][lane] = 0.0f;
            g.vcoPulse[k][lane] = 0;
            break;
        case kPw:
            g.vcoPulseWidth[k][lane] = 1.0f - width;
            g.vcoPulse[k][lane] = 1;
            break;
        case kPwm:
            // No modulation gives 0.5, a square wave; an amount of 1 moves the offset to 0 and an
            // amount of -1 to 1.
            g.vcoPulseWidth[k][lane] = 0.5f - 0.5f * pwmAmount;
            g.vcoPulse[k][lane] = 1;
            break;
        default: // "PCM" leaves them as they are
            break;
        }
    }
}

float JaspinTG::GlideShare_(int v, int ticks) const noexcept {
    const float t =
        clamp01(modSlots_.Value(Slots::kDestPortamentoTime, v) + progParams_[kPortamentoTime].value);
    // The small constant avoids a division by zero and makes a time of 0 jump at once, as the
    // share is then capped at 1. At 44100 Hz with 64 ticks, t = 0.1 covers about a third of the
    // remaining distance and t = 1 about 0.3 percent.
    return std::min(float(ticks) * 4545454.5f / ((2000000.0f * t * t + 0.001f) * sampleRateFloat_), 1.0f);
}

int32_t JaspinTG::IncrementOf_(float pitch, double rateScale) const noexcept {
    const float p = std::clamp(pitch, 0.0f, 120.0f);
    const int i = std::min(int(p), 120);
    const float f = p - float(i);
    const uint32_t base = noteTable_[size_t(i)];
    // Read even at pitch 120, where its weight is 0, so the table needs an entry 121. Its entries
    // must also rise, because next - base is unsigned.
    const uint32_t next = noteTable_[size_t(i + 1)];
    const uint32_t at44k1 = base + uint32_t(int64_t(double(f) * double(next - base)));
    const double scaled = double(at44k1) * rateScale;
    // Running rates below 44.1 kHz scale the increment up; the limit is tested in double because
    // converting an out-of-range value to int32_t is undefined.
    return scaled >= double(INT_MAX) ? INT_MAX : int32_t(scaled);
}

void JaspinTG::MakeIncrement_(VOICE_PARAM& g, int lane, int k, float pitch, double rateScale) const noexcept {
    const uint32_t bits = std::bit_cast<uint32_t>(pitch);
    // Compares bits, so only an identical pitch skips the work. Code that changes vcoIncrement,
    // the edges or the note table by another route must also reset vcoPitchMade, or the old pitch
    // will be taken as up to date.
    if (g.vcoPitchMade[k][lane] == bits)
        return;
    g.vcoIncrement[k][lane] = IncrementOf_(pitch, rateScale);
    // Must follow the new increment, which it reads back from the group.
    SetEdges_(g, lane, k);
    g.vcoPitchMade[k][lane] = bits;
}

void JaspinTG::SetEdges_(VOICE_PARAM& g, int lane, int k) noexcept {
    const int32_t increment = g.vcoIncrement[k][lane];
    // Small increments keep the full slope, and this branch also keeps 0 away from the division.
    // Above it the slope is about 2^24 / increment: 2^25 gives 0.5. Both branches meet at 1.
    if (increment < (1 << 24)) {
        g.vcoSlope[k][lane] = 1.0f;
    } else {
        const uint64_t reciprocal = (uint64_t(INT_MAX) << 24) / uint64_t(increment);
        g.vcoSlope[k][lane] = float(double(reciprocal) * 4.656612873077393e-10);
    }
    // Shaping starts once the increment passes 0.024 of 2^31 and then grows in proportion. An
    // increment of 2^28 gives u = 0.101 and a shape of about -0.278. At u = 0.125 the line reaches
    // -0.344, where the constant takes over without a step.
    const float u = std::max(float(increment) * kPhaseScale - 0.024f, 0.0f);
    g.vcoTriShape[k][lane] = 8.0f * u <= 1.0f ? -2.752f * u : -0.344f;
}

// The curves agree at 0 and 1 and differ between: a level of 0.5 gives 0.25, 0.5 or 0.75. The
// caller clamps the level first.
float JaspinTG::LevelCurve_(int curve, float level) noexcept {
    switch (curve) {
    case 0:
        return level * level;
    case 1:
        return level;
    default:
        return 1.0f - (1.0f - level) * (1.0f - level);
    }
}

JaspinTG::FilterTargets JaspinTG::FilterTargetsOf_(int type, int note, float position,
                                                   float resonance) const noexcept {
    // cutoff: pole or state-variable coefficient; allpass: ladder allpass or input trim;
    // resonance: feedback or damping.
    FilterTargets t;
    switch (type) {
    case kSR4: {
        // Key tracking pivots on note 48 (6144 / 128): with full tracking, note 60 adds 1536 table
        // steps. The upper limit is itself a valid index, so both tables need 16385 entries.
        const float j = std::clamp((128.0f * float(note) - 6144.0f) * progParams_[kVcfSr4KbdTrack].value +
                                       16384.0f * position,
                                   0.0f, 16384.0f);
        const size_t index = size_t(j);
        t.cutoff = fVcfLpfTBL_[index];
        t.allpass = fVcfApfTBL_[index];
        const float b = clamp01(resonance);
        t.resonance = b;
        const float b2 = b * b;
        const float b4 = b2 * b2;
        // The eighth power keeps the kick tiny until the resonance is high: 0.5 gives about 0.004,
        // 1 gives 1.
        t.sr4Kick = b > 0.2f ? b4 * b4 : 0.0f;
        t.gain = std::clamp(1.0f + 4.0f * resonance, 1.0f, 4.0f);
        break;
    }
    case kVQ40: {
        const float y = 128.0f * position;
        t.cutoff = interpolate129(vq40Pole_, y);
        t.vq40Companion = interpolate129(vq40Feedback_, y);
        t.vq40Limit = interpolate129(vq40Limit_, y);
        const float z = interpolate129(vq40Curve_, 128.0f * clamp01(resonance));
        // The ceiling depends on the cutoff position, so the same resonance setting may be cut
        // back at some cutoffs and not at others.
        t.resonance = z > 0.00001f ? std::min(z, t.vq40Limit) : 0.00001f;
        break;
    }
    default: {
        using components::FilterTable;
        // Tracking pivots on note 60 here, not on 48 as in the SR4 branch. The clamp lets xi reach
        // 127, so the interpolation below needs an Fc entry 128.
        const float xc =
            std::clamp(float(note - 60) * progParams_[kVcfKbdTrack].value + 127.0f * position, 0.0f, 127.0f);
        const int xi = int(xc);
        const float fc = FilterTable::Fc[size_t(xi)] +
                         (xc - float(xi)) * (FilterTable::Fc[size_t(xi + 1)] - FilterTable::Fc[size_t(xi)]);
        const size_t yi = size_t(std::clamp(127.0f * resonance, 0.0f, 127.0f));
        const float r = FilterTable::Resonance[yi];
        const float over = std::max(fc - 0.6368228f, 0.0f);
        // Above the threshold the resonance is eased back with the square of the excess: at fc =
        // 0.8, q is about 0.96 of r.
        const float q = r - 1.5f * over * over * r;
        t.cutoff = (0.5f * q + 0.5f) * fc;
        // This is damping, so it falls as q rises: q = 1 leaves none and passes fc through whole,
        // while q = 0 halves the cutoff coefficient and damps by 1 - 0.5 * fc.
        t.resonance = (1.0f - 0.5f * fc) * (1.0f - q);
        t.allpass = FilterTable::Trim[yi];
        break;
    }
    }
    return t;
}

// The common MGs on the same 690-a-second clock: output from the phase, then the phase moves
// on by the exact time to the next tick (or follows the tempo clock).
void JaspinTG::CommonTick_() noexcept {
    commonControlCounter_ += kControlRate;
    if (commonControlCounter_ < sampleRate_)
        return;
    commonControlCounter_ -= sampleRate_;
    // Keeps the fraction, since no ramp depends on it: at 44100 Hz with nothing left over this is
    // 63.91, where a voice would use 64.
    AdvanceCommonMgs_(float(sampleRate_ - commonControlCounter_) / float(kControlRate));
}

void JaspinTG::AdvanceCommonMgs_(float ticks) noexcept {
    const float rate = sampleRateFloat_;
    // Output before movement, as for the voice MGs, but the speed comes from the knob alone,
    // without virtual patches.
    UpdateCommonMG1();
    if (ProgSwitch_(kMg1TempoSync))
        commonMg1Phase_ = float(2.0 * clock1_.phase / clock1_.period - 1.0);
    else if (advancePhase(commonMg1Phase_,
                          freeMgIncrement(clamp01(progParams_[kMg1Frequency].value), ticks, rate)))
        mg1ShUpdate_ = true;

    UpdateCommonMG2();
    if (ProgSwitch_(kMg2TempoSync)) {
        // Maps the clock's position onto the MG range: its start is -1 and half a period is 0.
        // This path raises no sample-and-hold flag and does not step the arpeggiator.
        commonMg2Phase_ = float(2.0 * clock2_.phase / clock2_.period - 1.0);
    } else if (advancePhase(commonMg2Phase_,
                            freeMgIncrement(clamp01(progParams_[kMg2Frequency].value), ticks, rate))) {
        mg2ShUpdate_ = true;
        Arpeggiator();
    }
}

} // namespace velmar::sorvik::plugin::jaspin

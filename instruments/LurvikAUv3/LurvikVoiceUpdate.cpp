// The control-rate side of the Lurvik tone generator: one clock per voice, 690 ticks a
// second, each computing everything the kernels read of the voice for the samples up to
// its next tick, where the ramps arrive at their targets. The common MGs (LEDs, and the
// arpeggiator while MG 2 runs free) follow a clock of the same rate.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "LurvikAUv3/LurvikTG.h"

namespace velmar::sorvik::plugin::lurvik {

namespace {

using Slots = palvio::PalvioModSlots;

constexpr float kPhaseScale = 4.656612873077393e-10f; // 2^-31

inline float clamp01(float x) noexcept {
    return std::clamp(x, 0.0f, 1.0f);
}

inline void aim(hespa::HespaTG::Ramp& ramp, int lane, float target, float perSample) noexcept {
    ramp.target[lane] = target;
    ramp.step[lane] = (target - ramp.value[lane]) * perSample;
}

} // namespace

int LurvikTG::ControlTicks(int voice) const noexcept {
    const VOICE_PARAM& g = voiceGroups_[(voice & 127) / kLanes];
    const int left = sampleRate_ - g.egCounter[voice % kLanes];
    return std::max(1, (left + kControlRate - 1) / kControlRate);
}

void LurvikTG::UpdateVoice(int voice, int noteStart) noexcept {
    if (voice >= 0) {
        // One voice, ticking when it is due (the voice start makes it due at once). The
        // common MGs move only with the render loop's call, so that a voice start never
        // steps the arpeggiator from inside the note handling.
        if (voice >= kVoices)
            return;
        VOICE_PARAM& g = voiceGroups_[voice / kLanes];
        const int lane = voice % kLanes;
        int& accumulator = g.egCounter[lane];
        if ((g.activeMask & (1u << lane)) == 0 || g.ampEgState[lane] == kEgFinished ||
            accumulator < sampleRate_)
            return;
        accumulator -= sampleRate_;
        ControlTick_(voice, ControlTicks(voice), noteStart);
        return;
    }
    for (int gi = NextGroupInPlay_(0); gi < voiceGroupsInUse_; gi = NextGroupInPlay_(gi + 1)) {
        VOICE_PARAM& g = voiceGroups_[gi];
        if (g.activeMask == 0)
            continue;
        for (int lane = 0; lane < kLanes; ++lane) {
            if ((g.activeMask & (1u << lane)) == 0 || g.ampEgState[lane] == kEgFinished)
                continue;
            int& accumulator = g.egCounter[lane];
            accumulator += kControlRate;
            if (accumulator < sampleRate_)
                continue;
            accumulator -= sampleRate_;
            const int v = gi * kLanes + lane;
            ControlTick_(v, ControlTicks(v), noteStart);
        }
    }
    CommonControlTick_();
}

// Jaspin's tick with Lurvik's hooks; the parts whose arithmetic is the same are Jaspin's.
// Where Lurvik's rounds in another order it keeps its own: the tempo-synced MG step, the
// sums of the pitches and of the cutoff position, the amplitude product, and the ramps,
// which step by the difference times 1 / ticks where Jaspin's divide by ticks.
void LurvikTG::ControlTick_(int v, int ticks, int noteStart) noexcept {
    VOICE_PARAM& g = voiceGroups_[v / kLanes];
    const int lane = v % kLanes;
    const float perSample = 1.0f / float(ticks);
    auto P = [this](int row) { return progParams_[row].value; };
    auto I = [this](int row) { return progParams_[row].intValue; };
    auto D = [this, v](int destination) { return modSlots_.Value(destination, v); };

    // Sources and virtual patches, then the MGs.
    const int note = std::clamp(g.note[lane], 0, 127);
    GatherSourcesAndPatch_(v);
    const float bend = 2.0f * P(105) - 1.0f;
    AdvanceVoiceMgs_(g, lane, v, ticks, MgTempoRounding::kRateAfterPeriod);

    // Envelopes; the amplitude envelope may end the voice or start its pending note.
    const bool fresh = g.ampEgState[lane] == kEgAttack && g.ampEgLevel[lane] == 0.0f;
    UpdateFilterEg_(g, lane, v, ticks);
    if (!UpdateAmpEg_(g, lane, v, ticks))
        return;

    // PWM source, cross-modulation depth (whatever "VCO Modulation" says), pulse widths.
    RoutePulses_(g, lane, v);

    // Pitches in semitones: bend, patch, unison detune and tunes; portamento towards the
    // targets (not for VPM's modulators); the slave term only while "VCO Modulation" is on.
    const float common = bend * P(55) + 48.0f * D(Slots::kDestVcoPitch) + P(90) * g.detuneSlot[lane] + P(0) +
                         float(I(18)) + globalParams_[0].value;
    const float glide = GlideShare_(v, ticks);
    const float detune = 0.35f * clamp01(D(Slots::kDestDetune) + P(17));
    const bool fmBipolar = ProgSwitch_(40);
    const float fmSource = I(41) == 0 ? (fmBipolar ? g.mg1Bipolar[lane] : g.mg1Unipolar[lane])
                                      : (fmBipolar ? g.filterEgDiff[lane] : g.filterEgLevel[lane]);
    const float fm = 48.0f * clamp01(D(Slots::kDestVcoModFreqMod) + P(42)) * fmSource;
    const bool vcoMod = ProgSwitch_(36);
    const bool vpm = vcoMod && I(37) == 3;
    const bool single = I(38) != 0;
    const float slave = vcoMod ? fm + 48.0f * D(Slots::kDestSlaveVcoPitch) : 0.0f;
    for (int k = 0; k < kVcos; ++k)
        if (!(vpm && (k == 1 || k == 3)))
            g.glideFrom[k][lane] += (g.pitchTarget[k][lane] - g.glideFrom[k][lane]) * glide;

    float pitch[kVcos];
    pitch[0] = common + g.glideFrom[0][lane] + float(I(2)) + 48.0f * D(Slots::kDestVco1Pitch);
    pitch[1] = common - detune + float(I(6)) + g.glideFrom[1][lane] + P(4) +
               48.0f * D(Slots::kDestVco2Pitch) + slave;
    pitch[2] = common + float(I(10)) + g.glideFrom[2][lane] + P(8) + 48.0f * D(Slots::kDestVco3Pitch) +
               (single ? slave : 0.0f);
    pitch[3] = common + detune + float(I(14)) + g.glideFrom[3][lane] + P(12) +
               48.0f * D(Slots::kDestVco4Pitch) + slave;

    // Phase increments and the waveforms' edge values.
    const double rateScale = 44100.0 / double(sampleRateFloat_);
    for (int k = 0; k < kVcos; ++k) {
        if (vpm && (k == 1 || k == 3)) {
            // The modulator runs at a whole multiple of its carrier, or at half of it.
            const int semitone = I(2 + 4 * k);
            const double ratio = semitone >= 1 ? double(semitone) : 0.5;
            const double r = double(g.vcoIncrement[k - 1][lane]) * double(kPhaseScale) * ratio;
            g.vcoIncrement[k][lane] = int32_t(std::min(std::clamp(r, 0.0, 1.0) * 2147483648.0, 2147483647.0));
            SetEdges_(g, lane, k);
            g.vcoPitchMade[k][lane] = VOICE_PARAM::kNoPitch;
        } else {
            MakeIncrement_(g, lane, k, pitch[k], rateScale);
        }
    }

    // Levels by "VCO Level Curve"; a gate count runs out at zero. Drive and noise.
    for (int k = 0; k < kVcos; ++k) {
        float target = 0.0f;
        int& gateCount = g.vcoOn[k][lane];
        if (gateCount != 0) {
            const float x = clamp01(D(Slots::kDestVcoLevel) + P(3 + 4 * k) + D(Slots::kDestVco1Level + k));
            target = LevelCurve_(I(103), x) * LevelScale_(g, lane, k);
            if (gateCount > 0)
                --gateCount;
        }
        aim(g.vcoLevel[k], lane, target, perSample);
    }
    g.filterDrive[lane] = 1.0f + 3.0f * P(102);
    aim(g.noiseLevel, lane, NoiseTarget_(clamp01(D(Slots::kDestNoiseLevel) + P(23))), perSample);

    // Filter coefficients by "VCF Type"; the state-variable types set their input trim at
    // once, and a fresh voice starts with a kick in the ladder that lets a high resonance
    // ring.
    const float intensity = std::clamp(D(Slots::kDestVcfEgIntensity) + P(26), -1.0f, 1.0f);
    const float cutoff = P(24) + g.filterEgLevel[lane] * intensity + D(Slots::kDestVcfCutoff);
    const int filterType = I(101);
    const FilterTargets filter =
        FilterTargetsOf_(filterType, note, cutoff, D(Slots::kDestVcfResonance) + P(25));
    aim(g.cutoff, lane, filter.cutoff, perSample);
    aim(g.resonance, lane, filter.resonance, perSample);
    switch (filterType) {
    case kSR4:
        aim(g.allpass, lane, filter.allpass, perSample);
        if (noteStart != 0 && fresh)
            g.sr4Stage[0][lane] = filter.sr4Kick;
        break;
    case kVQ40:
        g.vq40Companion[lane] = filter.vq40Companion;
        g.vq40Cap[lane] = filter.vq40Limit;
        break;
    default:
        g.allpass.value[lane] = g.allpass.target[lane] = filter.allpass;
        g.allpass.step[lane] = 0.0f;
        break;
    }

    // Amplitude and pan.
    const float h = clamp01(0.5f + 0.5f * D(Slots::kDestVcaGain));
    const float a = g.ampEgLevel[lane] * voiceSource_[Slots::kSrcVelocity][v] * h;
    const float amp = std::clamp(a * a * P(94) * filter.gain, 0.0f, 2.0f);
    const float pan = std::clamp(2.0f * D(Slots::kDestPanpot) + P(93), -1.0f, 1.0f);
    float wl = 1.0f;
    float wr = 1.0f;
    SideWeights_(g.panSlot[lane], wl, wr);
    const float typeGain = FilterTypeGain_(filterType);
    aim(g.gainLeft, lane, wl * amp * std::min((1.0f - pan) * (1.0f - pan), 1.0f) * typeGain, perSample);
    aim(g.gainRight, lane, wr * amp * std::min((1.0f + pan) * (1.0f + pan), 1.0f) * typeGain, perSample);
}

// The common MGs on the voice clock's rate, by whole ticks to the next one (Jaspin's move
// by the exact fraction).
void LurvikTG::CommonControlTick_() noexcept {
    commonControlCounter_ += kControlRate;
    if (commonControlCounter_ < sampleRate_)
        return;
    commonControlCounter_ -= sampleRate_;
    AdvanceCommonMgs_(
        float(std::max(1, (sampleRate_ - commonControlCounter_ + kControlRate - 1) / kControlRate)));
}

} // namespace velmar::sorvik::plugin::lurvik

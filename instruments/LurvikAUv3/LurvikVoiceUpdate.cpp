// The control-rate side of the Lurvik tone generator: one clock per voice, 690 ticks a
// second, each computing everything the kernels read of the voice for the samples up to
// its next tick, where the ramps arrive at their targets. The common MGs (LEDs, and the
// arpeggiator while MG 2 runs free) follow a clock of the same rate.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "LurvikAUv3/LurvikTG.h"
#include "plugin/CParameter.h"
#include "synth/FilterTable.h"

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

// Linear interpolation in a table of 129 entries at x in 0..128 (the ends outside).
inline float interpolate129(const float* table, float x) noexcept {
    if (!(x > 1e-5f))
        return table[0];
    if (x >= 128.0f)
        return table[128];
    const int i = int(x);
    return table[i] + (table[i + 1] - table[i]) * (x - float(i));
}

inline float freeMgIncrement(float f, int ticks, float sr) noexcept {
    return (0.01f + 199.9f * f * f * f) * float(ticks) / sr;
}

inline bool advancePhase(float& phase, float increment) noexcept {
    phase += increment;
    if (phase < 1.0f)
        return false;
    phase -= 2.0f;
    return true;
}

constexpr float kTempoSyncMultipliers[17] = {1.0f / 16, 1.0f / 12, 1.0f / 8, 1.0f / 6, 1.0f / 4, 1.0f / 3,
                                             1.0f / 2,  2.0f / 3,  1.0f,     1.5f,     2.0f,     3.0f,
                                             4.0f,      6.0f,      8.0f,     12.0f,    16.0f};

// Phase increment of a pitch in semitones (clamped to 0..120) from the 44.1 kHz note
// table, scaled to the running rate.
int32_t incrementOf(float pitch, const std::array<uint32_t, 128>& table, double rateScale) noexcept {
    const float p = std::clamp(pitch, 0.0f, 120.0f);
    const int i = std::min(int(p), 120);
    const float f = p - float(i);
    const uint32_t base = table[size_t(i)];
    const uint32_t next = table[size_t(i + 1)];
    const double inc = (double(base) + std::trunc(double(f) * double(next - base))) * rateScale;
    return inc >= double(INT_MAX) ? INT_MAX : int32_t(inc);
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

void LurvikTG::ControlTick_(int v, int ticks, int noteStart) noexcept {
    VOICE_PARAM& g = voiceGroups_[v / kLanes];
    const int lane = v % kLanes;
    const float sr = sampleRateFloat_;
    const float perSample = 1.0f / float(ticks);
    auto P = [this](int row) { return progParams_[row].value; };
    auto I = [this](int row) { return progParams_[row].intValue; };
    auto D = [this, v](int destination) { return modSlots_.Value(destination, v); };

    // Sources and virtual patches.
    const int note = std::clamp(g.note[lane], 0, 127);
    GatherSourcesAndPatch_(v);
    const float bend = 2.0f * P(105) - 1.0f;

    // MGs: outputs from the phase, then the phase moves on by the free rate or the tempo.
    auto advanceMg = [&](float& phase, int& wrapFlag, bool tempoSync, int freqRow, int baseRow, int timesRow,
                         int speedDest) {
        float increment;
        if (tempoSync) {
            const int index = CParameter::QuantizeToInt(clamp01(0.5f + 0.5f * D(speedDest)), 17, 0);
            const float factor = kTempoSyncMultipliers[std::clamp(index, 0, 16)];
            const float period = std::max(P(baseRow) * P(timesRow), 1.0f);
            increment = std::min(float(ticks) * 0.8f * tempo_ * factor / (period * sr), 1.0f);
        } else {
            increment = freeMgIncrement(clamp01(P(freqRow) + D(speedDest)), ticks, sr);
        }
        if (advancePhase(phase, increment))
            wrapFlag = 1;
    };
    UpdateMG1(v);
    advanceMg(g.mg1Phase[lane], g.mg1ShUpdate[lane], ProgSwitch_(46), 44, 47, 48, Slots::kDestMg1Speed);
    UpdateMG2(v);
    advanceMg(g.mg2Phase[lane], g.mg2ShUpdate[lane], ProgSwitch_(52), 50, 53, 54, Slots::kDestMg2Speed);

    // Envelopes; the amplitude envelope may end the voice or start its pending note.
    const bool fresh = g.ampEgState[lane] == kEgAttack && g.ampEgLevel[lane] == 0.0f;
    UpdateFilterEg_(g, lane, v, ticks);
    if (!UpdateAmpEg_(g, lane, v, ticks))
        return;

    // PWM source, cross-modulation depth (whatever "VCO Modulation" says), pulse widths.
    const bool pwmBipolar = ProgSwitch_(19);
    switch (I(20)) {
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
    const float xmod = P(39);
    g.xmodAmount[lane] = 0.9f * clamp01(xmod * xmod + D(Slots::kDestVcoModXMod));
    const float pwmAmount = g.pwmSource[lane] * clamp01(D(Slots::kDestPwmIntensity) + P(21));
    const float width = std::clamp(D(Slots::kDestPwWidth) + P(22), 0.01f, 0.99f);
    for (int k = 0; k < kVcos; ++k) {
        switch (I(1 + 4 * k)) {
        case 0:
        case 1:
            g.vcoPulseWidth[k][lane] = 0.0f;
            g.vcoPulse[k][lane] = 0;
            break;
        case 2:
            g.vcoPulseWidth[k][lane] = 0.5f - 0.5f * pwmAmount;
            g.vcoPulse[k][lane] = 1;
            break;
        case 3:
            g.vcoPulseWidth[k][lane] = 1.0f - width;
            g.vcoPulse[k][lane] = 1;
            break;
        default:
            break;
        }
    }

    // Pitches in semitones: bend, patch, unison detune and tunes; portamento towards the
    // targets; the slave term only while "VCO Modulation" is on.
    const float common = bend * P(55) + 48.0f * D(Slots::kDestVcoPitch) + P(90) * g.detuneSlot[lane] + P(0) +
                         float(I(18)) + globalParams_[0].value;
    const float time = clamp01(D(Slots::kDestPortamentoTime) + P(16));
    const float glide =
        std::min(float(ticks) * 4545454.5f / ((2000000.0f * time * time + 0.001f) * sr), 1.0f);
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
    const double rateScale = 44100.0 / double(sampleRateFloat_);
    for (int k = 0; k < kVcos; ++k) {
        if (vpm && (k == 1 || k == 3)) {
            // The modulator runs at a whole multiple of its carrier, or at half of it.
            const int semitone = I(2 + 4 * k);
            const double ratio = semitone >= 1 ? double(semitone) : 0.5;
            const double r = double(g.vcoIncrement[k - 1][lane]) * double(kPhaseScale) * ratio;
            g.vcoIncrement[k][lane] = int32_t(std::min(std::clamp(r, 0.0, 1.0) * 2147483648.0, 2147483647.0));
        } else {
            g.vcoIncrement[k][lane] = incrementOf(pitch[k], noteTable_, rateScale);
        }
    }

    // Edges: the saw's slope over one sample's phase step, the triangle's shaping.
    for (int k = 0; k < kVcos; ++k) {
        const int32_t increment = g.vcoIncrement[k][lane];
        if (increment <= 16777215) {
            g.vcoSlope[k][lane] = 1.0f;
        } else {
            const uint64_t reciprocal = (uint64_t(2147483647) << 24) / uint64_t(increment);
            g.vcoSlope[k][lane] = float(double(reciprocal) * double(kPhaseScale));
        }
        const float over = std::max(float(increment) * kPhaseScale - 0.024f, 0.0f);
        g.vcoTriShape[k][lane] = 8.0f * over > 1.0f ? -0.344f : -2.752f * over;
    }

    // Levels by "VCO Level Curve"; a gate count runs out at zero. Drive and noise.
    for (int k = 0; k < kVcos; ++k) {
        float target = 0.0f;
        int& gateCount = g.vcoOn[k][lane];
        if (gateCount != 0) {
            const float x = clamp01(D(Slots::kDestVcoLevel) + P(3 + 4 * k) + D(Slots::kDestVco1Level + k));
            float shaped;
            switch (I(103)) {
            case 0:
                shaped = x * x;
                break;
            case 1:
                shaped = x;
                break;
            default:
                shaped = 1.0f - (1.0f - x) * (1.0f - x);
                break;
            }
            target = shaped * LevelScale_(g, lane, k);
            if (gateCount > 0)
                --gateCount;
        }
        aim(g.vcoLevel[k], lane, target, perSample);
    }
    g.filterDrive[lane] = 1.0f + 3.0f * P(102);
    aim(g.noiseLevel, lane, NoiseTarget_(clamp01(D(Slots::kDestNoiseLevel) + P(23))), perSample);

    // Filter coefficients by "VCF Type".
    const float intensity = std::clamp(D(Slots::kDestVcfEgIntensity) + P(26), -1.0f, 1.0f);
    const float cutoff = P(24) + g.filterEgLevel[lane] * intensity + D(Slots::kDestVcfCutoff);
    const float resonance = D(Slots::kDestVcfResonance) + P(25);
    const int filterType = I(101);
    float filterGain = 1.0f;
    switch (filterType) {
    case kSR4: {
        const float x = std::clamp(16384.0f * cutoff + 128.0f * float(note - 48) * P(104), 0.0f, 16384.0f);
        const size_t index = size_t(x);
        aim(g.cutoff, lane, fVcfLpfTBL_[index], perSample);
        aim(g.allpass, lane, fVcfApfTBL_[index], perSample);
        const float r = clamp01(resonance);
        aim(g.resonance, lane, r, perSample);
        // A fresh voice starts with a kick in the ladder that lets a high resonance ring.
        if (noteStart != 0 && fresh) {
            const float r2 = r * r;
            const float r4 = r2 * r2;
            g.sr4Stage[0][lane] = r > 0.2f ? r4 * r4 : 0.0f;
        }
        filterGain = std::clamp(1.0f + 4.0f * resonance, 1.0f, 4.0f);
        break;
    }
    case kVQ40: {
        const float x = 128.0f * cutoff;
        aim(g.cutoff, lane, interpolate129(vq40Pole_, x), perSample);
        g.vq40Companion[lane] = interpolate129(vq40Feedback_, x);
        g.vq40Cap[lane] = interpolate129(vq40Limit_, x);
        const float z = interpolate129(vq40Curve_, 128.0f * clamp01(resonance));
        aim(g.resonance, lane, z > 0.00001f ? std::min(z, g.vq40Cap[lane]) : 0.00001f, perSample);
        break;
    }
    default: {
        using components::FilterTable;
        const float x = std::clamp(127.0f * cutoff + float(note - 60) * P(27), 0.0f, 127.0f);
        const int xi = int(x);
        const float F = FilterTable::Fc[size_t(xi)] +
                        (x - float(xi)) * (FilterTable::Fc[size_t(xi + 1)] - FilterTable::Fc[size_t(xi)]);
        const size_t y = size_t(std::clamp(127.0f * resonance, 0.0f, 127.0f));
        const float R = FilterTable::Resonance[y];
        const float u = std::max(F - 0.6368228f, 0.0f);
        const float Q = R - 1.5f * u * u * R;
        aim(g.cutoff, lane, (0.5f + 0.5f * Q) * F, perSample);
        aim(g.resonance, lane, (1.0f - 0.5f * F) * (1.0f - Q), perSample);
        g.allpass.value[lane] = g.allpass.target[lane] = FilterTable::Trim[y];
        g.allpass.step[lane] = 0.0f;
        break;
    }
    }

    // Amplitude and pan.
    const float h = clamp01(0.5f + 0.5f * D(Slots::kDestVcaGain));
    const float a = g.ampEgLevel[lane] * voiceSource_[Slots::kSrcVelocity][v] * h;
    const float amp = std::clamp(a * a * P(94) * filterGain, 0.0f, 2.0f);
    const float pan = std::clamp(2.0f * D(Slots::kDestPanpot) + P(93), -1.0f, 1.0f);
    float wl = 1.0f;
    float wr = 1.0f;
    SideWeights_(g.panSlot[lane], wl, wr);
    const float typeGain = FilterTypeGain_(filterType);
    aim(g.gainLeft, lane, wl * amp * std::min((1.0f - pan) * (1.0f - pan), 1.0f) * typeGain, perSample);
    aim(g.gainRight, lane, wr * amp * std::min((1.0f + pan) * (1.0f + pan), 1.0f) * typeGain, perSample);
}

void LurvikTG::CommonControlTick_() noexcept {
    commonControlCounter_ += kControlRate;
    if (commonControlCounter_ < sampleRate_)
        return;
    commonControlCounter_ -= sampleRate_;
    const int ticks = std::max(1, (sampleRate_ - commonControlCounter_ + kControlRate - 1) / kControlRate);
    const float sr = sampleRateFloat_;

    UpdateCommonMG1();
    if (ProgSwitch_(46))
        commonMg1Phase_ = float(2.0 * clock1_.phase / clock1_.period - 1.0);
    else if (advancePhase(commonMg1Phase_, freeMgIncrement(clamp01(progParams_[44].value), ticks, sr)))
        mg1ShUpdate_ = true;
    UpdateCommonMG2();
    if (ProgSwitch_(52)) {
        commonMg2Phase_ = float(2.0 * clock2_.phase / clock2_.period - 1.0);
    } else if (advancePhase(commonMg2Phase_, freeMgIncrement(clamp01(progParams_[50].value), ticks, sr))) {
        mg2ShUpdate_ = true;
        Arpeggiator();
    }
}

} // namespace velmar::sorvik::plugin::lurvik

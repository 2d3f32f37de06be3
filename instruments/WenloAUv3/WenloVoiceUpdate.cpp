// The control side of the Wenlo tone generator. Every sounding voice runs one clock of
// 690 updates a second: sources, virtual patches, MGs, envelopes, pitch (with the VPM
// modulators locked to a multiple of their carrier and their depth scaled by the carrier's
// pitch), levels, filter, amplitude and pan, all reaching the kernels as ramps that arrive
// at their targets at the next update. The common MGs (LEDs, arpeggiator clock) run on
// the same rate.

#include <algorithm>
#include <climits>
#include <cmath>

#include "WenloAUv3/WenloTG.h"
#include "plugin/CParameter.h"
#include "synth/FilterTable.h"

namespace velmar::sorvik::plugin::wenlo {

namespace {

using Slots = palvio::PalvioModSlots;

constexpr int kWavePWM = 2;
constexpr int kWavePW = 3;
constexpr double kPhaseScale = 4.656612873077393e-10; // 2^-31

using synth::lane_control::advancePhase;
using synth::lane_control::clamp01;
using synth::lane_control::freeMgIncrement;
using synth::lane_control::interpolate129;

inline void aim(hespa::HespaTG::Ramp& ramp, int lane, float target, float perSample) noexcept {
    ramp.target[lane] = target;
    ramp.step[lane] = (target - ramp.value[lane]) * perSample;
}

// Samples to the next update of a clock that stands at `counter`: ceil((SR - counter) / 690).
inline int samplesToNext(int sampleRate, int counter) noexcept {
    return std::max(1, (sampleRate - counter + WenloTG::kControlRate - 1) / WenloTG::kControlRate);
}

} // namespace

void WenloTG::UpdateVoice(int voice, int force) noexcept {
    auto tick = [this, force](VOICE_PARAM& g, int lane, int v) {
        if ((g.activeMask & (1u << lane)) == 0 || g.ampEgState[lane] == kEgFinished)
            return;
        int& counter = g.egCounter[lane];
        counter += kControlRate;
        if (counter < sampleRate_)
            return;
        counter -= sampleRate_;
        ControlStep_(v, samplesToNext(sampleRate_, counter), force);
    };
    if (voice >= 0) {
        if (voice < kVoices)
            tick(voiceGroups_[voice / kLanes], voice % kLanes, voice);
    } else {
        for (int gi = NextGroupInPlay_(0); gi < voiceGroupsInUse_; gi = NextGroupInPlay_(gi + 1)) {
            VOICE_PARAM& g = voiceGroups_[gi];
            if (g.activeMask == 0)
                continue;
            for (int lane = 0; lane < kLanes; ++lane)
                tick(g, lane, gi * kLanes + lane);
        }
    }
    CommonControlStep_();
}

void WenloTG::ControlStep_(int v, int ticks, int force) noexcept {
    VOICE_PARAM& g = voiceGroups_[v / kLanes];
    const int lane = v % kLanes;
    const float sr = sampleRateFloat_;
    const float perSample = 1.0f / float(ticks);
    auto P = [this](int row) { return progParams_[row].value; };
    auto I = [this](int row) { return progParams_[row].intValue; };
    auto D = [this, v](int destination) { return modSlots_.Value(destination, v); };

    // 1-3. Sources, virtual patches and MGs.
    const int note = std::clamp(g.note[lane], 0, 127);
    GatherSourcesAndPatch_(v);
    AdvanceVoiceMgs_(v, ticks);

    // 4-6. Envelopes with their bipolar values; the amplitude envelope may end the voice
    // or restart it with a parked note (which runs its own update).
    UpdateFilterEg_(g, lane, v, ticks);
    if (!UpdateAmpEg_(g, lane, v, ticks))
        return;

    // 7. PWM source: MG 2, MG 1 or the VCF EG, unipolar or bipolar.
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

    // 8. Cross-modulation intensity.
    const float xmod = P(39);
    g.xmodAmount[lane] = 0.9f * clamp01(xmod * xmod + D(Slots::kDestVcoModXMod));

    // 9. Pulse offsets by waveform; the fifth wave keeps its values.
    const float pwmOffset = 0.5f - 0.5f * clamp01(P(21) + D(Slots::kDestPwmIntensity)) * g.pwmSource[lane];
    const float pwOffset = 1.0f - std::clamp(P(22) + D(Slots::kDestPwWidth), 0.01f, 0.99f);
    for (int k = 0; k < kVcos; ++k) {
        switch (I(1 + 4 * k)) {
        case 0:
        case 1:
            g.vcoPulseWidth[k][lane] = 0.0f;
            g.vcoPulse[k][lane] = 0;
            break;
        case kWavePWM:
            g.vcoPulseWidth[k][lane] = pwmOffset;
            g.vcoPulse[k][lane] = 1;
            break;
        case kWavePW:
            g.vcoPulseWidth[k][lane] = pwOffset;
            g.vcoPulse[k][lane] = 1;
            break;
        default:
            break;
        }
    }

    // 10-11. Pitch in semitones: glide, common offsets, per-oscillator offsets.
    const bool vcoMod = ProgSwitch_(36);
    const float common = P(0) + g.detuneSlot[lane] * P(90) + 48.0f * D(Slots::kDestVcoPitch) +
                         (2.0f * P(105) - 1.0f) * P(55) + float(I(18)) + globalParams_[0].value;
    const float detune = 0.35f * clamp01(P(17) + D(Slots::kDestDetune));
    const float portamento = clamp01(P(16) + D(Slots::kDestPortamentoTime));
    const float glide =
        std::min(float(ticks) * 4545454.5f / ((2000000.0f * portamento * portamento + 0.001f) * sr), 1.0f);
    const bool fmBipolar = ProgSwitch_(40);
    const float fmSource = I(41) == 1 ? (fmBipolar ? g.filterEgDiff[lane] : g.filterEgLevel[lane])
                                      : (fmBipolar ? g.mg1Bipolar[lane] : g.mg1Unipolar[lane]);
    const float fm = 48.0f * clamp01(P(42) + D(Slots::kDestVcoModFreqMod)) * fmSource;
    const float slave = vcoMod ? 48.0f * D(Slots::kDestSlaveVcoPitch) + fm : 0.0f;
    float pitch[kVcos];
    for (int k = 0; k < kVcos; ++k) {
        g.glideFrom[k][lane] += (g.pitchTarget[k][lane] - g.glideFrom[k][lane]) * glide;
        pitch[k] = g.glideFrom[k][lane] + common + float(I(2 + 4 * k)) + 48.0f * D(Slots::kDestVco1Pitch + k);
        if (k > 0)
            pitch[k] += P(4 * k); // VCO 2..4 Tune
    }
    pitch[1] += slave - detune;
    pitch[3] += slave + detune;
    if (I(38) != 0)
        pitch[2] += slave;

    // Phase increments: the 44.1 kHz note table, interpolated and scaled to the rate.
    const double rateScale = 44100.0 / double(sr);
    for (int k = 0; k < kVcos; ++k) {
        const float p = std::clamp(pitch[k], 0.0f, 120.0f);
        const int i = std::min(int(p), 120);
        const float u = p - float(i);
        const uint32_t base = noteTable_[size_t(i)];
        const uint32_t next = noteTable_[size_t(i + 1)];
        const double inc = (double(base) + std::trunc(double(u) * double(next - base))) * rateScale;
        g.vcoIncrement[k][lane] = inc >= double(INT_MAX) ? INT_MAX : int32_t(inc);
    }

    // 12. VPM: a modulator runs at its harmonic of the carrier ("VCO 2/4 Semitone" 1..24,
    // 0 and below for half the carrier).
    const bool vpm = vcoMod && I(37) == kModTypeVPM;
    if (vpm) {
        for (int pair = 0; pair < 2; ++pair) {
            const int c = 2 * pair;
            const int h = I(2 + 4 * (c + 1));
            const double ratio = h >= 1 ? double(h) : 0.5;
            g.vcoIncrement[c + 1][lane] =
                int32_t(std::min(std::trunc(ratio * double(g.vcoIncrement[c][lane])), double(INT_MAX)));
        }
    }

    // 13. Edge slopes of SAW, PW and PWM; the triangle loses its peaks with rising pitch.
    for (int k = 0; k < kVcos; ++k) {
        const int32_t increment = g.vcoIncrement[k][lane];
        g.vcoSlope[k][lane] =
            increment < (1 << 24)
                ? 1.0f
                : float(std::trunc(2147483647.0 * 16777216.0 / double(increment)) * kPhaseScale);
        const float over = std::max(float(increment) * 4.656612873077393e-10f - 0.024f, 0.0f);
        g.vcoTriShape[k][lane] = 8.0f * over > 1.0f ? -0.344f : -2.752f * over;
    }

    // 14. Levels by "VCO Level Curve"; in VPM the modulators' levels are depths that follow
    // the carrier's pitch up to about 172 Hz. A gate count runs out at zero.
    for (int k = 0; k < kVcos; ++k) {
        float target = 0.0f;
        int& gateCount = g.vcoOn[k][lane];
        if (gateCount != 0) {
            const float x = clamp01(P(3 + 4 * k) + D(Slots::kDestVcoLevel) + D(Slots::kDestVco1Level + k));
            switch (I(103)) {
            case 0:
                target = x * x;
                break;
            case 1:
                target = x;
                break;
            default:
                target = 1.0f - (1.0f - x) * (1.0f - x);
                break;
            }
            if (vpm && (k == 1 || k == 3))
                target *= DepthFactor(g.vcoIncrement[k - 1][lane]);
            if (gateCount > 0)
                --gateCount;
        }
        aim(g.vcoLevel[k], lane, target, perSample);
    }

    // 15-16. VCO gain (the filter's drive) and noise.
    g.filterDrive[lane] = 1.0f + 3.0f * P(102);
    const float noise = clamp01(P(23) + D(Slots::kDestNoiseLevel));
    aim(g.noiseLevel, lane, noise * noise + 0.00001f, perSample);

    // 17. Filter targets by type.
    const float cutoff =
        P(24) + std::clamp(P(26) + D(Slots::kDestVcfEgIntensity), -1.0f, 1.0f) * g.filterEgLevel[lane] +
        D(Slots::kDestVcfCutoff);
    const float resonance = P(25) + D(Slots::kDestVcfResonance);
    float amplitudeFactor = 1.0f;
    switch (I(101)) {
    case kSR4: {
        const float j =
            std::clamp((float(note) * 128.0f - 6144.0f) * P(104) + cutoff * 16384.0f, 0.0f, 16384.0f);
        const size_t index = size_t(j);
        aim(g.cutoff, lane, fVcfLpfTBL_[index], perSample);
        aim(g.allpass, lane, fVcfApfTBL_[index], perSample);
        const float r = clamp01(resonance);
        aim(g.resonance, lane, r, perSample);
        if (force != 0) {
            const float r2 = r * r;
            const float r4 = r2 * r2;
            g.sr4Stage[0][lane] = r > 0.2f ? r4 * r4 : 0.0f;
        }
        amplitudeFactor = std::clamp(1.0f + 4.0f * resonance, 1.0f, 4.0f);
        break;
    }
    case kVQ40: {
        const float y = 128.0f * cutoff;
        aim(g.cutoff, lane, interpolate129(vq40Pole_, y), perSample);
        g.vq40Companion[lane] = interpolate129(vq40Feedback_, y);
        const float limit = interpolate129(vq40Limit_, y);
        const float curve = interpolate129(vq40Curve_, 128.0f * clamp01(resonance));
        aim(g.resonance, lane, std::max(std::min(limit, curve), 0.00001f), perSample);
        break;
    }
    default: {
        using components::FilterTable;
        const float x = std::clamp(float(note - 60) * P(27) + cutoff * 127.0f, 0.0f, 127.0f);
        const int xi = int(x);
        const float fc = FilterTable::Fc[size_t(xi)] +
                         (FilterTable::Fc[size_t(xi + 1)] - FilterTable::Fc[size_t(xi)]) * (x - float(xi));
        const size_t y = size_t(std::clamp(127.0f * resonance, 0.0f, 127.0f));
        const float over = std::max(fc - 0.6368228f, 0.0f);
        const float res = FilterTable::Resonance[y] * (1.0f - 1.5f * over * over);
        aim(g.cutoff, lane, (0.5f * res + 0.5f) * fc, perSample);
        aim(g.resonance, lane, (1.0f - 0.5f * fc) * (1.0f - res), perSample);
        aim(g.allpass, lane, FilterTable::Trim[y], perSample);
        break;
    }
    }

    // 18. Amplitude and pan.
    const float gain = clamp01(0.5f + 0.5f * D(Slots::kDestVcaGain));
    const float amp = g.ampEgLevel[lane] * gain * float(g.velocity[lane]) / 127.0f;
    const float level = std::clamp(amp * amp * P(94) * amplitudeFactor, 0.0f, 2.0f);
    const float pan = std::clamp(P(93) + 2.0f * D(Slots::kDestPanpot), -1.0f, 1.0f);
    aim(g.gainLeft, lane, std::min((1.0f - pan) * (1.0f - pan), 1.0f) * level, perSample);
    aim(g.gainRight, lane, std::min((1.0f + pan) * (1.0f + pan), 1.0f) * level, perSample);
}

// The common MGs: their values for the LEDs and the key sync of the first voice; a wrap
// of the free-running MG 2 steps the arpeggiator.
void WenloTG::CommonControlStep_() noexcept {
    commonControlCounter_ += kControlRate;
    if (commonControlCounter_ < sampleRate_)
        return;
    commonControlCounter_ -= sampleRate_;
    const int ticks = samplesToNext(sampleRate_, commonControlCounter_);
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

} // namespace velmar::sorvik::plugin::wenlo

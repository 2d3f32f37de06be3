// The control-rate side of the Hespa tone generator. Every sounding voice runs two clocks
// of its own: the modulation tick (1,500 a second: sources, virtual patches, MGs, pulse
// widths) and the envelope tick (690 a second: envelopes, pitch, levels, filter, amplitude
// and pan), staggered by its own counters; their results reach the kernels as ramps. The
// common MGs feed the LEDs and, with MG 2 free-running, the arpeggiator.

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>

#include "HespaAUv3/HespaTG.h"
#include "plugin/CParameter.h"
#include "synth/SynthTempoClock.h"

namespace velmar::sorvik::plugin::hespa {

namespace {

constexpr int kWavePWM = 2;
constexpr int kWavePW = 3;

using Slots = PalvioModSlots;
namespace lc = synth::lane_control;
using synth::lane_control::advancePhase;
using synth::lane_control::clamp01;
using synth::lane_control::freeMgIncrement;
using synth::lane_control::interpolate129;

inline void aim(HespaTG::Ramp& ramp, int lane, float target, float perSample) noexcept {
    ramp.target[lane] = target;
    ramp.step[lane] = (target - ramp.value[lane]) * perSample;
}

} // namespace

void HespaTG::UpdateVoice(int voice, int noteStart) noexcept {
    if (voice >= 0) {
        if (voice >= kVoices)
            return;
        VOICE_PARAM& g = voiceGroups_[voice / kLanes];
        const int lane = voice % kLanes;
        int& mod = g.modCounter[lane];
        if (mod >= sampleRate_)
            mod -= sampleRate_;
        ModulationTick_(voice, std::max(1, (sampleRate_ - mod) / kModRate));
        int& eg = g.egCounter[lane];
        if (eg >= sampleRate_)
            eg -= sampleRate_;
        EnvelopeTick_(voice, std::max(1, int(float(sampleRate_ - eg) * 0.0014492754f)), noteStart);
        return;
    }
    for (int gi = NextGroupInPlay_(0); gi < voiceGroupsInUse_; gi = NextGroupInPlay_(gi + 1)) {
        VOICE_PARAM& g = voiceGroups_[gi];
        if (g.activeMask == 0)
            continue;
        for (int lane = 0; lane < kLanes; ++lane) {
            if ((g.activeMask & (1u << lane)) == 0 || g.ampEgState[lane] == kEgFinished)
                continue;
            const int v = gi * kLanes + lane;
            int& mod = g.modCounter[lane];
            mod += kModRate;
            if (mod >= sampleRate_) {
                mod -= sampleRate_;
                ModulationTick_(v, std::max(1, (sampleRate_ - mod) / kModRate));
            }
            int& eg = g.egCounter[lane];
            eg += kEgRate;
            if (eg >= sampleRate_) {
                eg -= sampleRate_;
                EnvelopeTick_(v, std::max(1, int(float(sampleRate_ - eg) * 0.0014492754f)), noteStart);
            }
        }
    }
    UpdateCommonMGs_();
}

void HespaTG::GatherSourcesAndPatch_(int v) noexcept {
    // 1. Sources, with envelopes, MGs and noise as the previous ticks left them.
    GatherVoiceSources_(v, voiceGroups_[v / kLanes], progParams_[105].value, progParams_[106].value);
    // 2. Virtual patches.
    ApplyModSlots_(v);
}

void HespaTG::AdvanceVoiceMgs_(int v, int ticks) noexcept {
    // 3. MGs: value from the phase, then the phase moves on.
    const float sr = sampleRateFloat_;
    AdvanceLaneMgs_(
        voiceGroups_[v / kLanes], v % kLanes, ticks, sr, true, [this](int row) { return progParams_[row].value; },
        [this, v](int destination) { return modSlots_.Value(destination, v); },
        [&](float factor, float baseNote, float times) {
            const float period = std::max(baseNote * times, 1.0f);
            return std::min(float(ticks) * tempo_ * 0.8f * factor / (period * sr), 1.0f);
        });
}

void HespaTG::ModulationTick_(int v, int ticks) noexcept {
    VOICE_PARAM& g = voiceGroups_[v / kLanes];
    const int lane = v % kLanes;
    auto P = [this](int row) { return progParams_[row].value; };
    auto D = [this, v](int destination) { return modSlots_.Value(destination, v); };

    GatherSourcesAndPatch_(v);
    AdvanceVoiceMgs_(v, ticks);

    // 4. Pulse widths.
    const float pwm = clamp01(P(21) + D(Slots::kDestPwmIntensity));
    const float pw = std::clamp(P(22) + D(Slots::kDestPwWidth), 0.01f, 0.99f);
    for (int k = 0; k < kVcos; ++k) {
        switch (progParams_[1 + 4 * k].intValue) {
        case kWavePWM:
            g.vcoPulseWidth[k][lane] = 0.5f - 0.5f * pwm * g.pwmSource[lane];
            g.vcoPulse[k][lane] = 1;
            break;
        case kWavePW:
            g.vcoPulseWidth[k][lane] = 1.0f - pw;
            g.vcoPulse[k][lane] = 1;
            break;
        case 0:
        case 1:
            g.vcoPulseWidth[k][lane] = 0.0f;
            g.vcoPulse[k][lane] = 0;
            break;
        default:
            break;
        }
    }
}

void HespaTG::EnvelopeTick_(int v, int ticks, int noteStart) noexcept {
    VOICE_PARAM& g = voiceGroups_[v / kLanes];
    const int lane = v % kLanes;
    const float R = 1.0f / float(ticks);
    auto P = [this](int row) { return progParams_[row].value; };
    auto D = [this, v](int destination) { return modSlots_.Value(destination, v); };

    // 1-3. Envelopes; the amplitude envelope may end or restart the voice.
    UpdateFilterEg_(g, lane, v, ticks);
    if (!UpdateAmpEg_(g, lane, v, ticks))
        return;

    // 4. PWM source: MG 2, MG 1 or the VCF EG, unipolar or bipolar.
    g.pwmSource[lane] = lc::pwmSource(g, lane, progParams_[20].intValue, ProgSwitch_(19));

    // 5. Cross-modulation depth.
    const float xmod = P(39);
    g.xmodAmount[lane] = 0.9f * clamp01(xmod * xmod + D(Slots::kDestVcoModXMod));

    // 6. Glide of every oscillator towards its target note.
    lc::glide(g, lane, clamp01(P(16) + D(Slots::kDestPortamentoTime)), ticks, sampleRateFloat_);

    // 7-10. Pitches in semitones.
    const float fm = 48.0f * clamp01(P(42) + D(Slots::kDestVcoModFreqMod)) *
                     lc::fmSource(g, lane, progParams_[41].intValue, ProgSwitch_(40));
    const float dt = clamp01(P(17) + D(Slots::kDestDetune));
    const float common = P(0) + g.detuneSlot[lane] * P(90) + 48.0f * D(Slots::kDestVcoPitch) +
                         float(progParams_[18].intValue) + P(55) * (2.0f * P(105) - 1.0f) +
                         globalParams_[0].value;
    float pitch[kVcos];
    for (int k = 0; k < kVcos; ++k) {
        pitch[k] = g.glideFrom[k][lane] + common + float(progParams_[2 + 4 * k].intValue) +
                   48.0f * D(Slots::kDestVco1Pitch + k);
        if (k > 0)
            pitch[k] += P(4 * k);
    }
    pitch[1] -= 0.35f * dt;
    pitch[3] += 0.35f * dt;
    const bool vcoMod = ProgSwitch_(36);
    if (vcoMod) {
        const float slave = fm + 48.0f * D(Slots::kDestSlaveVcoPitch);
        pitch[1] += slave;
        pitch[3] += slave;
        if (progParams_[38].intValue != 0)
            pitch[2] += slave;
    }

    // 11. Phase increments (at 44.1 kHz from the note table, scaled to the running rate),
    // saw and pulse slopes, triangle shaping; left as they are where the last tick made them
    // from the same pitch (the rate cannot change between: a new rate sets the groups up).
    const double rateScale = 44100.0 / double(sampleRateFloat_);
    for (int k = 0; k < kVcos; ++k) {
        const uint32_t pitchBits = std::bit_cast<uint32_t>(pitch[k]);
        if (g.vcoPitchMade[k][lane] == pitchBits)
            continue;
        g.vcoPitchMade[k][lane] = pitchBits;
        const float p = std::clamp(pitch[k], 0.0f, 120.0f);
        const int i = std::min(int(p), 120);
        const float u = p - float(i);
        const uint32_t base = noteTable_[size_t(i)];
        const uint32_t next = noteTable_[size_t(i + 1)];
        const double inc = (double(base) + std::trunc(double(u) * double(next - base))) * rateScale;
        const int32_t increment = inc >= double(INT_MAX) ? INT_MAX : int32_t(inc);
        g.vcoIncrement[k][lane] = increment;
        g.vcoSlope[k][lane] =
            increment < (1 << 24)
                ? 1.0f
                : float(std::trunc(2147483647.0 * 16777216.0 / double(increment)) * 4.656612873077393e-10);
        const float over = std::max(float(increment) * 4.656612873077393e-10f - 0.024f, 0.0f);
        g.vcoTriShape[k][lane] = 8.0f * over > 1.0f ? -0.344f : -2.752f * over;
    }

    // 12. VPM: the modulators run at a whole multiple of their carrier (or half of it).
    if (vcoMod && progParams_[37].intValue == 3) {
        for (int pair = 0; pair < 2; ++pair) {
            const int c = 2 * pair;
            const int n = progParams_[2 + 4 * (c + 1)].intValue;
            const double carrier = double(g.vcoIncrement[c][lane]) * 4.656612873077393e-10;
            const double r = n >= 1 ? carrier * double(n) : carrier * 0.5;
            g.vcoIncrement[c + 1][lane] =
                int32_t(std::min(std::min(std::max(r, 0.0), 1.0) * 2147483648.0, 2147483647.0));
            g.vcoPitchMade[c + 1][lane] = VOICE_PARAM::kNoPitch;
        }
    }

    // 13. Oscillator levels by "VCO Level Curve"; a gate count runs out at zero.
    for (int k = 0; k < kVcos; ++k) {
        float target = 0.0f;
        int& gateCount = g.vcoOn[k][lane];
        if (gateCount != 0) {
            target = lc::levelCurve(progParams_[103].intValue,
                                    clamp01(D(Slots::kDestVcoLevel) + P(3 + 4 * k) + D(Slots::kDestVco1Level + k)));
            if (gateCount > 0)
                --gateCount;
        }
        aim(g.vcoLevel[k], lane, target, R);
    }

    // 14. Filter drive and noise.
    g.filterDrive[lane] = 1.0f + 3.0f * P(102);
    const float noise = clamp01(P(23) + D(Slots::kDestNoiseLevel));
    aim(g.noiseLevel, lane, noise * noise + 0.00001f, R);

    // 15-17. Filter targets by type.
    const float cs =
        P(24) + std::clamp(P(26) + D(Slots::kDestVcfEgIntensity), -1.0f, 1.0f) * g.filterEgLevel[lane];
    const float cutoff = cs + D(Slots::kDestVcfCutoff);
    const float resonance = P(25) + D(Slots::kDestVcfResonance);
    float gc = 1.0f;
    switch (progParams_[101].intValue) {
    case kSR4: {
        const size_t index = lc::sr4Index(std::clamp(g.note[lane], 0, 127), P(104), cutoff);
        aim(g.cutoff, lane, fVcfLpfTBL_[index], R);
        aim(g.allpass, lane, fVcfApfTBL_[index], R);
        const float r = clamp01(resonance);
        aim(g.resonance, lane, r, R);
        if (noteStart != 0)
            g.sr4Stage[0][lane] = lc::sr4StartFeedback(r);
        gc = std::clamp(1.0f + 4.0f * resonance, 1.0f, 4.0f);
        break;
    }
    case kVQ40: {
        const float y = 128.0f * cutoff;
        aim(g.cutoff, lane, interpolate129(vq40Pole_, y), R);
        g.vq40Companion[lane] = interpolate129(vq40Feedback_, y);
        const float limit = interpolate129(vq40Limit_, y);
        const float curve = interpolate129(vq40Curve_, 128.0f * clamp01(resonance));
        aim(g.resonance, lane, std::max(std::min(limit, curve), 0.00001f), R);
        break;
    }
    default: {
        const lc::SvfTargets t = lc::svfTargets(std::clamp(g.note[lane], 0, 127), P(27), cutoff, resonance);
        aim(g.cutoff, lane, t.cutoff, R);
        aim(g.resonance, lane, t.resonance, R);
        aim(g.allpass, lane, t.trim, R);
        break;
    }
    }

    // 18-19. Amplitude and pan.
    const float a = clamp01(0.5f + 0.5f * D(Slots::kDestVcaGain));
    const float amp = g.ampEgLevel[lane] * a * float(g.velocity[lane]) / 127.0f;
    const float level = std::clamp(amp * amp * P(94) * gc, 0.0f, 2.0f);
    const float pan = std::clamp(P(93) + 2.0f * D(Slots::kDestPanpot), -1.0f, 1.0f);
    aim(g.gainLeft, lane, std::min((1.0f - pan) * (1.0f - pan), 1.0f) * level, R);
    aim(g.gainRight, lane, std::min((1.0f + pan) * (1.0f + pan), 1.0f) * level, R);
}

void HespaTG::UpdateFilterEg_(VOICE_PARAM& g, int lane, int v, int ticks) noexcept {
    lc::stepFilterEg<Slots>(
        g, lane, [this](int row) { return progParams_[row].value; },
        [this, v](int destination) { return modSlots_.Value(destination, v); }, ticks, sampleRateFloat_);
}

bool HespaTG::UpdateAmpEg_(VOICE_PARAM& g, int lane, int v, int ticks) noexcept {
    auto P = [this](int row) { return progParams_[row].value; };
    auto D = [this, v](int destination) { return modSlots_.Value(destination, v); };
    const float sr = sampleRateFloat_;
    // In GATE mode only the destinations move the times; the sustain is full.
    const bool gate = progParams_[107].intValue != 0;
    const lc::AmpEgTimes t = lc::ampEgTimes<Slots>(gate, P, D);
    const float S = clamp01((gate ? 1.0f : P(34)) + D(Slots::kDestVcaEgSustain));
    float& level = g.ampEgLevel[lane];
    switch (g.ampEgState[lane]) {
    case kEgAttack:
    case kEgDecay:
        lc::attackOrDecay(g.ampEgState[lane], level, t.A, t.Dc, S, ticks, sr);
        break;
    default:
        switch (lc::releaseAmpEg(g, lane, t.R, 0.001f, false, ticks, sr)) {
        case lc::AmpEgStep::kEnds:
            EndLane_(v);
            return false;
        case lc::AmpEgStep::kRestarts:
            RestartParked_(v);
            return false;
        case lc::AmpEgStep::kGoesOn:
            break;
        }
        break;
    }
    g.ampEgDiff[lane] = level - S;
    return true;
}

// The parked note starts on the silent lane; oscillators parked apart start one by one.
void HespaTG::RestartParked_(int v) noexcept {
    VOICE_PARAM& g = voiceGroups_[v / kLanes];
    const int lane = v % kLanes;
    const int mask = g.pendingVcoMask[lane] != 0 ? g.pendingVcoMask[lane] : 15;
    if (mask == 15) {
        SetVoice(v, g.pendingNote[lane], g.pendingVelocity[lane], g.pendingPanSlot[lane],
                 g.pendingDetuneSlot[lane], 1, 15);
    } else {
        for (int k = 0; k < kVcos; ++k)
            if ((mask & (1 << k)) != 0)
                SetVoice(v, g.pendingVcoNote[k][lane], g.pendingVelocity[lane], g.pendingPanSlot[lane],
                         g.pendingDetuneSlot[lane], 1, 1 << k);
    }
    g.pendingVcoMask[lane] = 0;
}

void HespaTG::EndLane_(int voice) noexcept {
    VOICE_PARAM& g = voiceGroups_[voice / kLanes];
    const int lane = voice % kLanes;
    lc::endLane(g, lane);
    g.filterEgLevel[lane] = 0.0f;
    if (g.activeMask == 0)
        groupsInPlay_ &= ~(1u << (voice / kLanes));
    // The voice kernel still runs a silent lane beside active ones and feeds its driven
    // input back as the lane's mix: without input, noise and drive it stays 0 instead of
    // growing by the drive every sample until it overflows the filters.
    g.oscMix[lane] = 0.0f;
    g.noiseLevel.value[lane] = g.noiseLevel.target[lane] = g.noiseLevel.step[lane] = 0.0f;
    g.filterDrive[lane] = 1.0f;
    DeallocOne(voice);
}

// A shaped update clears the wrap flag.
void HespaTG::UpdateMG1(int voice) noexcept {
    UpdateLaneMg_(1, voiceGroups_[(voice & 127) / kLanes], voice % kLanes, true);
}

void HespaTG::UpdateMG2(int voice) noexcept {
    UpdateLaneMg_(2, voiceGroups_[(voice & 127) / kLanes], voice % kLanes, true);
}

void HespaTG::UpdateCommonMGs_() noexcept {
    commonControlCounter_ += kModRate;
    if (commonControlCounter_ < sampleRate_)
        return;
    commonControlCounter_ -= sampleRate_;
    const int ticks = std::max(1, (sampleRate_ - commonControlCounter_ + kModRate - 1) / kModRate);
    AdvanceCommonMgs_(ticks, sampleRateFloat_);
}

} // namespace velmar::sorvik::plugin::hespa

// The control-rate side of the Palvio tone generator: every sounding voice is updated
// 690 times a second (staggered by its own counter), turning parameters, controllers and
// modulation slots into the per-lane values and ramps that the kernels read; the common
// MGs feed the LEDs and, with MG 2 free-running, the arpeggiator.

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>

#include "PalvioAUv3/PalvioKernels.h"
#include "PalvioAUv3/PalvioTG.h"
#include "plugin/CParameter.h"
#include "plugin/PitchTable.h"
#include "synth/Lane4.h"

namespace velmar::sorvik::plugin::palvio {

namespace {

constexpr int kControlRate = 690;
// At most this many control passes are skipped at once (a group none of whose lanes moves).
constexpr int kMaxControlSkip = 1 << 20;
// Amplitude envelope level below which a release ends (and a decay to 0 ends at 0).
constexpr float kSilentLevel = 0.001f;
constexpr int kFilterSR4 = 4;
constexpr int kFilterVQ40 = 5;
constexpr int kWavePWM = 2;
constexpr int kWavePW = 3;
constexpr int kWavePCM = 4;

using Slots = PalvioModSlots;
namespace lane4 = synth::lane4;
namespace lc = synth::lane_control;
using synth::lane_control::advancePhase;
using synth::lane_control::clamp01;
using synth::lane_control::freeMgIncrement;
using synth::lane_control::interpolate129;

inline int updateLength(int sampleRate, int counter) noexcept {
    return std::max(1, (sampleRate - counter + kControlRate - 1) / kControlRate);
}

inline void aim(PalvioTG::Ramp& ramp, int lane, float target, int o) noexcept {
    ramp.target[lane] = target;
    // A ramp on its target (most of them, on a held note) keeps a zero step without a
    // division: 0 / o is that zero, its sign included.
    const float distance = target - ramp.value[lane];
    ramp.step[lane] = distance == 0.0f ? distance : distance / float(o);
}

// Edge width and triangle rounding of VCO k in a lane, from its phase increment.
// PCM steps of VCO k in a lane from its relative pitches, each made again only when its
// pitch changed.
inline void pcmSteps(PalvioTG::VOICE_PARAM& g, int k, int lane, float relative, float loopRelative) noexcept {
    const uint32_t from = std::bit_cast<uint32_t>(relative);
    if (from != g.pcmStepFrom[k][lane]) {
        g.pcmStepFrom[k][lane] = from;
        g.pcmStep[k][lane] = uint32_t(components::PitchTable::Calculate(relative));
    }
    const uint32_t loopFrom = std::bit_cast<uint32_t>(loopRelative);
    if (loopFrom != g.pcmLoopStepFrom[k][lane]) {
        g.pcmLoopStepFrom[k][lane] = loopFrom;
        g.pcmLoopStep[k][lane] = components::PitchTable::Calculate(loopRelative);
    }
}

inline void vcoShape(PalvioTG::VOICE_PARAM& g, int k, int lane) noexcept {
    const int32_t inc = g.vcoIncrement[k][lane];
    g.vcoEdge[k][lane] = inc > 0 ? 16777216.0f / float(inc) : 1.0f;
    g.vcoTriShape[k][lane] = -std::min(0.3f, 8.0f * float(inc) / 4294967296.0f);
}

} // namespace

void PalvioTG::WakeGroup_(int gi) noexcept {
    const uint32_t bit = 1u << gi;
    if ((groupsAsleep_ & bit) == 0)
        return;
    FlushRender_();
    groupsAsleep_ &= ~bit;
    // While it slept, the counters of its active lanes moved on by the control rate every
    // sample and dropped by the sample rate whenever they passed it.
    VOICE_PARAM& group = voiceGroups_[gi];
    const uint64_t slept = controlPasses_ - sleptFrom_[gi];
    for (int lane = 0; lane < kLanes; ++lane) {
        if ((group.activeMask & (1u << lane)) == 0)
            continue;
        int& counter = group.controlCounter[lane];
        uint64_t n = slept;
        for (; n > 0 && (counter >= sampleRate_ || sampleRate_ <= kControlRate); --n) {
            counter += kControlRate;
            if (counter >= sampleRate_)
                counter -= sampleRate_;
        }
        if (n > 0)
            counter = int((uint64_t(counter) + n * uint64_t(kControlRate)) % uint64_t(sampleRate_));
    }
}

void PalvioTG::PaySkippedPasses_() noexcept {
    const int passes = passesSkipped_;
    if (passes == 0)
        return;
    passesSkipped_ = 0;
    for (uint32_t m = skippingGroups_; m != 0; m &= m - 1) {
        const int gi = __builtin_ctz(m);
        controlSkip_[gi] -= passes;
        if ((skippingAsleep_ & (1u << gi)) == 0)
            controlOwed_[gi] += passes;
    }
}

void PalvioTG::SettleControl_(int gi) noexcept {
    PaySkippedPasses_();
    leastControlSkip_ = 0;
    controlSkip_[gi] = 0;
    const int owed = controlOwed_[gi];
    if (owed == 0)
        return;
    controlOwed_[gi] = 0;
    // The lanes that moved through the skipped passes: nothing changed them since.
    VOICE_PARAM& group = voiceGroups_[gi];
    const lane4::M4 sounding =
        lane4::LaneMask(group.activeMask) & (lane4::Load(group.ampEgState) != int32_t(kEgFinished));
    const lane4::I4 counter = lane4::Load(group.controlCounter);
    lane4::Store(group.controlCounter,
                 lane4::Select(sounding, counter + lane4::Splat(owed * kControlRate), counter));
}

void PalvioTG::SettleAllControl_() noexcept {
    for (uint32_t m = groupsInPlay_; m != 0; m &= m - 1)
        SettleControl_(__builtin_ctz(m));
}

void PalvioTG::CatchUpVcoShapes_() noexcept {
    for (int gi = 0; gi < kVoiceGroups; ++gi)
        for (int lane = 0; lane < kLanes; ++lane)
            if ((voiceGroups_[gi].activeMask & (1u << lane)) != 0)
                for (int k = 0; k < kVcos; ++k)
                    vcoShape(voiceGroups_[gi], k, lane);
}

void PalvioTG::CatchUpPcmSteps_(int k) noexcept {
    for (int gi = 0; gi < kVoiceGroups; ++gi) {
        VOICE_PARAM& g = voiceGroups_[gi];
        for (int lane = 0; lane < kLanes; ++lane) {
            if ((g.activeMask & (1u << lane)) == 0)
                continue;
            pcmSteps(g, k, lane, g.pcmRelative[k][lane], g.pcmLoopRelative[k][lane]);
        }
    }
}

const PalvioTG::PcmSource* PalvioTG::PassPcmSources_() noexcept {
    if (!passPcmSourcesRead_) {
        for (int k = 0; k < kVcos; ++k)
            passPcmSources_[k] = VcoPcmSource_(k);
        passPcmSourcesRead_ = true;
    }
    return passPcmSources_;
}

void PalvioTG::UpdateVoice(int voice, int mode) noexcept {
    passPcmSourcesRead_ = false;
    if (voice >= 0) {
        if (voice >= kVoices)
            return;
        SettleControl_(voice / kLanes);
        WakeGroup_(voice / kLanes);
        int& counter = voiceGroups_[voice / kLanes].controlCounter[voice % kLanes];
        if (counter >= sampleRate_)
            counter -= sampleRate_;
        UpdateLane_(voice, updateLength(sampleRate_, counter), mode);
        passPcmSourcesRead_ = false;
        return;
    }
    // Each sounding lane's counter moves on by the control rate every sample; a lane is
    // updated when its counter passes the sample rate. The four counters of a group move
    // together, and only groups with a lane due go lane by lane.
    // Whether a decayed lane can fall silent, found when a group first needs it.
    int cannotRise = -1;
    auto canFallSilent = [&] {
        if (cannotRise < 0)
            cannotRise = AmpEgCannotRise_() ? 1 : 0;
        return cannotRise != 0;
    };
    // A pass that passes by every group in play changes nothing but their skips and debts:
    // it is only counted, and paid before anything reads them.
    if (passesSkipped_ < leastControlSkip_ && GroupsInPlay_() == skippingGroups_ &&
        groupsAsleep_ == skippingAsleep_) {
        ++passesSkipped_;
        ++controlPasses_;
        UpdateCommonMGs_();
        return;
    }
    PaySkippedPasses_();
    const lane4::I4 rate = lane4::Splat(int32_t(kControlRate));
    const lane4::I4 due = lane4::Splat(int32_t(sampleRate_));
    // Groups in play in ascending order; a lane started by an update joins the pass if its
    // group lies ahead, as in a pass over every group.
    for (int gi = -1;;) {
        const uint32_t ahead = GroupsInPlay_() & (gi < 0 ? ~0u : ~((2u << gi) - 1u));
        if (ahead == 0)
            break;
        gi = __builtin_ctz(ahead);
        const uint32_t groupBit = 1u << gi;
        // A group passed by is not touched (a group left with no active lane is never).
        if (controlSkip_[gi] > 0) {
            --controlSkip_[gi];
            // A sleeping group's counters stand still; they catch up when it wakes.
            if ((groupsAsleep_ & groupBit) == 0)
                ++controlOwed_[gi];
            continue;
        }
        VOICE_PARAM& group = voiceGroups_[gi];
        if (group.activeMask == 0) {
            FlushRender_();
            groupsInPlay_ &= ~groupBit;
            groupsAsleep_ &= ~groupBit;
            controlOwed_[gi] = 0;
            continue;
        }
        if (controlOwed_[gi] != 0)
            SettleControl_(gi);
        const lane4::I4 state = lane4::Load(group.ampEgState);
        // A group whose active lanes all fell silent sleeps until an envelope leaves its
        // decay, a lane starts or the sustain can rise: all of which settle it, so it is
        // passed by until then.
        if ((groupsAsleep_ & groupBit) != 0) {
            if (canFallSilent() && (group.activeMask & ~lane4::Bits(state == int32_t(kEgDecay))) == 0) {
                controlSkip_[gi] = skipControlPasses_ ? kMaxControlSkip : 0;
                continue;
            }
            WakeGroup_(gi);
        }
        const lane4::M4 sounding = lane4::LaneMask(group.activeMask) & (state != int32_t(kEgFinished));
        // A silent lane wakes when an event moved its envelope on or its sustain can rise.
        if (group.silentMask != 0) {
            const uint32_t silent =
                group.silentMask & (canFallSilent() ? lane4::Bits(state == int32_t(kEgDecay)) : 0u);
            if (silent != group.silentMask) {
                FlushRender_();
                group.silentMask = silent;
            }
        }
        const lane4::I4 counter = lane4::Load(group.controlCounter);
        const lane4::I4 moved = lane4::Select(sounding, counter + rate, counter);
        lane4::Store(group.controlCounter, moved);
        const lane4::M4 dueLanes = sounding & (moved >= due);
        if (lane4::Any(dueLanes)) {
            for (int lane = 0; lane < kLanes; ++lane) {
                if (dueLanes[lane] == 0)
                    continue;
                const uint32_t bit = 1u << lane;
                int& count = group.controlCounter[lane];
                count -= sampleRate_;
                if ((group.silentMask & bit) != 0)
                    continue;
                UpdateLane_(gi * kLanes + lane, updateLength(sampleRate_, count), mode);
                // Decayed to 0 with both gains at 0: nothing is heard until a new event.
                if (canFallSilent() && group.ampEgState[lane] == kEgDecay && group.ampEgLevel[lane] == 0.0f &&
                    group.gainLeft.value[lane] == 0.0f && group.gainLeft.target[lane] == 0.0f &&
                    group.gainRight.value[lane] == 0.0f && group.gainRight.target[lane] == 0.0f)
                    group.silentMask |= bit;
            }
        }
        if (group.activeMask != 0 && (group.activeMask & ~group.silentMask) == 0) {
            FlushRender_();
            groupsAsleep_ |= groupBit;
            sleptFrom_[gi] = controlPasses_ + 1;
            continue;
        }
        // The passes before the first lane comes due (a lane is due once its counter,
        // moved by the control rate each pass, reaches the sample rate).
        const lane4::M4 moving =
            lane4::LaneMask(group.activeMask) & (lane4::Load(group.ampEgState) != int32_t(kEgFinished));
        int skip = kMaxControlSkip;
        for (int lane = 0; lane < kLanes; ++lane) {
            if (moving[lane] == 0)
                continue;
            const int left = sampleRate_ - group.controlCounter[lane];
            const int passes = left <= 0 ? 1 : (left + kControlRate - 1) / kControlRate;
            skip = std::min(skip, passes - 1);
        }
        controlSkip_[gi] = skipControlPasses_ && group.activeMask != 0 ? skip : 0;
    }
    // The passes every group in play will be passed by.
    skippingGroups_ = GroupsInPlay_();
    skippingAsleep_ = groupsAsleep_;
    int least = skippingGroups_ != 0 ? kMaxControlSkip : 0;
    for (uint32_t m = skippingGroups_; m != 0; m &= m - 1)
        least = std::min(least, controlSkip_[__builtin_ctz(m)]);
    leastControlSkip_ = least;
    passPcmSourcesRead_ = false;
    ++controlPasses_;
    UpdateCommonMGs_();
}

void PalvioTG::UpdateLane_(int v, int o, int mode) noexcept {
    FlushRender_();
    VOICE_PARAM& g = voiceGroups_[v / kLanes];
    const int lane = v % kLanes;
    // The update aims the group's ramps anew.
    g.settledRamps = 0;
    const float sr = sampleRateFloat_;
    auto P = [this](int row) { return progParams_[row].target; };
    // Every destination named here lies within the table.
    const float* destinations = modSlots_.Values(v);
    auto D = [destinations](int destination) { return destinations[destination]; };

    // 1. Sources of this update; envelopes, MGs and noise are those of the previous one.
    const int note = std::clamp(g.note[lane], 0, 127);
    GatherVoiceSources_(v, g, P(105), P(106));

    // 2. Modulation slots.
    ApplyModSlots_(v);

    // 3. MGs: shape from the phase, then advance it.
    AdvanceLaneMgs_(g, lane, o, sr, false, P, D, [&](float factor, float baseNote, float times) {
        return std::min(float(o) * 0.8f * tempo_ * factor / (baseNote * sr * times), 1.0f);
    });

    // 4-5. Envelopes; the amplitude envelope may end or restart the lane.
    UpdateFilterEg_(g, lane, v, o);
    if (!UpdateAmpEg_(g, lane, v, o))
        return;

    // 7. PWM source.
    const float pwmSource = lc::pwmSource(g, lane, progParams_[20].intValue, ProgSwitch_(19));
    g.pwmSource[lane] = pwmSource;

    // 8. Cross-modulation depth.
    const float xmod = P(39);
    g.xmodAmount[lane] = 0.9f * clamp01(xmod * xmod + D(Slots::kDestVcoModXMod));

    // 9. Pulse widths.
    const float pwmDuty = 0.5f - 0.5f * pwmSource * clamp01(P(21) + D(Slots::kDestPwmIntensity));
    const float pwDuty = 1.0f - std::clamp(P(22) + D(Slots::kDestPwWidth), 0.01f, 0.99f);
    for (int k = 0; k < kVcos; ++k) {
        const int waveform = progParams_[1 + 4 * k].intValue;
        g.vcoPulseWidth[k][lane] = waveform == kWavePWM ? pwmDuty : (waveform == kWavePW ? pwDuty : 0.0f);
        g.vcoPulse[k][lane] = waveform == kWavePWM || waveform == kWavePW ? 1 : 0;
    }

    // 10. Pitch of every oscillator, in semitones.
    // "Analog" scales the lane's offset from the analog table (-0.5..0.5) to at most
    // +-0.1 semitone, a fixed drift per started note.
    const float common = (2.0f * P(105) - 1.0f) * P(55) + D(Slots::kDestVcoPitch) * 48.0f +
                         P(90) * g.detuneSlot[lane] + P(0) + float(progParams_[18].intValue) +
                         globalParams_[0].value + 0.2f * P(92) * g.analogOffset[lane];
    lc::glide(g, lane, clamp01(P(16) + D(Slots::kDestPortamentoTime)), o, sr);
    const float detune = 0.35f * clamp01(P(17) + D(Slots::kDestDetune));
    float pitch[kVcos] = {
        g.glideFrom[0][lane] + common + float(progParams_[2].intValue) + D(Slots::kDestVco1Pitch) * 48.0f,
        g.glideFrom[1][lane] + common - detune + float(progParams_[6].intValue) + P(4) +
            D(Slots::kDestVco2Pitch) * 48.0f,
        g.glideFrom[2][lane] + common + float(progParams_[10].intValue) + P(8) + D(Slots::kDestVco3Pitch) * 48.0f,
        g.glideFrom[3][lane] + common + detune + float(progParams_[14].intValue) + P(12) +
            D(Slots::kDestVco4Pitch) * 48.0f,
    };
    if (ProgSwitch_(36)) {
        const float source = lc::fmSource(g, lane, progParams_[41].intValue, ProgSwitch_(40));
        const float slave = 48.0f * clamp01(P(42) + D(Slots::kDestVcoModFreqMod)) * source +
                            D(Slots::kDestSlaveVcoPitch) * 48.0f;
        pitch[1] += slave;
        pitch[3] += slave;
        if (progParams_[38].intValue != 0)
            pitch[2] += slave;
    }
    const PcmSource* sources = PassPcmSources_();
    for (int k = 0; k < kVcos; ++k) {
        const float p = std::clamp(pitch[k], 0.0f, 120.0f);
        // PCM steps from the zone in use.
        int rootKey = 60;
        int rootFine = 0;
        int loopTune = 0;
        if (const PcmSource& source = sources[k]; source.zones != nullptr && source.zoneCount > 0) {
            const auto& zone = source.zones[std::clamp(g.pcmZone[k][lane], 0, source.zoneCount - 1)];
            rootKey = zone.rootKey;
            rootFine = zone.rootFine;
            loopTune = zone.loopTune;
        }
        const float relative = p - float(rootKey) - float(rootFine) / 256.0f;
        const float loopRelative = relative + float(loopTune) / 127.0f;
        g.pcmRelative[k][lane] = relative;
        g.pcmLoopRelative[k][lane] = loopRelative;
        // Only a PCM oscillator reads its steps; the others get them when they turn to PCM.
        if (progParams_[1 + 4 * k].intValue == kWavePCM || !skipUnheardVcos_) {
            if (skipUnheardVcos_) {
                pcmSteps(g, k, lane, relative, loopRelative);
            } else {
                g.pcmStepFrom[k][lane] = std::bit_cast<uint32_t>(relative);
                g.pcmLoopStepFrom[k][lane] = std::bit_cast<uint32_t>(loopRelative);
                g.pcmStep[k][lane] = uint32_t(components::PitchTable::Calculate(relative));
                g.pcmLoopStep[k][lane] = components::PitchTable::Calculate(loopRelative);
            }
        }
        // Analog oscillators: 32-bit phase decrement from the semitone and 1/128-semitone
        // tables (2048 there is one cycle); edges two samples wide, triangle peaks rounded
        // more the higher the pitch.
        // The increment is a function of the pitch alone: a held pitch keeps it.
        if (p == g.vcoPitch[k][lane] && skipUnheardVcos_)
            continue;
        g.vcoPitch[k][lane] = p;
        const int whole = std::min(int(p), 122);
        const int fine = std::clamp(int((p - float(whole)) * 128.0f), 0, 127);
        const double increment = double(tables_->fSemiTBL[size_t(whole)]) *
                                 double(tables_->fCentTBL[size_t(fine)]) * 2097152.0;
        const int32_t inc = increment >= double(INT_MAX) ? INT_MAX : int32_t(increment);
        g.vcoIncrement[k][lane] = inc;
    }

    // 11. Oscillator and noise levels.
    const int filterType = progParams_[101].intValue;
    const float levelScale = VcoLevelScale_(filterType);
    for (int k = 0; k < kVcos; ++k) {
        float target = 0.0f;
        if (g.vcoOn[k][lane] != 0) {
            target = lc::levelCurve(progParams_[103].intValue,
                                    clamp01(P(3 + 4 * k) + D(Slots::kDestVcoLevel) + D(Slots::kDestVco1Level + k)));
            if (progParams_[1 + 4 * k].intValue == kWavePCM)
                target *= g.pcmLevel[k][lane];
            target *= levelScale;
        }
        aim(g.vcoLevel[k], lane, target, o);
        // The waveform's shape is read only while the level is above 0 (or the oscillator
        // cross-modulates others); the phase moves on from the increment regardless.
        if (target != 0.0f || g.vcoLevel[k].value[lane] != 0.0f || VcoIsXModSource_(k) || !skipUnheardVcos_)
            vcoShape(g, k, lane);
    }
    g.mixGain[lane] = 1.0f + 3.0f * P(102);
    const float noise = clamp01(P(23) + D(Slots::kDestNoiseLevel));
    aim(g.noiseLevel, lane, noise * noise * NoiseLevelScale_(filterType) + 1e-5f, o);

    // 12. Filter.
    const float amount = std::clamp(P(26) + D(Slots::kDestVcfEgIntensity), -1.0f, 1.0f);
    const float c = g.filterEgLevel[lane] * amount + P(24) + D(Slots::kDestVcfCutoff);
    float ampDrive = 1.0f;
    if (filterType == kFilterSR4) {
        const size_t i = lc::sr4Index(note, P(104), c);
        aim(g.cutoff, lane, tables_->fVcfLpfTBL[i], o);
        aim(g.filterDrive, lane, tables_->fVcfApfTBL[i], o);
        const float r = clamp01(P(25) + D(Slots::kDestVcfResonance));
        aim(g.resonance, lane, r, o);
        if (mode != 0)
            g.svfBand[lane] = lc::sr4StartFeedback(r);
        ampDrive = std::clamp(1.0f + 4.0f * r, 1.0f, 4.0f);
    } else if (filterType == kFilterVQ40) {
        const float x = c * 128.0f;
        aim(g.cutoff, lane, interpolate129(semitonePole_, x), o);
        g.vq40Companion[lane] = interpolate129(secondCoefficient_, x);
        g.vq40Limit[lane] = interpolate129(resonanceGain_, x);
        const float r = clamp01(P(25) + D(Slots::kDestVcfResonance));
        const float curve = interpolate129(drive_, r * 128.0f);
        aim(g.resonance, lane, curve > 1e-5f ? std::min(g.vq40Limit[lane], curve) : 1e-5f, o);
    } else {
        const lc::SvfTargets t = lc::svfTargets(note, P(27), c, P(25) + D(Slots::kDestVcfResonance));
        aim(g.cutoff, lane, t.cutoff, o);
        aim(g.resonance, lane, t.resonance, o);
        aim(g.filterDrive, lane, t.trim, o);
    }

    // 13. Amplitude and pan.
    const float gain = clamp01(0.5f + 0.5f * D(Slots::kDestVcaGain)) * voiceSource_[Slots::kSrcVelocity][v] *
                       g.ampEgLevel[lane];
    const float G = std::clamp(gain * gain * ampDrive * 2.0f * P(94), 0.0f, 2.0f);
    // A unison stack fans out by "Unison Spread" (pan slots 0, 1, 2: left, centre, right);
    // "Master Panpot" moves every voice.
    const float spread = float(g.panSlot[lane] - 1) * P(91);
    const float pan = std::clamp(2.0f * D(Slots::kDestPanpot) + P(93) + P(95) + spread, -1.0f, 1.0f);
    const float stereo = filterType == kFilterVQ40 ? 2.0f : 1.0f;
    aim(g.gainLeft, lane, std::min((1.0f - pan) * (1.0f - pan), 1.0f) * G * stereo, o);
    aim(g.gainRight, lane, std::min((1.0f + pan) * (1.0f + pan), 1.0f) * G * stereo, o);
}

void PalvioTG::UpdateFilterEg_(VOICE_PARAM& g, int lane, int v, int o) noexcept {
    lc::stepFilterEg<Slots>(
        g, lane, [this](int row) { return progParams_[row].target; },
        [this, v](int destination) { return modSlots_.Value(destination, v); }, o, sampleRateFloat_);
}

bool PalvioTG::AmpEgCannotRise_() const noexcept {
    if (progParams_[107].intValue != 0 || progParams_[34].target > 0.0f)
        return false;
    for (int slot = 0; slot < PalvioModSlots::kSlots; ++slot)
        if (modSlots_.Slot(slot).destination == Slots::kDestVcaEgSustain)
            return false;
    return true;
}

bool PalvioTG::UpdateAmpEg_(VOICE_PARAM& g, int lane, int v, int o) noexcept {
    auto P = [this](int row) { return progParams_[row].target; };
    auto D = [this, v](int destination) { return modSlots_.Value(destination, v); };
    const float sr = sampleRateFloat_;
    const bool gate = progParams_[107].intValue != 0;
    const lc::AmpEgTimes t = lc::ampEgTimes<Slots>(gate, P, D);
    // In GATE mode the sustain is full whatever modulates it.
    const float S = gate ? 1.0f : clamp01(P(34) + D(Slots::kDestVcaEgSustain));
    float& level = g.ampEgLevel[lane];
    switch (g.ampEgState[lane]) {
    case kEgAttack:
    case kEgDecay:
        lc::attackOrDecay(g.ampEgState[lane], level, t.A, t.Dc, S, o, sr);
        // A decay towards a sustain of 0 that nothing can raise ends where a release ends
        // (the gain follows the level squared: -120 dB), so the lane can fall silent.
        if (g.ampEgState[lane] == kEgDecay && S == 0.0f && level < kSilentLevel && AmpEgCannotRise_())
            level = 0.0f;
        break;
    default:
        switch (lc::releaseAmpEg(g, lane, t.R, kSilentLevel, true, o, sr)) {
        case lc::AmpEgStep::kEnds:
            EndLane_(v);
            return false;
        case lc::AmpEgStep::kRestarts:
            // Every parked oscillator starts with the note.
            SetVoice(v, g.pendingNote[lane], g.pendingVelocity[lane], g.pendingPanSlot[lane],
                     g.pendingDetuneSlot[lane], 1, g.pendingVcoMask[lane] != 0 ? g.pendingVcoMask[lane] : 15);
            return false;
        case lc::AmpEgStep::kGoesOn:
            break;
        }
        break;
    }
    g.ampEgDiff[lane] = level - S;
    return true;
}

void PalvioTG::EndLane_(int voice) noexcept {
    VOICE_PARAM& g = voiceGroups_[voice / kLanes];
    const int lane = voice % kLanes;
    lc::endLane(g, lane);
    DeallocOne(voice);
}

// The wrap flag stays set until sample and hold reads it.
void PalvioTG::UpdateMG1(int voice) noexcept {
    UpdateLaneMg_(1, voiceGroups_[(voice & 127) / kLanes], voice % kLanes, false);
}

void PalvioTG::UpdateMG2(int voice) noexcept {
    UpdateLaneMg_(2, voiceGroups_[(voice & 127) / kLanes], voice % kLanes, false);
}

void PalvioTG::UpdateCommonMGs_() noexcept {
    commonControlCounter_ += kControlRate;
    if (commonControlCounter_ < sampleRate_)
        return;
    commonControlCounter_ -= sampleRate_;
    // Ramped parameters reach their targets here, which can change what a pass does.
    SettleAllControl_();
    const int o = updateLength(sampleRate_, commonControlCounter_);
    const float sr = sampleRateFloat_;

    // Ramped program parameters reach their targets at the control rate; the voices'
    // own ramps smooth the steps sample by sample.
    for (synth::TG_PARAM& p : progParams_) {
        if (p.ramping != 0) {
            p.value = p.target;
            p.increment = 0.0f;
            p.ramping = 0;
        }
    }

    AdvanceCommonMgs_(o, sr);
}

} // namespace velmar::sorvik::plugin::palvio

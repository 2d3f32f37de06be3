// The control-rate side of the Yorvin tone generator: every sounding voice ticks 690
// times a second (staggered by its own counter) and turns controllers, envelopes, MGs and
// the virtual patches into the pitch increments, amplitude and gain ramps the kernels
// follow sample by sample.

#include <algorithm>
#include <cmath>

#include "PalvioAUv3/PalvioModSlots.h"
#include "YorvinAUv3/YorvinTG.h"
#include "plugin/CParameter.h"
#include "plugin/PitchTable.h"
#include "synth/Lane4.h"

namespace velmar::sorvik::plugin::yorvin {

namespace {

using Slots = palvio::PalvioModSlots;
namespace lane4 = synth::lane4;
using synth::lane_control::attackOrDecay;
using synth::lane_control::clamp01;

// Serves as both step and divisor: a counter gains this much per pass, and a tick falls due when
// it reaches the sample rate.
constexpr int kControlRate = 690;
constexpr int kAllVcos = 15;

// Samples one tick covers: ceil((sample rate - counter) / 690).
inline int tickLength(int sampleRate, int counter) noexcept {
    // At 44100 Hz a counter of 60 leaves 44040 / 690, rounded up to 64 samples; a counter of 630
    // gives 63. The floor of 1 matters because ramps are divided by this length.
    return std::max(1, (sampleRate - counter + kControlRate - 1) / kControlRate);
}

// Outputs of an MG at phase p: waveform 4 is sample and hold, a new value from the shift
// register on the step flag; the others are shaped from the phase.
inline void mgOutputs(int waveform, float p, int32_t& step, uint16_t& lfsr, float& held, float& unipolar,
                      float& bipolar) noexcept {
    // The phase runs from -1 to 1, so a cycle is 2 units. The triangle rises from -1 to 1 at p = 0
    // and falls back; the square is high in the first half.
    switch (waveform) {
    case 0:
        bipolar = 1.0f - 2.0f * std::fabs(p);
        unipolar = 0.5f + 0.5f * bipolar;
        break;
    case 1:
        bipolar = -p;
        unipolar = 0.5f - 0.5f * p;
        break;
    case 2:
        bipolar = p;
        unipolar = 0.5f + 0.5f * p;
        break;
    case 3:
        bipolar = p >= 0.0f ? -1.0f : 1.0f;
        unipolar = p >= 0.0f ? 0.0f : 1.0f;
        break;
    default:
        if (step != 0) {
            const uint16_t previous = lfsr;
            lfsr = synth::SynthLfsr::Step(previous);
            const float v = float(synth::SynthLfsr::Sample(previous));
            bipolar = held = v / 128.0f;
            unipolar = v / 256.0f + 0.5f;
        } else {
            bipolar = held;
            unipolar = 0.5f + 0.5f * held;
        }
        break;
    }
    // Cleared for every waveform, so a flag raised while another shape plays does not linger until
    // a later switch to sample and hold.
    step = 0;
}

inline float releaseStep(float level, float release, int u, float sr) noexcept {
    // The bracket is negative, so the added term lowers the level. The time constant is 25 *
    // release^4 + 0.002 seconds: 2 ms at 0, about 1.56 s at 0.5. A tick of about 1.45 ms stays
    // below the shortest, so the level keeps its sign.
    return level + level * float(u) / (sr * (-25.0f * release * release * release * release - 0.002f));
}

} // namespace

void YorvinTG::UpdateMG(int voice, int mg) noexcept {
    COMMON_VOICE_PARAM& g = groups_[(voice & 127) / kLanes];
    const int lane = voice % kLanes;
    if (mg == 0)
        mgOutputs(progParams_[43].intValue, g.mg1Phase[lane], g.mg1Step[lane], g.mg1Lfsr[lane], g.mg1Held[lane],
                  g.mg1Unipolar[lane], g.mg1Bipolar[lane]);
    else
        mgOutputs(progParams_[49].intValue, g.mg2Phase[lane], g.mg2Step[lane], g.mg2Lfsr[lane], g.mg2Held[lane],
                  g.mg2Unipolar[lane], g.mg2Bipolar[lane]);
}

void YorvinTG::UpdateCommonMG(int mg) noexcept {
    if (mg == 0)
        UpdateCommonMG1();
    else
        UpdateCommonMG2();
}

void YorvinTG::UpdateVoice(int voice, int /*mode*/) noexcept {
    // A voice given by number ticks at once without adding to its counter; the tick covers the
    // samples left until its next regular one.
    if (voice >= 0) {
        if (voice >= kVoices)
            return;
        int32_t& counter = groups_[voice / kLanes].controlCounter[voice % kLanes];
        if (counter >= sampleRate_)
            counter -= sampleRate_;
        TickLane_(voice, tickLength(sampleRate_, counter));
        return;
    }
    // The counters of a group's sounding lanes move together; only groups with a lane due
    // go lane by lane.
    const lane4::I4 rate = lane4::Splat(int32_t(kControlRate));
    const lane4::I4 due = lane4::Splat(int32_t(sampleRate_));
    // The next group is looked up after each pass, since a tick can end a group's last lane and
    // clear its bit.
    for (int gi = NextSoundingGroup_(0); gi < voiceGroupsInUse_; gi = NextSoundingGroup_(gi + 1)) {
        COMMON_VOICE_PARAM& group = groups_[gi];
        if (group.activeMask == 0)
            continue;
        const lane4::M4 sounding =
            lane4::LaneMask(group.activeMask) & (lane4::Load(group.vcaEgState) != int32_t(kEgFinished));
        const lane4::I4 counter = lane4::Load(group.controlCounter);
        const lane4::I4 moved = lane4::Select(sounding, counter + rate, counter);
        lane4::Store(group.controlCounter, moved);
        const lane4::M4 dueLanes = sounding & (moved >= due);
        if (!lane4::Any(dueLanes))
            continue;
        for (int lane = 0; lane < kLanes; ++lane) {
            if (dueLanes[lane] == 0)
                continue;
            // Subtracting instead of zeroing keeps the remainder, so the average rate stays exact:
            // at 44100 Hz, 64 additions reach 44160 and leave 60.
            group.controlCounter[lane] -= sampleRate_;
            TickLane_(gi * kLanes + lane, tickLength(sampleRate_, group.controlCounter[lane]));
        }
    }
    UpdateCommonMGs_();
}

// Prepares one voice for the next u samples. The patches read MG and envelope values before those
// move, which lets an MG or envelope modulate itself without a circular dependency. A voice that
// ends or restarts returns early, before the pitch and ramp steps.
void YorvinTG::TickLane_(int v, int u) noexcept {
    COMMON_VOICE_PARAM& g = groups_[v / kLanes];
    const int lane = v % kLanes;
    const float sr = sampleRateFloat_;
    auto P = [this](int row) { return progParams_[row].value; };
    auto D = [this, v](int destination) { return modSlots_.Value(destination, v); };

    // 1. Sources; envelopes and MGs are those of the previous tick.
    const int note = std::clamp(int(g.note[lane]), 0, 127);
    const float pressure = clamp01(keyPressureFloat_[note] + channelPressureFloat_);
    voiceSource_[Slots::kSrcPressure][v] = pressure;
    voiceSource_[Slots::kSrcPressureBipolar][v] = 2.0f * pressure - 1.0f;
    voiceSource_[Slots::kSrcPitchBend][v] = 2.0f * P(105) - 1.0f;
    voiceSource_[Slots::kSrcModWheel][v] = P(106);
    voiceSource_[Slots::kSrcModWheelBipolar][v] = 2.0f * P(106) - 1.0f;
    for (int n = 0; n < 4; ++n)
        voiceSource_[Slots::kSrcMidi1 + n][v] = midiSource_[n];
    voiceSource_[Slots::kSrcVcfEg][v] = g.vcfEgValue[lane];
    voiceSource_[Slots::kSrcVcfEgBipolar][v] = g.vcfEgDiff[lane];
    voiceSource_[Slots::kSrcVcaEg][v] = g.vcaEgValue[lane];
    voiceSource_[Slots::kSrcVcaEgBipolar][v] = g.vcaEgDiff[lane];
    voiceSource_[Slots::kSrcMg1][v] = g.mg1Unipolar[lane];
    voiceSource_[Slots::kSrcMg1Bipolar][v] = g.mg1Bipolar[lane];
    voiceSource_[Slots::kSrcMg2][v] = g.mg2Unipolar[lane];
    voiceSource_[Slots::kSrcMg2Bipolar][v] = g.mg2Bipolar[lane];
    voiceSource_[Slots::kSrcNoise][v] = g.noise[lane];

    // 2. Virtual patches.
    ApplyModSlots_(v);

    // 3. MGs: outputs from the phase, then the phase moves on.
    auto advanceMg = [&](float& phase, int32_t& step, bool tempoSync, int freqRow, int baseRow, int timesRow,
                         int speedDest) {
        float increment;
        if (tempoSync) {
            const float m = synth::lane_control::tempoSyncFactor(D(speedDest));
            // At tempo 120, factor 1 and a row product of 24 this is 4 phase units a second, or
            // two cycles. The cap of 1 makes a single subtraction of 2 enough after a wrap.
            increment = std::min(float(u) * 0.8f * tempo_ * m / (P(baseRow) * sr * P(timesRow)), 1.0f);
        } else {
            const float f = clamp01(P(freqRow) + D(speedDest));
            // A cycle is 2 units, so the frequency is half this rate: 0.005 Hz at f = 0, about
            // 12.5 Hz at 0.5 and 100 Hz at 1.
            increment = (0.01f + 199.9f * f * f * f) * float(u) / sr;
        }
        phase += increment;
        if (phase >= 1.0f) {
            phase -= 2.0f;
            // UpdateMG has already run in this tick, so a new sample-and-hold value appears on the
            // next one.
            step = 1;
        }
    };
    UpdateMG(v, 0);
    advanceMg(g.mg1Phase[lane], g.mg1Step[lane], ProgSwitch_(46), 44, 47, 48, Slots::kDestMg1Speed);
    UpdateMG(v, 1);
    advanceMg(g.mg2Phase[lane], g.mg2Step[lane], ProgSwitch_(52), 50, 53, 54, Slots::kDestMg2Speed);

    // 4. VCF EG, a modulation source.
    {
        const float S = clamp01(D(Slots::kDestVcfEgSustain) + P(30));
        float& G = g.vcfEgValue[lane];
        switch (g.vcfEgState[lane]) {
        case kEgAttack:
        case kEgDecay:
            attackOrDecay(g.vcfEgState[lane], G, clamp01(P(28) + D(Slots::kDestVcfEgAttack)),
                          clamp01(P(29) + D(Slots::kDestVcfEgDecay) + D(Slots::kDestVcfEgDecayRelease)), S, u, sr);
            break;
        case kEgRelease:
            // Scaling alone only approaches zero, so a floor ends the release. The voice itself
            // lives on until the VCA EG ends.
            if (G >= 0.00001f) {
                G = releaseStep(G, clamp01(P(31) + D(Slots::kDestVcfEgRelease) + D(Slots::kDestVcfEgDecayRelease)),
                                u, sr);
            } else {
                G = 0.0f;
                g.vcfEgState[lane] = kEgFinished;
            }
            break;
        default:
            break;
        }
        // Level relative to sustain: G = 1 with S = 0.6 gives 0.4, and resting on the sustain
        // level gives 0.
        g.vcfEgDiff[lane] = G - S;
    }

    // 5. VCA EG; GATE leaves out the four parameters (the patches still apply).
    {
        const bool gate = progParams_[107].intValue != 0;
        const float S = clamp01(D(Slots::kDestVcaEgSustain) + (gate ? 1.0f : P(34)));
        float& G = g.vcaEgValue[lane];
        switch (g.vcaEgState[lane]) {
        case kEgAttack:
        case kEgDecay:
            attackOrDecay(g.vcaEgState[lane], G, clamp01((gate ? 0.0f : P(32)) + D(Slots::kDestVcaEgAttack)),
                          clamp01((gate ? 0.0f : P(33)) + D(Slots::kDestVcaEgDecay) +
                                  D(Slots::kDestVcaEgDecayRelease)),
                          S, u, sr);
            break;
        case kEgRelease:
            if (G >= 0.04f) {
                G = releaseStep(G,
                                clamp01((gate ? 0.0f : P(35)) + D(Slots::kDestVcaEgRelease) +
                                        D(Slots::kDestVcaEgDecayRelease)),
                                u, sr);
            } else if (G > 0.001f) {
                // Below 0.04 the level halves each tick whatever the release setting, which bounds
                // the tail: 0.03 drops under 0.001 in five ticks and the voice ends on the sixth.
                G *= 0.5f;
            } else {
                EndVoice_(g, lane, v);
                return;
            }
            break;
        case kEgFastRelease:
            // Takes two ticks: the first zeroes the level so the gain ramps down over u samples,
            // the second ends the voice. Ending at once could click.
            if (G <= 0.0f) {
                EndVoice_(g, lane, v);
                return;
            }
            G = 0.0f;
            break;
        case kEgRestart:
            // Fades over one tick like the fast release; the pending note starts on the following
            // one.
            if (G > 0.0f) {
                G = 0.0f;
                break;
            }
            g.vcfEgState[lane] = g.vcaEgState[lane] = kEgFinished;
            g.activeMask &= ~(1u << lane);
            if (g.activeMask == 0)
                soundingGroups_ &= ~(1u << (v / kLanes));
            // A mask of 0 or 15 starts the pending note as a whole. Any other mask starts each
            // marked VCO with its own note: 5 gives two calls, with masks 1 and 4.
            if (g.pendingVcoMask[lane] == kAllVcos || g.pendingVcoMask[lane] == 0) {
                SetVoice(v, g.pendingNote[lane], g.pendingVelocity[lane], g.pendingPanSlot[lane],
                         g.pendingDetune[lane], 1, kAllVcos);
            } else {
                const int mask = g.pendingVcoMask[lane];
                for (int k = 0; k < kVcos; ++k)
                    if ((mask & (1 << k)) != 0)
                        SetVoice(v, g.pendingVcoNote[k][lane], g.pendingVelocity[lane], g.pendingPanSlot[lane],
                                 g.pendingDetune[lane], 1, 1 << k);
            }
            return;
        default:
            break;
        }
        g.vcaEgDiff[lane] = G - S;
    }

    // 6. Pitch of the sample player, from the lane's own sample.
    if (g.pcm[lane] != nullptr) {
        // A sum in semitones. Bend is centred at 0.5, so P(105) = 0.75 with P(55) = 2 adds 1; a
        // patch value of 0.25 on either pitch destination adds 12.
        float pitch = g.pitch[0][lane] + float(progParams_[2].intValue) + float(progParams_[18].intValue) + P(0) +
                      globalParams_[0].value + P(90) * g.detune[lane] + (2.0f * P(105) - 1.0f) * P(55) +
                      48.0f * (D(Slots::kDestVcoPitch) + D(Slots::kDestVco1Pitch));
        // The limit applies to the played pitch, before the root turns it into a distance: 67 with
        // root 60 leaves 7, plus the rate offset.
        pitch = std::clamp(pitch, 0.0f, 120.0f) - g.sampleRoot[lane] + rateOffset_;
        // A negative value cast to unsigned would become a huge increment, hence the floor.
        g.increment[lane] = uint32_t(std::max(components::PitchTable::Calculate(pitch), 0));
        g.loopIncrement[lane] = components::PitchTable::Calculate(pitch + g.sampleLoopTune[lane]);

        // 7. Amplitude.
        int32_t& hold = g.hold[0][lane];
        // Counted in ticks: a positive hold runs down to 0, after which the amplitude ramps to
        // silence; a negative one is not counted down here.
        if (hold != 0) {
            float a = clamp01(D(Slots::kDestVcoLevel) + P(3) + D(Slots::kDestVco1Level));
            // Level curve: 0.5 becomes 0.25 for value 0, 0.75 for value 2 and stays 0.5 otherwise.
            switch (progParams_[103].intValue) {
            case 0:
                a = a * a;
                break;
            case 2:
                a = 1.0f - (1.0f - a) * (1.0f - a);
                break;
            default:
                break;
            }
            a *= g.sampleLevel[0][lane];
            g.ampTarget[lane] = a;
            g.ampStep[lane] = (a - g.ampCurrent[lane]) / float(u);
            if (hold > 0)
                --hold;
        } else {
            g.ampTarget[lane] = 0.0f;
            g.ampStep[lane] = -g.ampCurrent[lane] / float(u);
        }
        g.ampMoving[lane] = 1;

        // 8. Drive and output gain.
        g.drive[lane] = 1.0f + 3.0f * P(102);
        const float level = float(g.velocity[lane]) / 127.0f * g.vcaEgValue[lane];
        // Squaring makes half the velocity give a quarter of the gain. Full velocity and envelope
        // with P(94) = 1 give 0.25.
        const float gain = std::clamp(level * level * P(94) * 0.25f, 0.0f, 2.0f);
        g.gainLeftTarget[lane] = g.gainRightTarget[lane] = gain;
        g.gainLeftStep[lane] = (gain - g.gainLeft[lane]) / float(u);
        g.gainRightStep[lane] = (gain - g.gainRight[lane]) / float(u);
        g.gainLeftMoving[lane] = g.gainRightMoving[lane] = 1;
    }
}

} // namespace velmar::sorvik::plugin::yorvin

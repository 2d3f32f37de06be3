// Tone generator: the 14 ms envelope update, the 42 ms voice and mix updates, the effect
// modulation envelope and the per-sample voice renderer. The renderer steps four lanes of a
// block at once with the four-lane vector header; only the sample fetch is per lane. A block
// without a sounding lane costs nothing.
#include "BrenikTG.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <span>
#include <type_traits>

#include "synth/Lane4.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace l4 = velmar::sorvik::plugin::synth::lane4;

namespace {

// A new target is reached in 409.6 samples (5/2048 of the distance per sample).
float ramped(float present, float target) noexcept { return BrenikTG::RampStep(present, target); }

// Calls f with std::integral_constant<int, n> for a count n from 1 to Max, so a loop over
// a group of n blocks runs in the form made for n; no call for other counts.
template <int Max, class F> [[gnu::always_inline]] inline void withCount(int n, F&& f) noexcept {
    if constexpr (Max >= 1) {
        if (n == Max)
            f(std::integral_constant<int, Max>{});
        else
            withCount<Max - 1>(n, f);
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
// Whether the render loops take their eight-lane and three-operand forms (BrenikTG::
// UseWideVectors).
const bool kHasAvx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
std::atomic<bool> wideVectors{kHasAvx2};
#endif

} // namespace

// --- envelopes (every sample; each voice acts every 14 ms) ---

template <class Update> void BrenikTG::forEachDueLane_(int32_t (VoiceFields::*counter)[4], int period, Update update) noexcept {
    for (int blk = 0; blk < blockCount_; ++blk) {
        VOICE_PARAM& b = *blocks_[size_t(blk)];
        if (!b.laneMask) continue;
        for (int l = 0; l < 4; ++l) {
            if (!(b.laneMask >> l & 1) || !b.sounding[l]) continue;
            if (++(b.*counter)[l] < period) continue;
            (b.*counter)[l] = 0;
            update(b, l);
        }
    }
}

void BrenikTG::UpdateEnvelope() noexcept {
    forEachDueLane_(&VoiceFields::envCounter, int(sampleRate_ * 0.014), [this](VOICE_PARAM& b, int l) { updateEnvelopeLane_(b, l); });
}

void BrenikTG::updateEnvelopeLane_(VOICE_PARAM& b, int l) noexcept {
    // Env1: pitch and filter.
    int& es = b.envStage[l];
    if (es <= 2) {
        b.envPhase[l] += b.envRate[es][l];
        while (es <= 2 && b.envPhase[l] >= 1.0f) {
            ++es;
            b.envPhase[l] = 0.0f;
            b.envStart[l] = b.envLevel[es][l];
            b.envTarget[l] = b.envLevel[std::min(es + 1, 3)][l];
        }
    }
    float env = b.envStart[l];
    if (es <= 2) {
        const float d = b.envTarget[l] - b.envStart[l];
        const float p = b.envPhase[l];
        env = b.envStart[l] + (d >= 0.0f ? p : Env1FallCurve(int(p * 255.0f))) * d;
    } else if (es == 3) {
        env = b.envLevel[3][l];
    } else if (es == 4) {
        b.envPhase[l] += b.envRate[3][l];
        const float p = std::min(b.envPhase[l], 1.0f);
        env = b.envStart[l] + Env1FallCurve(int(p * 255.0f)) * (b.envTarget[l] - b.envStart[l]);
        if (b.envPhase[l] >= 1.0f) es = 5;
    } else {
        const float dist = b.envLevel[4][l] - b.envP[l];
        env = std::fabs(dist) >= 0.001f ? b.envP[l] + dist * 3.2e-4f : b.envLevel[4][l];
    }
    b.envT[l] = env, b.envS[l] = ramped(b.envP[l], env);
    b.modSrc[2][l] = int(env * 0.5f * b.envDepth[l]);

    // Amplitude.
    int& as = b.ampStage[l];
    if (as <= 2) {
        b.ampPhase[l] += b.ampRate[as][l];
        while (as <= 2 && b.ampPhase[l] >= 1.0f) {
            ++as;
            b.ampPhase[l] = 0.0f;
            b.ampStart[l] = b.ampLevel[as][l];
            b.ampTarget[l] = b.ampLevel[std::min(as + 1, 3)][l];
        }
        if (as <= 2) {
            const float level = b.ampStart[l] + b.ampPhase[l] * (b.ampTarget[l] - b.ampStart[l]);
            b.ampT[l] = level, b.ampS[l] = ramped(b.ampP[l], level);
        } else {
            b.ampT[l] = b.ampLevel[3][l], b.ampS[l] = b.ampT[l] >= b.ampP[l] ? 0.032f : -0.032f;
        }
    } else if (as == 3) {
        b.ampT[l] = b.ampLevel[3][l], b.ampS[l] = b.ampT[l] >= b.ampP[l] ? 0.032f : -0.032f;
    } else if (as == 4) {
        b.ampPhase[l] += b.ampRate[3][l];
        const float p = std::min(b.ampPhase[l], 1.0f);
        const float level = b.ampStart[l] * (1.0f - Env1FallCurve(int(p * 255.0f)));
        b.ampT[l] = level, b.ampS[l] = ramped(b.ampP[l], level);
        if (b.ampPhase[l] >= 1.0f) {
            as = 5;
            b.ampT[l] = 0.0f, b.ampS[l] = -3.2e-4f;
        }
    } else {
        if (b.ampP[l] < 0.001f) {
            bool keep = false;
            if (b.hardSync[l] && b.slot[l] == 0)
                for (int s = 1; s < 4; ++s)
                    if (const int sib = b.sibling[s][l]; sib >= 0 && sib < currentVoices_ && VoiceSounding(sib)) keep = true;
            if (!keep) {
                b.ampP[l] = b.ampT[l] = b.ampS[l] = 0.0f;
                silenceVoice_(b, l);
                return;
            }
        } else {
            b.ampT[l] = 0.0f, b.ampS[l] = -0.032f;
        }
    }

    b.modSrc[3][l] = int(b.ampP[l] * 127.0f);

    // Filter from its base and sources, through ramps.
    float cutoff = b.cutoffBase[l] + float(b.filterAmt[0][l] * *b.srcFilter[0][l] + b.filterAmt[1][l] * *b.srcFilter[1][l]) / 16384.0f;
    if (b.filterType[l] == 1.5f) {
        const int index = int(std::clamp(cutoff, 0.0f, 1.0f) * 8191.0f);
        b.cutT[l] = 1.0f - filterCoefficient(index);
        b.resT[l] = b.resonance[l] * filterResonance(index);
    } else {
        cutoff = std::clamp(cutoff, 0.0f, 1.0f);
        b.cutT[l] = cutoff < 0.00001f ? 0.0f : cutoff, b.resT[l] = 0.0f;
    }
    b.cutS[l] = ramped(b.cutP[l], b.cutT[l]);
    b.resS[l] = ramped(b.resP[l], b.resT[l]);

    // Pitch ramp and layer increments.
    if (b.rampPhase[l] < 65536) b.rampPhase[l] = std::min(65536, b.rampPhase[l] + b.rampRate[l]);
    updatePitch_(b, l);
}

// Oscillator tuning, part detune and the pitch sources, in 1/128 semitones.
float BrenikTG::pitchBaseTarget_(const VOICE_PARAM& b, int l) const noexcept {
    const INDIV_BRENIK& osc = *b.oscRec[l];
    const int sources = (b.pitchAmt[0][l] * *b.srcPitch[0][l] + b.pitchAmt[1][l] * *b.srcPitch[1][l]) >> 7;
    return float(osc.WaveSemi * 128 + osc.WaveFine + b.partRec[l]->Detune + sources);
}

void BrenikTG::updatePitch_(VOICE_PARAM& b, int l) noexcept {
    const int range = b.wheelRange[l] < 0 ? bendRange_ : b.wheelRange[l];
    if (b.pitchStep[l] != 0.0f) {
        b.pitchBase[l] += b.pitchStep[l];
        if (b.pitchStep[l] > 0.0f ? b.pitchBase[l] >= b.pitchTarget[l] : b.pitchBase[l] <= b.pitchTarget[l])
            b.pitchBase[l] = b.pitchTarget[l], b.pitchStep[l] = 0.0f;
    }
    int pitch = b.pitchOffset[l] + range * pitchBend_ + int(std::lround(b.pitchBase[l]));
    if (b.rampPhase[l] < 65536) pitch += int(int64_t(b.rampDepth[l]) * (65536 - PitchRampCurve(b.rampPhase[l] >> 8)) >> 16);
    for (int k = 0; k < 2; ++k) {
        Layer& ly = b.layer[k];
        const int p = int(ly.basePitch[l]) + pitch;
        int s = ((p >> 7) + 140) & 255;
        int f = p & 127;
        if (s > 175) s = 176, f = 0;
        ly.inc[l] = float(semitoneTable_[size_t(s)] * fineTable_[size_t(f)]) * tuningRatio_;
    }
}

// --- voice update (each voice every 42 ms) ---

void BrenikTG::UpdateVoice() noexcept {
    forEachDueLane_(&VoiceFields::voiceCounter, int(sampleRate_ * 0.042), [this](VOICE_PARAM& b, int l) { updateVoiceLane_(b, l); });
}

void BrenikTG::updateVoiceLane_(VOICE_PARAM& b, int l) noexcept {
    setVoiceOutput_(b, l);
    const int pressure = std::min(127, polyAftertouch_[size_t(b.note[l] & 127)] + aftertouch_);
    b.modSrc[7][l] = pressure, b.modSrc[8][l] = std::min(127, pressure + modWheel_), b.modSrc[9][l] = modWheel_;
    b.modSrc[10][l] = foot_, b.modSrc[11][l] = assignAValue_, b.modSrc[12][l] = assignBValue_;

    // LFOs: 16-bit phase, output -128..127 scaled by the (fading) amount.
    const int lfoEdit = soundEditRate_(kEditLfo);
    for (int k = 0; k < 2; ++k) {
        const int rate = std::clamp(b.lfoRate[k][l] + (*b.srcLfoRate[k][l] * (k ? b.oscRec[l]->Lfo2RateSrc1Amt : b.oscRec[l]->Lfo1RateSrc1Amt) >> 7) + lfoEdit, 0, 99);
        if (b.lfoDelay[k][l] > 0) {
            --b.lfoDelay[k][l];
            continue;
        }
        if (b.lfoAmount[k][l] < b.lfoTarget[k][l]) b.lfoAmount[k][l] = std::min(b.lfoTarget[k][l], b.lfoAmount[k][l] + b.lfoFadeStep[k][l]);
        const int before = b.lfoPhase[k][l];
        const int phase = (before + LfoRate(rate)) & 0xFFFF;
        b.lfoPhase[k][l] = phase;
        int value = b.lfoOut[k][l];
        switch (b.lfoShape[k][l]) {
        case 0: value = (phase < 32768 ? phase : 65535 - phase) / 128 - 128; break;
        case 1: value = phase < 32768 ? 127 : 0; break;
        case 2: value = phase >> 9; break;
        case 3: value = (65535 - phase) >> 9; break;
        case 4:
            if (phase < before) value = (Random() >> 8) - 128;
            break;
        default: break;
        }
        b.lfoOut[k][l] = value;
        const int amtSrc = *b.srcLfoAmt[k][l] * (k ? b.oscRec[l]->Lfo2AmtSrc1Amt : b.oscRec[l]->Lfo1AmtSrc1Amt) >> 7;
        const int depth = std::clamp((b.lfoAmount[k][l] >> 16) + amtSrc + lfoEdit, -128, 127);
        b.modSrc[k][l] = depth * value >> 7;
    }

    setVoiceFilterTarget_(b, l);
    if (b.wsPhase[l] != -1) setLayerGains_(b, l);

    // Edited rates reach the sounding voice; a new pitch base is approached in quarters.
    setEnvelopeRates_(b, l, *b.oscRec[l], nullptr, nullptr);
    b.pitchTarget[l] = pitchBaseTarget_(b, l);
    b.pitchStep[l] = (b.pitchTarget[l] - b.pitchBase[l]) * 0.25f;

    // A polyphonic patch instance that plays nothing any more returns its voices. A voice
    // whose sequence still runs plays on: a one-shot that ended before its step is silence
    // until the next step starts its wave.
    if (b.slot[l] == 0 && b.partRec[l] && (b.partRec[l]->Mode >> 2 & 3) == 1 && playsNothing_(b, l)) {
        bool silent = true;
        for (int s = 1; s < 4; ++s) {
            const int sib = b.sibling[s][l];
            if (sib >= 0 && sib < currentVoices_ && !playsNothing_(blockOf(sib), sib & 3)) silent = false;
        }
        if (silent) {
            const int siblings[3] = {b.sibling[1][l], b.sibling[2][l], b.sibling[3][l]};
            DeallocOne(b.voice[l]);
            for (int sib : siblings) DeallocOne(sib);
        }
    }
}

bool BrenikTG::playsNothing_(const VOICE_PARAM& b, int l) noexcept {
    const bool sequenceRuns = b.wsActive[l] && b.wsPhase[l] != -1;
    return !sequenceRuns && !b.layer[0].on[l] && !b.layer[1].on[l];
}

// --- vector-mix envelope (every 42 ms) ---

int64_t BrenikTG::MixSlope(int32_t patchSlope, uint8_t from, uint8_t to, int count) noexcept {
    if (!((from ^ to) & 0x80)) return patchSlope;
    return int64_t(int8_t(to) - int8_t(from)) * (int64_t(1) << 24) / std::max(count, 1);
}

int32_t BrenikTG::MixMove(int32_t position, int64_t step) noexcept {
    constexpr int64_t kPoint = int64_t(1) << 24;
    return int32_t(std::clamp<int64_t>(int64_t(position) + step, INT8_MIN * kPoint, INT8_MAX * kPoint));
}

void BrenikTG::UpdateMixEnvelope() noexcept {
    for (int v = 0; v < currentVoices_; ++v) {
        VOICE_PARAM& b = blockOf(v);
        const int l = v & 3;
        if (!(b.laneMask >> l & 1) || !b.sounding[l]) continue;
        if (b.oscCount[l] <= 1) {
            b.mixGain[l] = 1.0f;
            continue;
        }
        if (b.slot[l] != 0) continue;
        int& stage = b.mixStage[l];
        const tagPATCH_BRENIK& patch = *b.patchRec[l];
        auto point = [&](int k) {
            b.mixX[l] = int32_t(uint32_t(patch.MixX[k]) << 24);
            b.mixY[l] = int32_t(uint32_t(patch.MixY[k]) << 24);
        };
        auto enter = [&](int s) {
            stage = s;
            if (s >= 0) b.mixRemain[l] = b.mixCount[l] = std::max<int>(patch.MixTime[s].get(), 1);
        };
        if (stage >= 0) {
            static constexpr int kSegment[7] = {0, 1, 2, 2, 1, 0, 3};
            const int seg = kSegment[stage];
            const int sign = stage >= 3 && stage <= 5 ? -1 : 1;
            // An edited stage time rescales what is left of the stage.
            const int count = std::max<int>(patch.MixTime[stage].get(), 1);
            if (count != b.mixCount[l])
                b.mixRemain[l] = int(int64_t(b.mixRemain[l]) * count / std::max(b.mixCount[l], 1)), b.mixCount[l] = count;
            b.mixX[l] = MixMove(b.mixX[l], sign * MixSlope(patch.MixXSlope[seg].get(), patch.MixX[seg], patch.MixX[seg + 1], count));
            b.mixY[l] = MixMove(b.mixY[l], sign * MixSlope(patch.MixYSlope[seg].get(), patch.MixY[seg], patch.MixY[seg + 1], count));
            if (--b.mixRemain[l] <= 0) {
                static constexpr int kEndPoint[7] = {1, 2, 3, 2, 1, 0, 4};
                point(kEndPoint[stage]);
                const int loop = patch.MixEnvLoop;
                const bool endless = b.mixRepeats[l] >= 127;
                if (stage == 2) {
                    const bool again = loop >= 1 && loop <= 6 && (endless || b.mixRepeats[l] > 0);
                    if (again && !endless) --b.mixRepeats[l];
                    if (again && loop <= 3) point(loop - 1), enter(loop - 1);
                    else if (again) enter(3);
                    else if (b.ampStage[l] >= 4) enter(6);
                    else stage = -1;
                } else if (stage >= 3 && stage <= 5) {
                    const int turnAt = loop == 4 ? 5 : loop == 5 ? 4 : loop == 6 ? 3 : 5;
                    if (stage == turnAt) enter(5 - stage); // back at point 0, 1 or 2: forward again
                    else enter(stage + 1);
                } else if (stage == 6) {
                    stage = -1;
                } else {
                    enter(stage + 1);
                }
            }
        }
        writeMixGains_(v);
    }
}

void BrenikTG::UpdateFxDModSrcEnvelope(int offset) noexcept {
    float x = 0.0f;
    for (int blk = 0; blk < blockCount_; ++blk) {
        const VOICE_PARAM& b = *blocks_[size_t(blk)];
        if (!b.laneMask) continue;
        for (int l = 0; l < 4; ++l)
            if ((b.laneMask >> l & 1) && b.sounding[l]) x += (b.gainP[0][l] + b.gainP[1][l]) * b.ampP[l];
    }
    fxMod_(5, std::min(std::clamp(x * 32.0f, 0.0f, 256.0f) / 256.0f, 1.0f), offset);
}

// --- rendering ---

int BrenikTG::quietSamples_(int limit, double ticksPerMinute, float ms1, float ms14, float ms42) noexcept {
    if (limit <= 0 || eventCount_ > 0 || delayed_.count > 0 || starts_.count > 0 || clockFlag_)
        return 0;
    // Every lane that counts towards its envelope and voice updates stops the stretch
    // before the sample its update is due at.
    const int envPeriod = int(sampleRate_ * 0.014), voicePeriod = int(sampleRate_ * 0.042);
    int quiet = limit;
    for (int blk = 0; blk < blockCount_; ++blk) {
        const VOICE_PARAM& b = *blocks_[size_t(blk)];
        if (!b.laneMask)
            continue;
        for (int l = 0; l < 4; ++l)
            if ((b.laneMask >> l & 1) && b.sounding[l])
                quiet =
                    std::min({quiet, envPeriod - 1 - b.envCounter[l], voicePeriod - 1 - b.voiceCounter[l]});
    }
    if (quiet <= 0)
        return 0;
    // The clock and the timers step as the per-sample loop steps them, up to the first
    // sample at which one of them acts.
    const bool internalClock = !(tempoSync_ && externalClockOn_);
    double clock = clock_;
    float c0 = subCounter_[0], c1 = subCounter_[1], c2 = subCounter_[2];
    int m = 0;
    for (; m < quiet; ++m) {
        if (internalClock && clock >= 0.0)
            break;
        const float n0 = c0 + 1.0f, n1 = c1 + 1.0f, n2 = c2 + 1.0f;
        if (n1 >= ms14 || n2 >= ms42)
            break;
        if (internalClock)
            clock += ticksPerMinute;
        // The 1 ms clock only moves delayed notes, and none waits here: it wraps in place.
        c0 = n0 >= ms1 ? n0 - ms1 : n0, c1 = n1, c2 = n2;
    }
    if (m == 0)
        return 0;
    clock_ = clock;
    subCounter_[0] = c0, subCounter_[1] = c1, subCounter_[2] = c2;
    if (!internalClock)
        samplesSinceClock_ += m;
    for (int blk = 0; blk < blockCount_; ++blk) {
        VOICE_PARAM& b = *blocks_[size_t(blk)];
        if (!b.laneMask)
            continue;
        for (int l = 0; l < 4; ++l)
            if ((b.laneMask >> l & 1) && b.sounding[l])
                b.envCounter[l] += m, b.voiceCounter[l] += m;
    }
    return m;
}

// What prepareBlock_ hands to the filters of a block for a stretch, and the filters to its
// outputs: the filter input (then the output) and the ramped cutoff, resonance and level.
struct BrenikTG::BlockRun {
    l4::F4 signal[kSubBlock], cut[kSubBlock], res[kSubBlock], amp[kSubBlock];
    l4::F4 gain[2][kSubBlock], fade[2][kSubBlock], mix[kSubBlock];
    // Each layer's blocks and, per sample, its read positions, fractions and reading lanes.
    struct Reads {
        std::span<const int32_t> samples[4];
        alignas(16) int32_t pos[kSubBlock][4];
        l4::F4 frac[kSubBlock];
        l4::M4 fetch[kSubBlock];
    } reads[2];
    l4::M4 liveMask;
    bool reading[2] = {};
    bool steady = false; // gain, fade and mix hold their values over the stretch
    // The held ramps among gain 0, gain 1, fade 0, fade 1 and mix (bits 0-4) whose values
    // are not written yet: fillHeld_ writes them for the loops that read them.
    uint32_t held = 0;
    bool ends[kSubBlock] = {}; // some lane reaches its zone's end at that sample
    VOICE_PARAM* block = nullptr;
    uint32_t live = 0;
};

// stepReadBlocks_ for a group of one to four blocks; Layers 1 where no block reads its
// second layer.
template <int Layers> void BrenikTG::stepReadGroup_(BlockRun* const* runs, int n, int count) noexcept {
    withCount<4>(n, [&](auto N) { stepReadBlocks_<decltype(N)::value, Layers>(runs, count); });
}

void BrenikTG::TG(int start, int count, float (&acc)[4][kSubBlock]) noexcept {
    for (auto& bus : acc)
        std::fill_n(bus + start, count, 0.0f);
    const Clarent::FeldaneSampleBankReader& reader = BankReader();
    // A hard-synced patch's wrap restarts its siblings in other blocks from that sample on,
    // so while one sounds every block steps sample by sample, in block order.
    bool synced = false;
    for (int blk = 0; blk < blockCount_ && !synced; ++blk) {
        const VOICE_PARAM& b = *blocks_[size_t(blk)];
        for (int l = 0; l < 4; ++l)
            if ((b.laneMask >> l & 1) && b.sounding[l] && b.hardSync[l] && b.slot[l] == 0)
                synced = true;
    }
    const int step = synced ? 1 : count;
    // Blocks go through in groups whose filters step side by side; each sample's outputs
    // reach the buses in block order.
    constexpr int kGroup = 8;
    BlockRun runs[kGroup];
    BlockRun* group[kGroup];
    for (int i = start; i < start + count; i += step) {
        int filled = 0;
        auto flush = [&] {
            if (!synced) {
                // Blocks whose reads stay clear of zone ends and block edges step and read
                // in one pass; the others step first and then read with their checks.
                BlockRun* clear[kGroup];
                BlockRun* other[kGroup];
                int clearCount = 0, otherCount = 0;
                for (int g = 0; g < filled; ++g)
                    (readsClear_(*group[g], step) ? clear[clearCount++] : other[otherCount++]) = group[g];
                // Up to four blocks step side by side.
                for (int g = 0; g < clearCount; g += 4) {
                    const int n = std::min(4, clearCount - g);
                    bool second = false;
                    for (int m = g; m < g + n; ++m)
                        second = second || clear[m]->reading[1];
                    if (second)
                        stepReadGroup_<2>(clear + g, n, step);
                    else
                        stepReadGroup_<1>(clear + g, n, step);
                }
                for (int g = 0; g < otherCount; ++g)
                    fillHeld_(*other[g], step);
                for (int g = 0; g < otherCount; g += 4) {
                    withCount<4>(std::min(4, otherCount - g),
                                 [&](auto N) { stepBlocks_<decltype(N)::value>(other + g, step); });
                }
                for (int g = 0; g < otherCount; ++g)
                    readBlock_(*other[g], step);
            }
            withCount<kGroup>(filled, [&](auto N) { filterBlocks_<decltype(N)::value>(group, step); });
            for (int g = 0; g < filled; ++g)
                outputBlock_(*group[g], i, step, acc);
            filled = 0;
        };
        for (int blk = 0; blk < blockCount_; ++blk) {
            VOICE_PARAM& b = *blocks_[size_t(blk)];
            if (!b.laneMask || !prepareBlock_(b, reader, step, synced, runs[filled]))
                continue;
            group[filled] = &runs[filled];
            if (++filled == kGroup)
                flush();
        }
        flush();
    }
    for (auto& bus : acc)
        for (int i = start; i < start + count; ++i)
            bus[i] = std::clamp(bus[i] * masterGain_, -1.0f, 1.0f);
}

namespace {

// A ramp's values over a stretch, one step a sample: value + step, held at the target. A
// ramp at its target in every lane stays there; true for such a ramp.
[[gnu::always_inline]] inline bool rampRun(float* present, const float* target, const float* step,
                                           l4::F4* values, int count) noexcept {
    l4::F4 p = l4::Load(present);
    const l4::F4 t = l4::Load(target);
    if (l4::All(p == t)) {
        for (int i = 0; i < count; ++i)
            values[i] = p;
        return true;
    }
    const l4::F4 s = l4::Load(step);
    const l4::M4 rising = s > 0.0f;
    for (int i = 0; i < count; ++i) {
        const l4::F4 next = p + s;
        const l4::F4 limited = l4::Select(rising, l4::Min(next, t), l4::Max(next, t));
        p = l4::Select(p == t, p, limited);
        values[i] = p;
    }
    l4::Store(present, p);
    return false;
}

// rampRun, except that a ramp at its target writes no values.
[[gnu::always_inline]] inline bool rampOrHold(float* present, const float* target, const float* step,
                                              l4::F4* values, int count) noexcept {
    if (l4::All(l4::Load(present) == l4::Load(target)))
        return true;
    return rampRun(present, target, step, values, count);
}

// The same steps without keeping the values.
[[gnu::always_inline]] inline void stepRamp(float* present, const float* target, const float* step,
                                            int count) noexcept {
    l4::F4 p = l4::Load(present);
    const l4::F4 t = l4::Load(target);
    if (l4::All(p == t))
        return;
    const l4::F4 s = l4::Load(step);
    const l4::M4 rising = s > 0.0f;
    for (int i = 0; i < count; ++i) {
        const l4::F4 next = p + s;
        p = l4::Select(p == t, p, l4::Select(rising, l4::Min(next, t), l4::Max(next, t)));
    }
    l4::Store(present, p);
}

// std::trunc lane by lane: values of 2^23 and above are whole already; below, the
// truncating conversion keeps the sign of x (so -0.5 gives -0).
l4::F4 truncLanes(l4::F4 x) noexcept {
    const l4::F4 whole = l4::ToFloat(__builtin_convertvector(x, l4::I4));
    const l4::I4 sign = reinterpret_cast<l4::I4>(x) & l4::Splat(int32_t(0x80000000u));
    const l4::F4 signedWhole = reinterpret_cast<l4::F4>(reinterpret_cast<l4::I4>(whole) | sign);
    return l4::Select(l4::Abs(x) < 8388608.0f, signedWhole, x);
}

// Samples index and index + 1 of four lanes' blocks, as two vectors: one eight-byte read a
// lane.
[[gnu::always_inline]] inline void readPairs(const int32_t* const* base, const int32_t* index, l4::I4& first,
                                             l4::I4& second) noexcept {
#if defined(__SSE2__)
    const __m128i q0 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(base[0] + index[0]));
    const __m128i q1 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(base[1] + index[1]));
    const __m128i q2 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(base[2] + index[2]));
    const __m128i q3 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(base[3] + index[3]));
    const __m128 low = _mm_castsi128_ps(_mm_unpacklo_epi64(q0, q1)), high = _mm_castsi128_ps(_mm_unpacklo_epi64(q2, q3));
    first = reinterpret_cast<l4::I4>(_mm_castps_si128(_mm_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0))));
    second = reinterpret_cast<l4::I4>(_mm_castps_si128(_mm_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1))));
#else
    first = l4::I4{base[0][index[0]], base[1][index[1]], base[2][index[2]], base[3][index[3]]};
    second = l4::I4{base[0][index[0] + 1], base[1][index[1] + 1], base[2][index[2] + 1], base[3][index[3] + 1]};
#endif
}

} // namespace

void BrenikTG::StepRamp(float* present, const float* target, const float* step) noexcept {
    stepRamp(present, target, step, 1);
}

void BrenikTG::endLayer_(VOICE_PARAM& b, int l, int k) noexcept {
    Layer& ly = b.layer[k];
    const int length = ly.end[l] - ly.loopStart[l];
    if (ly.loops[l] && length > 0) {
        ly.pos[l] = ly.loopStart[l] + (ly.pos[l] - ly.end[l]) % length;
        if (b.hardSync[l] && b.slot[l] == 0)
            for (int s = 1; s < 4; ++s) {
                const int sib = b.sibling[s][l];
                if (sib < 0 || sib >= currentVoices_)
                    continue;
                Layer& other = blockOf(sib).layer[k];
                if (other.loops[sib & 3] && other.on[sib & 3])
                    other.pos[sib & 3] = other.loopStart[sib & 3], other.frac[sib & 3] = 0.0f;
            }
    } else {
        ly.on[l] = 0, ly.block[l] = -1;
        ly.pos[l] = ly.loopStart[l] = ly.end[l] = int32_t(kSilentLoop);
    }
}

namespace {

// A block's ramps over a stretch; the held ones among gain, fade and mix leave their values
// to fillHeld_.
template <class Run>
[[gnu::always_inline]] inline void rampsKernel(BrenikTG::VOICE_PARAM& b, Run& run, int count) noexcept {
    rampRun(b.cutP, b.cutT, b.cutS, run.cut, count);
    rampRun(b.resP, b.resT, b.resS, run.res, count);
    rampRun(b.ampP, b.ampT, b.ampS, run.amp, count);
    run.held = uint32_t(rampOrHold(b.gainP[0], b.gainT[0], b.gainS[0], run.gain[0], count)) |
               uint32_t(rampOrHold(b.gainP[1], b.gainT[1], b.gainS[1], run.gain[1], count)) << 1;
    stepRamp(b.envP, b.envT, b.envS, count); // read by the envelope update only
    run.held |= uint32_t(rampOrHold(b.fadeP[0], b.fadeT[0], b.fadeS[0], run.fade[0], count)) << 2 |
                uint32_t(rampOrHold(b.fadeP[1], b.fadeT[1], b.fadeS[1], run.fade[1], count)) << 3 |
                uint32_t(rampOrHold(b.mixP, b.mixT, b.mixS, run.mix, count)) << 4;
}

#if defined(__x86_64__) && defined(__GNUC__)
template <class Run>
[[gnu::target("avx2")]] void rampsAvx2(BrenikTG::VOICE_PARAM& b, Run& run, int count) noexcept {
    rampsKernel(b, run, count);
}
#endif

} // namespace

void BrenikTG::fillHeld_(BlockRun& run, int count) noexcept {
    const VOICE_PARAM& b = *run.block;
    const float* const present[5] = {b.gainP[0], b.gainP[1], b.fadeP[0], b.fadeP[1], b.mixP};
    l4::F4* const values[5] = {run.gain[0], run.gain[1], run.fade[0], run.fade[1], run.mix};
    for (int r = 0; r < 5; ++r)
        if (run.held >> r & 1) {
            const l4::F4 p = l4::Load(present[r]);
            for (int i = 0; i < count; ++i)
                values[r][i] = p;
        }
    run.held = 0;
}

bool BrenikTG::prepareBlock_(VOICE_PARAM& b, const Clarent::FeldaneSampleBankReader& reader, int count,
                             bool synced, BlockRun& run) noexcept {
    const l4::M4 liveMask = l4::LaneMask(b.laneMask) & (l4::Load(b.sounding) != 0);
    const uint32_t live = l4::Bits(liveMask);
    if (!live)
        return false;
    run.block = &b, run.live = live, run.liveMask = liveMask;
#if defined(__x86_64__) && defined(__GNUC__)
    if (wideVectors.load(std::memory_order_relaxed))
        rampsAvx2(b, run, count);
    else
#endif
        rampsKernel(b, run, count);
    run.steady = run.held == 0x1F;
    if (synced)
        fillHeld_(run, count);
    std::fill_n(run.ends, count, false);

    // Each sounding lane's layers read their samples (0 where a lane does not read). A
    // sample at which some lane reaches its zone's end reads every lane whatever its gain;
    // at the others a layer whose gain or cross-fade is 0 adds nothing (a signed zero at
    // most, which no later step turns into a value), so it counts as 0.
    if (!synced) {
        // The read positions step in stepBlocks_, the reads in readBlock_. The blocks are
        // taken now, as a one-shot's end lets go of its block.
        for (int k = 0; k < 2; ++k) {
            const Layer& ly = b.layer[k];
            for (int l = 0; l < 4; ++l)
                run.reads[k].samples[l] = reader.PinnedBlock(ly.block[l]);
            run.reading[k] = l4::Any(liveMask & (l4::Load(ly.on) != 0));
        }
        return true;
    }
    // Lane by lane in lane order, as a wrap restarts the siblings that follow it.
    alignas(16) float raw[2][kSubBlock][4];
    bool* ends = run.ends;
    for (int k = 0; k < 2; ++k) {
        Layer& ly = b.layer[k];
        for (int l = 0; l < 4; ++l) {
            int j = 0;
            if ((live >> l & 1) && ly.on[l]) {
                std::span<const int32_t> samples = reader.PinnedBlock(ly.block[l]);
                int pos = ly.pos[l];
                float frac = ly.frac[l];
                const float inc = ly.inc[l];
                for (; j < count; ++j) {
                    raw[k][j][l] =
                        Clarent::FeldaneSampleBankReader::InterpolateSample(samples, pos, frac) / 65536.0f;
                    const float next = frac + inc;
                    const int stepped = int(next);
                    frac = next - float(stepped);
                    pos += stepped;
                    if (pos < ly.end[l])
                        continue;
                    ends[j] = true;
                    ly.pos[l] = pos, ly.frac[l] = frac;
                    endLayer_(b, l, k);
                    pos = ly.pos[l], frac = ly.frac[l];
                    if (!ly.on[l]) {
                        ++j;
                        break;
                    }
                    samples = reader.PinnedBlock(ly.block[l]);
                }
                ly.pos[l] = pos, ly.frac[l] = frac;
            }
            for (; j < count; ++j)
                raw[k][j][l] = 0.0f;
        }
    }
    mixLayers_(run, raw, count);
    return true;
}

void BrenikTG::mixLayers_(BlockRun& run, const float (*raw)[kSubBlock][4], int count) noexcept {
    for (int j = 0; j < count; ++j) {
        l4::F4 value[2];
        for (int k = 0; k < 2; ++k) {
            const l4::F4 r = l4::Load(raw[k][j]);
            value[k] = run.ends[j] ? r
                                   : l4::Select((run.gain[k][j] != 0.0f) & (run.fade[k][j] != 0.0f), r,
                                                l4::Splat(0.0f));
        }
        const l4::F4 a = value[0] * run.gain[0][j] * run.fade[0][j];
        const l4::F4 c = value[1] * run.gain[1][j] * run.fade[1][j];
        run.signal[j] = c + run.mix[j] * (a - c);
    }
}

// The read positions of a few blocks' layers, four lanes at once and side by side; a lane
// that reaches its zone's end wraps or stops there.
template <int N> void BrenikTG::stepBlocks_(BlockRun* const* runs, int count) noexcept {
    l4::I4 pos[N][2], end[N][2];
    l4::F4 frac[N][2], inc[N][2];
    l4::M4 fetch[N][2];
    for (int n = 0; n < N; ++n)
        for (int k = 0; k < 2; ++k) {
            const Layer& ly = runs[n]->block->layer[k];
            fetch[n][k] = runs[n]->liveMask & (l4::Load(ly.on) != 0);
            pos[n][k] = l4::Load(ly.pos), end[n][k] = l4::Load(ly.end);
            frac[n][k] = l4::Load(ly.frac), inc[n][k] = l4::Load(ly.inc);
        }
    for (int j = 0; j < count; ++j)
        for (int n = 0; n < N; ++n)
            for (int k = 0; k < 2; ++k) {
                BlockRun& run = *runs[n];
                if (!run.reading[k])
                    continue;
                BlockRun::Reads& r = run.reads[k];
                // A lane that does not read keeps index 0 (of a block of zeros, in readBlock_).
                l4::Store(r.pos[j], l4::Select(fetch[n][k], pos[n][k], l4::Splat(int32_t(0))));
                r.frac[j] = frac[n][k], r.fetch[j] = fetch[n][k];
                const l4::F4 next = frac[n][k] + inc[n][k];
                const l4::I4 stepped = __builtin_convertvector(next, l4::I4);
                frac[n][k] = l4::Select(fetch[n][k], next - l4::ToFloat(stepped), frac[n][k]);
                pos[n][k] = l4::Select(fetch[n][k], pos[n][k] + stepped, pos[n][k]);
                const uint32_t hit = l4::Bits(fetch[n][k] & (pos[n][k] >= end[n][k]));
                if (!hit)
                    continue;
                run.ends[j] = true;
                VOICE_PARAM& b = *run.block;
                Layer& ly = b.layer[k];
                l4::Store(ly.pos, pos[n][k]), l4::Store(ly.frac, frac[n][k]);
                for (int l = 0; l < 4; ++l)
                    if (hit >> l & 1)
                        endLayer_(b, l, k);
                pos[n][k] = l4::Load(ly.pos), end[n][k] = l4::Load(ly.end), frac[n][k] = l4::Load(ly.frac);
                fetch[n][k] = run.liveMask & (l4::Load(ly.on) != 0);
            }
    for (int n = 0; n < N; ++n)
        for (int k = 0; k < 2; ++k)
            if (runs[n]->reading[k]) {
                Layer& ly = runs[n]->block->layer[k];
                l4::Store(ly.pos, pos[n][k]), l4::Store(ly.frac, frac[n][k]);
            }
}

// The samples at the stepped positions, 0 outside the block (or where none is loaded),
// their interpolation and the cross-fade into the filter's input.
void BrenikTG::readBlock_(BlockRun& run, int count) noexcept {
    const bool* ends = run.ends;
    const auto& gain = run.gain;
    const auto& fade = run.fade;
    const auto& mix = run.mix;
    const auto& reads = run.reads;
    const bool* reading = run.reading;
    alignas(16) float raw[2][kSubBlock][4];
    // Without an end in the stretch, a lane whose gain or cross-fade stays 0 adds
    // nothing, so its samples are not read.
    bool anyEnd = false;
    for (int j = 0; j < count; ++j)
        anyEnd = anyEnd || ends[j];
    uint32_t heard[2] = {0xF, 0xF};
    if (!anyEnd)
        for (int k = 0; k < 2; ++k) {
            heard[k] = 0;
            for (int j = 0; j < count; ++j)
                heard[k] |= l4::Bits((gain[k][j] != 0.0f) & (fade[k][j] != 0.0f));
        }
    // Then the samples at those positions, 0 outside the block (or where none is
    // loaded), and their interpolation. Where every read of a layer lies inside its
    // block (or its lane reads nothing in this stretch), the reads need no checks, and
    // the samples go straight into the mix.
    static constexpr int32_t kNothing[2] = {0, 0};
    struct Plan {
        const int32_t* base[4] = {kNothing, kNothing, kNothing, kNothing};
        int32_t reach[4] = {};
        uint32_t fetched = 0;
        bool checked = false;
        bool masked = false; // a lane that reads but is not heard keeps its position
    } plan[2];
    for (int k = 0; k < 2; ++k) {
        if (!reading[k])
            continue;
        const BlockRun::Reads& r = reads[k];
        Plan& p = plan[k];
        p.fetched = l4::Bits(r.fetch[0]) & heard[k];
        p.masked = (l4::Bits(r.fetch[0]) & ~heard[k]) != 0;
        for (int l = 0; l < 4; ++l) {
            if (!(p.fetched >> l & 1))
                continue;
            // Positions only move one way between the ends of a zone.
            int32_t lowest = std::min(r.pos[0][l], r.pos[count - 1][l]);
            int32_t highest = std::max(r.pos[0][l], r.pos[count - 1][l]);
            if (anyEnd)
                for (int j = 1; j < count; ++j)
                    lowest = std::min(lowest, r.pos[j][l]), highest = std::max(highest, r.pos[j][l]);
            const bool inside = lowest >= 0 && size_t(highest) + 1 < r.samples[l].size() &&
                                l4::Bits(r.fetch[count - 1]) >> l & 1;
            p.checked = p.checked || !inside;
            p.base[l] = r.samples[l].data(), p.reach[l] = -1;
        }
    }
    auto read = [&](int k, int j) {
        const Plan& p = plan[k];
        const BlockRun::Reads& r = reads[k];
        l4::I4 first, second;
        if (p.masked) {
            const int32_t index[4] = {r.pos[j][0] & p.reach[0], r.pos[j][1] & p.reach[1],
                                      r.pos[j][2] & p.reach[2], r.pos[j][3] & p.reach[3]};
            readPairs(p.base, index, first, second);
        } else {
            readPairs(p.base, r.pos[j], first, second);
        }
        const l4::F4 a = l4::ToFloat(first), c = l4::ToFloat(second);
        const l4::F4 value = truncLanes(a + (c - a) * r.frac[j]) / 65536.0f;
        return l4::Select(r.fetch[j], value, l4::Splat(0.0f));
    };
    if (!plan[0].checked && !plan[1].checked) {
        for (int j = 0; j < count; ++j) {
            l4::F4 value[2];
            for (int k = 0; k < 2; ++k) {
                const l4::F4 r = reading[k] ? read(k, j) : l4::Splat(0.0f);
                value[k] =
                    ends[j] ? r : l4::Select((gain[k][j] != 0.0f) & (fade[k][j] != 0.0f), r, l4::Splat(0.0f));
            }
            const l4::F4 a = value[0] * gain[0][j] * fade[0][j];
            const l4::F4 c = value[1] * gain[1][j] * fade[1][j];
            run.signal[j] = c + mix[j] * (a - c);
        }
        return;
    }
    for (int k = 0; k < 2; ++k) {
        if (!reading[k]) {
            for (int j = 0; j < count; ++j)
                l4::Store(raw[k][j], l4::Splat(0.0f));
            continue;
        }
        const BlockRun::Reads& r = reads[k];
        const Plan& p = plan[k];
        if (!p.checked) {
            for (int j = 0; j < count; ++j)
                l4::Store(raw[k][j], read(k, j));
            continue;
        }
        alignas(16) int32_t first[kSubBlock][4], second[kSubBlock][4];
        for (int l = 0; l < 4; ++l) {
            if (!(p.fetched >> l & 1)) {
                for (int j = 0; j < count; ++j)
                    first[j][l] = second[j][l] = 0;
                continue;
            }
            const int32_t* data = r.samples[l].data();
            const size_t size = r.samples[l].size();
            for (int j = 0; j < count; ++j) {
                const int32_t at = r.pos[j][l];
                const size_t i = size_t(at);
                first[j][l] = at >= 0 && i < size ? data[i] : 0;
                second[j][l] = at >= 0 && i + 1 < size ? data[i + 1] : 0;
            }
        }
        for (int j = 0; j < count; ++j) {
            const l4::F4 a = l4::ToFloat(l4::Load(first[j])), c = l4::ToFloat(l4::Load(second[j]));
            const l4::F4 value = truncLanes(a + (c - a) * r.frac[j]) / 65536.0f;
            l4::Store(raw[k][j], l4::Select(r.fetch[j], value, l4::Splat(0.0f)));
        }
    }
    mixLayers_(run, raw, count);
}

bool BrenikTG::readsClear_(const BlockRun& run, int count) noexcept {
    const VOICE_PARAM& b = *run.block;
    for (int k = 0; k < 2; ++k) {
        if (!run.reading[k])
            continue;
        const Layer& ly = b.layer[k];
        for (int l = 0; l < 4; ++l) {
            if (!(run.live >> l & 1) || !ly.on[l])
                continue;
            // A step moves a lane on by the whole part of frac + inc, which is below
            // inc + 2 for a fraction in [0, 1).
            const float inc = ly.inc[l], frac = ly.frac[l];
            if (!(inc >= 0.0f && inc < 65536.0f && frac >= 0.0f && frac < 1.0f) || ly.pos[l] < 0)
                return false;
            const int64_t reach = int64_t(ly.pos[l]) + int64_t(count) * (int64_t(inc) + 2);
            if (reach >= ly.end[l] || reach + 1 >= int64_t(run.reads[k].samples[l].size()))
                return false;
        }
    }
    return true;
}

// stepBlocks_ and readBlock_ in one pass for blocks without an end or a read outside their
// blocks in the stretch: the same steps, reads and mix, sample by sample.
namespace {

template <int N, int Layers, class Run>
[[gnu::always_inline]] inline void stepReadKernel(Run* const* runs, int count) noexcept {
    using Layer = BrenikTG::Layer;
    static constexpr int32_t kNothing[2] = {0, 0};
    l4::I4 pos[N][Layers];
    l4::F4 frac[N][Layers], inc[N][Layers];
    l4::M4 fetch[N][Layers], heard[N][Layers];
    bool anyHeard[N][Layers];
    const int32_t* base[N][Layers][4];
    for (int n = 0; n < N; ++n)
        for (int k = 0; k < Layers; ++k) {
            const Run& run = *runs[n];
            const Layer& ly = run.block->layer[k];
            fetch[n][k] = run.liveMask & (l4::Load(ly.on) != 0);
            pos[n][k] = l4::Load(ly.pos), frac[n][k] = l4::Load(ly.frac), inc[n][k] = l4::Load(ly.inc);
            // A lane whose gain or cross-fade stays 0 adds nothing, so it reads index 0 of
            // a block of zeros.
            uint32_t h = 0;
            for (int j = 0; j < count; ++j)
                h |= l4::Bits((run.gain[k][j] != 0.0f) & (run.fade[k][j] != 0.0f));
            const uint32_t read = l4::Bits(fetch[n][k]) & h;
            heard[n][k] = l4::LaneMask(read);
            anyHeard[n][k] = read != 0;
            for (int l = 0; l < 4; ++l)
                base[n][k][l] = read >> l & 1 ? run.reads[k].samples[l].data() : kNothing;
        }
    for (int j = 0; j < count; ++j)
        for (int n = 0; n < N; ++n) {
            Run& run = *runs[n];
            l4::F4 value[2] = {l4::Splat(0.0f), l4::Splat(0.0f)};
            for (int k = 0; k < Layers; ++k) {
                if (!run.reading[k])
                    continue;
                // A layer no lane hears in the stretch adds 0 at every sample; its lanes
                // only step.
                if (anyHeard[n][k]) {
                    alignas(16) int32_t index[4];
                    l4::Store(index, l4::Select(heard[n][k], pos[n][k], l4::Splat(int32_t(0))));
                    l4::I4 first, second;
                    readPairs(base[n][k], index, first, second);
                    const l4::F4 a = l4::ToFloat(first), c = l4::ToFloat(second);
                    const l4::F4 sample = truncLanes(a + (c - a) * frac[n][k]) / 65536.0f;
                    const l4::F4 r = l4::Select(fetch[n][k], sample, l4::Splat(0.0f));
                    value[k] =
                        l4::Select((run.gain[k][j] != 0.0f) & (run.fade[k][j] != 0.0f), r, l4::Splat(0.0f));
                }
                const l4::F4 next = frac[n][k] + inc[n][k];
                const l4::I4 stepped = __builtin_convertvector(next, l4::I4);
                frac[n][k] = l4::Select(fetch[n][k], next - l4::ToFloat(stepped), frac[n][k]);
                pos[n][k] = l4::Select(fetch[n][k], pos[n][k] + stepped, pos[n][k]);
            }
            const l4::F4 a = value[0] * run.gain[0][j] * run.fade[0][j];
            const l4::F4 c = value[1] * run.gain[1][j] * run.fade[1][j];
            run.signal[j] = c + run.mix[j] * (a - c);
        }
    for (int n = 0; n < N; ++n)
        for (int k = 0; k < Layers; ++k)
            if (runs[n]->reading[k]) {
                Layer& ly = runs[n]->block->layer[k];
                l4::Store(ly.pos, pos[n][k]), l4::Store(ly.frac, frac[n][k]);
            }
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same code in the three-operand instruction forms: the same operations in the same
// order (no fused multiply-add), so the same results, with fewer register copies.

template <int Layers, class Run> [[gnu::target("avx2")]] void stepReadAvx2(Run* run, int count) noexcept {
    stepReadKernel<1, Layers>(&run, count);
}

// stepReadKernel<N, 2> with a block's two layers side by side in one eight-lane vector:
// lanes 0-3 the first layer's, 4-7 the second's, every operation as there lane by lane.
using F8 = float __attribute__((vector_size(32)));
using I8 = int32_t __attribute__((vector_size(32)));

template <class V> [[gnu::always_inline, gnu::target("avx2")]] inline auto join(V low, V high) noexcept {
    return __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7);
}
template <class V> [[gnu::always_inline, gnu::target("avx2")]] inline auto lowHalf(V v) noexcept {
    return __builtin_shufflevector(v, v, 0, 1, 2, 3);
}
template <class V> [[gnu::always_inline, gnu::target("avx2")]] inline auto highHalf(V v) noexcept {
    return __builtin_shufflevector(v, v, 4, 5, 6, 7);
}

// truncLanes on eight lanes: rounding towards zero is std::trunc, signed zeros, large values
// and NaNs alike.
[[gnu::always_inline, gnu::target("avx2")]] inline F8 truncLanes8(F8 x) noexcept {
    return reinterpret_cast<F8>(
        _mm256_round_ps(reinterpret_cast<__m256>(x), _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC));
}

// readPairs for eight lanes, the samples as floats. The indices go through memory: a load of
// each from there costs less than moving it out of the vector register, which the compiler
// would otherwise do.
[[gnu::always_inline, gnu::target("avx2")]] inline void readPairs8(const int32_t* const* base, I8 index,
                                                                   F8& first, F8& second) noexcept {
    alignas(32) int32_t at[8];
    *reinterpret_cast<I8*>(at) = index;
    asm("" : "+m"(at));
    l4::I4 low[2], high[2];
    readPairs(base, at, low[0], high[0]);
    readPairs(base + 4, at + 4, low[1], high[1]);
    first = __builtin_convertvector(join(low[0], low[1]), F8);
    second = __builtin_convertvector(join(high[0], high[1]), F8);
}

// One step of eight lanes' read positions, where fetch is set. A clear stretch keeps frac + inc
// in [0, 65537), where rounding towards zero gives the whole part the truncating conversion
// gives, in fewer cycles of the fraction's chain from one sample to the next.
[[gnu::always_inline, gnu::target("avx2")]] inline void stepLanes8(I8 fetch, F8 inc, F8& frac,
                                                                   I8& pos) noexcept {
    const F8 next = frac + inc;
    const F8 whole = reinterpret_cast<F8>(
        _mm256_round_ps(reinterpret_cast<__m256>(next), _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC));
    frac = fetch ? next - whole : frac;
    pos = fetch ? pos + __builtin_convertvector(next, I8) : pos;
}

// The same where every lane steps.
[[gnu::always_inline, gnu::target("avx2")]] inline void stepLanes8(F8 inc, F8& frac, I8& pos) noexcept {
    const F8 next = frac + inc;
    const F8 whole = reinterpret_cast<F8>(
        _mm256_round_ps(reinterpret_cast<__m256>(next), _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC));
    frac = next - whole;
    pos = pos + __builtin_convertvector(next, I8);
}

// A block's two layers side by side, its gain, fade and mix holding their values over the
// stretch, so they are read once.
template <class Run> [[gnu::target("avx2")]] void stepReadSteadyAvx2(Run& run, int count) noexcept {
    using Layer = BrenikTG::Layer;
    static constexpr int32_t kNothing[2] = {0, 0};
    const BrenikTG::VOICE_PARAM& b = *run.block;
    const F8 gain = join(l4::Load(b.gainP[0]), l4::Load(b.gainP[1]));
    const F8 fade = join(l4::Load(b.fadeP[0]), l4::Load(b.fadeP[1]));
    const I8 steadyHeard = (gain != 0.0f) & (fade != 0.0f);
    const l4::F4 mix = l4::Load(b.mixP);
    const int32_t* base[8];
    l4::M4 fetch4[2], heard4[2];
    bool anyHeard = false;
    for (int k = 0; k < 2; ++k) {
        const Layer& ly = b.layer[k];
        fetch4[k] = run.liveMask & (l4::Load(ly.on) != 0);
        const uint32_t h = l4::Bits(k ? highHalf(steadyHeard) : lowHalf(steadyHeard));
        const uint32_t read = run.reading[k] ? l4::Bits(fetch4[k]) & h : 0;
        heard4[k] = l4::LaneMask(read);
        anyHeard = anyHeard || read != 0;
        for (int l = 0; l < 4; ++l)
            base[4 * k + l] = read >> l & 1 ? run.reads[k].samples[l].data() : kNothing;
    }
    const Layer* ly = b.layer;
    const I8 fetch = join(fetch4[0], fetch4[1]), heard = join(heard4[0], heard4[1]);
    I8 pos = join(l4::Load(ly[0].pos), l4::Load(ly[1].pos));
    F8 frac = join(l4::Load(ly[0].frac), l4::Load(ly[1].frac));
    const F8 inc = join(l4::Load(ly[0].inc), l4::Load(ly[1].inc));
    // Where every lane reads and is heard, the lane selections pass everything through.
    const bool everyLane = l4::Bits(heard4[0]) == 0xF && l4::Bits(heard4[1]) == 0xF;
    if (everyLane) {
        for (int j = 0; j < count; ++j) {
            F8 a, c;
            readPairs8(base, pos, a, c);
            const F8 sample = truncLanes8(a + (c - a) * frac) / 65536.0f;
            stepLanes8(inc, frac, pos);
            const F8 layers = sample * gain * fade;
            const l4::F4 lo = lowHalf(layers), hi = highHalf(layers);
            run.signal[j] = hi + mix * (lo - hi);
        }
    } else if (l4::Bits(fetch4[0]) == 0xF && l4::Bits(fetch4[1]) == 0xF && anyHeard) {
        // Every lane steps, some are not heard: only the reads select.
        for (int j = 0; j < count; ++j) {
            F8 a, c;
            readPairs8(base, heard ? pos : I8{}, a, c);
            const F8 sample = truncLanes8(a + (c - a) * frac) / 65536.0f;
            const F8 value = steadyHeard ? sample : F8{};
            stepLanes8(inc, frac, pos);
            const F8 layers = value * gain * fade;
            const l4::F4 lo = lowHalf(layers), hi = highHalf(layers);
            run.signal[j] = hi + mix * (lo - hi);
        }
    } else if (anyHeard) {
        for (int j = 0; j < count; ++j) {
            F8 a, c;
            readPairs8(base, heard ? pos : I8{}, a, c);
            const F8 sample = truncLanes8(a + (c - a) * frac) / 65536.0f;
            const F8 value = (fetch & steadyHeard) ? sample : F8{};
            stepLanes8(fetch, inc, frac, pos);
            const F8 layers = value * gain * fade;
            const l4::F4 lo = lowHalf(layers), hi = highHalf(layers);
            run.signal[j] = hi + mix * (lo - hi);
        }
    } else {
        // No lane heard: every value is 0 (value * gain * fade keeps the sign of 0s).
        const F8 layers = F8{} * gain * fade;
        const l4::F4 lo = lowHalf(layers), hi = highHalf(layers);
        const l4::F4 out = hi + mix * (lo - hi);
        for (int j = 0; j < count; ++j) {
            stepLanes8(fetch, inc, frac, pos);
            run.signal[j] = out;
        }
    }
    for (int k = 0; k < 2; ++k)
        if (run.reading[k]) {
            Layer& layer = run.block->layer[k];
            l4::Store(layer.pos, k ? highHalf(pos) : lowHalf(pos));
            l4::Store(layer.frac, k ? highHalf(frac) : lowHalf(frac));
        }
}

// The same with the ramps' values sample by sample.
template <class Run> [[gnu::target("avx2")]] void stepReadPairsAvx2(Run& run, int count) noexcept {
    using Layer = BrenikTG::Layer;
    static constexpr int32_t kNothing[2] = {0, 0};
    const int32_t* base[8];
    l4::M4 fetch4[2], heard4[2];
    bool anyHeard = false;
    for (int k = 0; k < 2; ++k) {
        const Layer& ly = run.block->layer[k];
        fetch4[k] = run.liveMask & (l4::Load(ly.on) != 0);
        uint32_t h = 0;
        for (int j = 0; j < count; ++j)
            h |= l4::Bits((run.gain[k][j] != 0.0f) & (run.fade[k][j] != 0.0f));
        const uint32_t read = run.reading[k] ? l4::Bits(fetch4[k]) & h : 0;
        heard4[k] = l4::LaneMask(read);
        anyHeard = anyHeard || read != 0;
        for (int l = 0; l < 4; ++l)
            base[4 * k + l] = read >> l & 1 ? run.reads[k].samples[l].data() : kNothing;
    }
    const Layer* ly = run.block->layer;
    const I8 fetch = join(fetch4[0], fetch4[1]), heard = join(heard4[0], heard4[1]);
    I8 pos = join(l4::Load(ly[0].pos), l4::Load(ly[1].pos));
    F8 frac = join(l4::Load(ly[0].frac), l4::Load(ly[1].frac));
    const F8 inc = join(l4::Load(ly[0].inc), l4::Load(ly[1].inc));
    for (int j = 0; j < count; ++j) {
        const F8 gain = join(run.gain[0][j], run.gain[1][j]);
        const F8 fade = join(run.fade[0][j], run.fade[1][j]);
        F8 value = {};
        if (anyHeard) {
            F8 a, c;
            readPairs8(base, heard ? pos : I8{}, a, c);
            const F8 sample = truncLanes8(a + (c - a) * frac) / 65536.0f;
            const F8 r = fetch ? sample : F8{};
            value = ((gain != 0.0f) & (fade != 0.0f)) ? r : F8{};
        }
        stepLanes8(fetch, inc, frac, pos);
        const F8 layers = value * gain * fade;
        const l4::F4 a = lowHalf(layers), c = highHalf(layers);
        run.signal[j] = c + run.mix[j] * (a - c);
    }
    for (int k = 0; k < 2; ++k)
        if (run.reading[k]) {
            Layer& layer = run.block->layer[k];
            l4::Store(layer.pos, k ? highHalf(pos) : lowHalf(pos));
            l4::Store(layer.frac, k ? highHalf(frac) : lowHalf(frac));
        }
}
#endif

} // namespace

void BrenikTG::UseWideVectors(bool on) noexcept {
#if defined(__x86_64__) && defined(__GNUC__)
    wideVectors.store(on && kHasAvx2, std::memory_order_relaxed);
#else
    (void)on;
#endif
}

bool BrenikTG::WideVectors() noexcept {
#if defined(__x86_64__) && defined(__GNUC__)
    return wideVectors.load(std::memory_order_relaxed);
#else
    return false;
#endif
}

template <int N, int Layers> void BrenikTG::stepReadBlocks_(BlockRun* const* runs, int count) noexcept {
#if defined(__x86_64__) && defined(__GNUC__)
    // Block by block: blocks are independent, and one block's state fits the registers.
    if (wideVectors.load(std::memory_order_relaxed)) {
        for (int n = 0; n < N; ++n) {
            BlockRun& run = *runs[n];
            if constexpr (Layers == 2) {
                if (run.steady) {
                    stepReadSteadyAvx2(run, count);
                    continue;
                }
            }
            // The other loops read the held ramps' values.
            fillHeld_(run, count);
            if constexpr (Layers == 2)
                stepReadPairsAvx2(run, count);
            else
                stepReadAvx2<Layers>(&run, count);
        }
        return;
    }
#endif
    // The other loops read the held ramps' values.
    for (int n = 0; n < N; ++n)
        fillHeld_(*runs[n], count);
    stepReadKernel<N, Layers>(runs, count);
}

// Four one-pole stages with resonance feedback from the last, then the emphasis; the
// output, at the voices' levels, replaces the signal.
namespace {

// Open: every block's filter has no resonance over the stretch (see feedbackFree), so the
// first stage takes the clamped signal without waiting for the last.
template <int N, bool Open, class Run>
[[gnu::always_inline]] inline void filterKernel(Run* const* runs, int count) noexcept {
    using VOICE_PARAM = BrenikTG::VOICE_PARAM;
    l4::F4 y0[N], y1[N], y2[N], y3[N], emphPrev[N], exciter[N];
    l4::M4 on[N];
    for (int n = 0; n < N; ++n) {
        const VOICE_PARAM& b = *runs[n]->block;
        y0[n] = l4::Load(b.fy[0]), y1[n] = l4::Load(b.fy[1]), y2[n] = l4::Load(b.fy[2]), y3[n] = l4::Load(b.fy[3]);
        emphPrev[n] = l4::Load(b.emphPrev), exciter[n] = l4::Load(b.exciter);
        on[n] = l4::LaneMask(runs[n]->live);
    }
    for (int j = 0; j < count; ++j)
        for (int n = 0; n < N; ++n) {
            Run& r = *runs[n];
            const l4::F4 k = r.cut[j];
            const l4::F4 in = Open ? l4::Clamp(r.signal[j], -32767.0f, 32767.0f)
                                   : l4::Clamp(r.signal[j] - r.res[j] * y3[n], -32767.0f, 32767.0f);
            y0[n] = y0[n] + k * (in - y0[n]);
            y1[n] = y1[n] + k * (y0[n] - y1[n]);
            y2[n] = y2[n] + k * (y1[n] - y2[n]);
            const l4::F4 last = y3[n];
            y3[n] = y3[n] + k * (y2[n] - y3[n]);
            const l4::F4 diff = y3[n] - last;
            const l4::F4 emphasis = y3[n] + exciter[n] * (diff - emphPrev[n]);
            emphPrev[n] = diff;
            r.signal[j] = l4::Select(on[n], emphasis * r.amp[j], l4::Splat(0.0f));
        }
    for (int n = 0; n < N; ++n) {
        VOICE_PARAM& b = *runs[n]->block;
        l4::Store(b.fy[0], y0[n]), l4::Store(b.fy[1], y1[n]), l4::Store(b.fy[2], y2[n]), l4::Store(b.fy[3], y3[n]);
        l4::Store(b.emphPrev, emphPrev[n]);
    }
}

// Whether a block's filter runs without resonance over the stretch and its stages stay
// finite. Then res * y3 is a zero, and signal - res * y3 the signal but for the sign of a
// zero, which y0 + k * (in - y0) does not pass on (for a finite k and y0, +0 and -0 give the
// same y0), so the open form's outputs are the same bit for bit. The ramps move one way, so
// their ends bound their values; with k in [0, 1] and the clamped input, finite stages stay
// finite.
template <class Run> bool feedbackFree(const Run& r, int count) noexcept {
    const BrenikTG::VOICE_PARAM& b = *r.block;
    constexpr float kLargest = 3.4028235e38f;
    l4::M4 ok = (r.res[0] == 0.0f) & (r.res[count - 1] == 0.0f);
    for (const l4::F4 k : {r.cut[0], r.cut[count - 1]})
        ok &= (k >= 0.0f) & (k <= 1.0f);
    for (int s = 0; s < 4; ++s)
        ok &= l4::Abs(l4::Load(b.fy[s])) <= kLargest;
    for (int j = 0; j < count; ++j)
        ok &= l4::Abs(r.signal[j]) <= kLargest;
    return l4::All(ok);
}

#if defined(__x86_64__) && defined(__GNUC__)
// filterKernel with two blocks side by side in each eight-lane vector, every operation as
// there lane by lane (Clamp as Max(lo, Min(hi, x)), in the same instructions' order of
// operands).
template <int N, bool Open, class Run>
[[gnu::target("avx2")]] void filterPairsAvx2(Run* const* runs, int count) noexcept {
    constexpr int P = N / 2;
    F8 y0[P], y1[P], y2[P], y3[P], emphPrev[P], exciter[P];
    I8 on[P];
    for (int p = 0; p < P; ++p) {
        const BrenikTG::VOICE_PARAM& a = *runs[2 * p]->block;
        const BrenikTG::VOICE_PARAM& b = *runs[2 * p + 1]->block;
        y0[p] = join(l4::Load(a.fy[0]), l4::Load(b.fy[0]));
        y1[p] = join(l4::Load(a.fy[1]), l4::Load(b.fy[1]));
        y2[p] = join(l4::Load(a.fy[2]), l4::Load(b.fy[2]));
        y3[p] = join(l4::Load(a.fy[3]), l4::Load(b.fy[3]));
        emphPrev[p] = join(l4::Load(a.emphPrev), l4::Load(b.emphPrev));
        exciter[p] = join(l4::Load(a.exciter), l4::Load(b.exciter));
        on[p] = join(l4::LaneMask(runs[2 * p]->live), l4::LaneMask(runs[2 * p + 1]->live));
    }
    const __m256 lo = _mm256_set1_ps(-32767.0f), hi = _mm256_set1_ps(32767.0f);
    for (int j = 0; j < count; ++j)
        for (int p = 0; p < P; ++p) {
            Run& ra = *runs[2 * p];
            Run& rb = *runs[2 * p + 1];
            const F8 k = join(ra.cut[j], rb.cut[j]);
            F8 x = join(ra.signal[j], rb.signal[j]);
            if constexpr (!Open)
                x = x - join(ra.res[j], rb.res[j]) * y3[p];
            const F8 in =
                reinterpret_cast<F8>(_mm256_max_ps(lo, _mm256_min_ps(hi, reinterpret_cast<__m256>(x))));
            y0[p] = y0[p] + k * (in - y0[p]);
            y1[p] = y1[p] + k * (y0[p] - y1[p]);
            y2[p] = y2[p] + k * (y1[p] - y2[p]);
            const F8 last = y3[p];
            y3[p] = y3[p] + k * (y2[p] - y3[p]);
            const F8 diff = y3[p] - last;
            const F8 emphasis = y3[p] + exciter[p] * (diff - emphPrev[p]);
            emphPrev[p] = diff;
            const F8 out = on[p] ? emphasis * join(ra.amp[j], rb.amp[j]) : F8{};
            ra.signal[j] = lowHalf(out), rb.signal[j] = highHalf(out);
        }
    for (int p = 0; p < P; ++p) {
        BrenikTG::VOICE_PARAM& a = *runs[2 * p]->block;
        BrenikTG::VOICE_PARAM& b = *runs[2 * p + 1]->block;
        const F8* const state[4] = {&y0[p], &y1[p], &y2[p], &y3[p]};
        for (int s = 0; s < 4; ++s)
            l4::Store(a.fy[s], lowHalf(*state[s])), l4::Store(b.fy[s], highHalf(*state[s]));
        l4::Store(a.emphPrev, lowHalf(emphPrev[p])), l4::Store(b.emphPrev, highHalf(emphPrev[p]));
    }
}

template <int N, class Run> [[gnu::target("avx2")]] void filterAvx2(Run* const* runs, int count) noexcept {
    bool open = true;
    for (int n = 0; n < N && open; ++n)
        open = feedbackFree(*runs[n], count);
    if constexpr (N % 2 == 0) {
        if (open)
            filterPairsAvx2<N, true>(runs, count);
        else
            filterPairsAvx2<N, false>(runs, count);
    } else {
        if (open)
            filterKernel<N, true>(runs, count);
        else
            filterKernel<N, false>(runs, count);
    }
}
#endif

} // namespace

template <int N> void BrenikTG::filterBlocks_(BlockRun* const* runs, int count) noexcept {
#if defined(__x86_64__) && defined(__GNUC__)
    if (wideVectors.load(std::memory_order_relaxed))
        return filterAvx2<N>(runs, count);
#endif
    filterKernel<N, false>(runs, count);
}

namespace {

// A block's outputs over a stretch into the four buses (from sample start) and the scope
// buses of its lanes (null where a lane adds nothing).
template <class Run>
[[gnu::always_inline]] inline void outputKernel(const Run& run, float* const* scope, int start, int count,
                                                float (&acc)[4][BrenikTG::kSubBlock]) noexcept {
    const BrenikTG::VOICE_PARAM& b = *run.block;
    const l4::F4 gainL = l4::Load(b.gainL), gainR = l4::Load(b.gainR);
    const l4::M4 routed1 = l4::Load(b.route1) != 0, routed2 = l4::Load(b.route2) != 0;
    // Four samples at a time with the lanes turned into rows; each bus sum adds its lanes
    // as Sums does, (0 + 1) + (2 + 3).
    int j = 0;
    for (; j + 4 <= count; j += 4) {
        l4::F4 o[4] = {run.signal[j], run.signal[j + 1], run.signal[j + 2], run.signal[j + 3]};
        l4::Transpose(o[0], o[1], o[2], o[3]);
        l4::F4 left[4], right[4], route1[4], route2[4];
        for (int l = 0; l < 4; ++l) {
            left[l] = l4::Splat(gainL[l]) * o[l], right[l] = l4::Splat(gainR[l]) * o[l];
            route1[l] = routed1[l] ? o[l] : l4::Splat(0.0f), route2[l] = routed2[l] ? o[l] : l4::Splat(0.0f);
        }
        const l4::F4 sums[4] = {(left[0] + left[1]) + (left[2] + left[3]), (right[0] + right[1]) + (right[2] + right[3]),
                                (route1[0] + route1[1]) + (route1[2] + route1[3]),
                                (route2[0] + route2[1]) + (route2[2] + route2[3])};
        const int i = start + j;
        for (int k = 0; k < 4; ++k)
            l4::Store(acc[k] + i, l4::Load(acc[k] + i) + sums[k]);
        for (int l = 0; l < 4; ++l)
            if (scope[l])
                l4::Store(scope[l] + j, l4::Load(scope[l] + j) + o[l]);
    }
    for (; j < count; ++j) {
        const l4::F4 out = run.signal[j];
        const l4::F4 route1 = l4::Select(routed1, out, l4::Splat(0.0f));
        const l4::F4 route2 = l4::Select(routed2, out, l4::Splat(0.0f));
        const l4::F4 sums = l4::Sums(gainL * out, gainR * out, route1, route2);
        const int i = start + j;
        acc[0][i] += sums[0], acc[1][i] += sums[1], acc[2][i] += sums[2], acc[3][i] += sums[3];
        for (int l = 0; l < 4; ++l)
            if (scope[l])
                scope[l][j] += out[l];
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
template <class Run>
[[gnu::target("avx2")]] void outputAvx2(const Run& run, float* const* scope, int start, int count,
                                        float (&acc)[4][BrenikTG::kSubBlock]) noexcept {
    outputKernel(run, scope, start, count, acc);
}
#endif

} // namespace

void BrenikTG::outputBlock_(const BlockRun& run, int start, int count, float (&acc)[4][kSubBlock]) noexcept {
    const VOICE_PARAM& b = *run.block;
    float* scope[4] = {};
    for (int l = 0; l < 4; ++l)
        if (run.live >> l & 1) {
            scope[l] = scope_[b.display[l] & 31] + start;
            scopeUsed_ |= 1u << (b.display[l] & 31);
        }
#if defined(__x86_64__) && defined(__GNUC__)
    if (wideVectors.load(std::memory_order_relaxed))
        return outputAvx2(run, scope, start, count, acc);
#endif
    outputKernel(run, scope, start, count, acc);
}

/*
 * Renders one sample per call for groups of four voice lanes: an oscillator kernel moves the VCO
 * phases and writes each lane's oscMix, then TGCpp filters that mix and sums it to left and right.
 * The oscillator kernel has to run first in each sample, and TGCpp moves the level ramps that the
 * next oscillator call reads. Phases count downward in signed 32 bits and wrap, while PCM VCOs
 * follow a separate 64-bit position with 13 fraction bits. The lookup functions at the end map an
 * index and a vector type to kernels, with the plain oscillator for an unknown index.
 */
#include "PalvioAUv3/PalvioKernels.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace velmar::sorvik::plugin::palvio {

namespace {

using Group = PalvioKernels::Group;
using Context = PalvioKernels::Context;

constexpr int kWavePCM = 4;
constexpr float kPhaseScale = 4.656612873077393e-10f; // 2^-31
constexpr float kPcmScale = 3.0518509e-05f;          // 1 / 32767
constexpr int kLanes = PalvioTG::kLanes;

// Clamp to -1..+1 that lets NaN through, as the portable kernels always did.
inline float clamp1(float x) noexcept {
    return x < -1.0f ? -1.0f : (x > 1.0f ? 1.0f : x);
}

// The subtraction is done unsigned because phases are meant to wrap and signed overflow is
// undefined: -2147483648 less 1 gives 2147483647.
inline int32_t wrapSub(int32_t phase, int32_t step) noexcept {
    return int32_t(uint32_t(phase) - uint32_t(step));
}

// Float to signed 32-bit, truncated toward zero and saturated (+1 x 2^31 gives 2^31 - 1).
inline int32_t sat32(double x) noexcept {
    // Written as a negated compare so that NaN lands here too and becomes 0; converting NaN or an
    // out-of-range double to int is undefined.
    if (!(x > double(INT_MIN)))
        return x != x ? 0 : INT_MIN;
    if (x >= double(INT_MAX))
        return INT_MAX;
    return int32_t(x);
}

inline float vcoOutput(const Context& ctx, Group& g, int lane, int k) noexcept {
    // A PCM VCO plays from pcmPosition, not vcoPhase, so a sync reset or a cross-modulated step
    // does not change how it plays. Its phase still moves and, in a master, still times the
    // resets.
    if (ctx.waveform[k] == kWavePCM) {
        float out = 0.0f;
        PalvioKernels::GenerateOscPCM(out, g, lane, k, ctx);
        return out;
    }
    return PalvioKernels::AnalogWave(ctx.waveform[k], g.vcoPhase[k][lane], g.vcoEdge[k][lane],
                                     g.vcoTriShape[k][lane], g.vcoPulseWidth[k][lane]);
}

// The pairs are added in the same order as in PlainLane; float addition rounds differently in
// another order, and the two mixes would drift apart in the last bits.
inline float plainMix(const Group& g, int lane, const float out[4]) noexcept {
    return ((g.vcoLevel[3].value[lane] * out[3] + g.vcoLevel[2].value[lane] * out[2]) +
            (g.vcoLevel[1].value[lane] * out[1] + g.vcoLevel[0].value[lane] * out[0])) *
           0.5f;
}

// Calls body(group, lane) for every active lane of every group.
template <typename Body> inline void forEachActiveLane(int groups, Group* const* group, Body&& body) noexcept {
    for (int gi = 0; gi < groups; ++gi) {
        Group& g = *group[gi];
        // A group is skipped only when each of its active lanes is silent. A silent lane beside a
        // sounding one is still run, since the lane test below looks at activeMask alone.
        if (!PalvioKernels::Sounding(g))
            continue;
        for (int lane = 0; lane < kLanes; ++lane)
            if ((g.activeMask & (1u << lane)) != 0)
                body(g, lane);
    }
}

// The sync and cross-modulation family: VCO 1 (and VCO 3 in the double modes) are
// masters; slaves reset to the top of their cycle in the sample in which their master's
// phase wraps, and/or have their step moved by the master's output.
template <bool Sync, bool XMod, bool Single>
void modulatedKernel(const Context& ctx, int groups, Group* const* group) noexcept {
    forEachActiveLane(groups, group, [&](Group& g, int lane) {
        float out[4];
        bool wrapped[4] = {};
        // Ascending order matters: a master (VCO 1, or VCO 3 in the double modes) must have its
        // output and wrap flag set before its slaves read them.
        for (int k = 0; k < 4; ++k) {
            const bool isMaster = k == 0 || (!Single && k == 2);
            // In the single modes VCOs 2 to 4 follow VCO 1; in the double modes VCO 2 follows VCO
            // 1 and VCO 4 follows VCO 3.
            const int master = isMaster ? k : (Single ? 0 : (k < 2 ? 0 : 2));
            const int32_t old = g.vcoPhase[k][lane];
            int32_t step = g.vcoIncrement[k][lane];
            if (!isMaster && XMod) {
                // The step is scaled to -1..+1, moved by the master's output and clamped. A step
                // of 2^30 is 0.5; with amount 0.25 and output -1 it becomes 0.25, a step of 2^29.
                // A sum below 0 makes the phase run backwards.
                const float d = clamp1(float(step) * kPhaseScale + g.xmodAmount[lane] * out[master]);
                step = sat32(double(d) * 2147483648.0);
            }
            int32_t phase = wrapSub(old, step);
            // Phases fall, so a positive step that ends higher than it began has passed the
            // bottom: -2147483600 less 100 wraps to 2147483596.
            if (isMaster)
                wrapped[k] = step > 0 && phase > old;
            else if (Sync && wrapped[master])
                phase = INT_MAX;
            // The phase is stored before the output is computed, because vcoOutput reads it back
            // from the group.
            g.vcoPhase[k][lane] = phase;
            // A master's output moves its slaves' steps even when it is not heard; any other
            // VCO at level 0 adds nothing (a PCM VCO's position still moves).
            if (!(isMaster && XMod) && g.vcoLevel[k].value[lane] == 0.0f) {
                if (ctx.waveform[k] == kWavePCM)
                    PalvioKernels::AdvanceOscPCM(g, lane, k, ctx);
                out[k] = 0.0f;
            } else
                out[k] = vcoOutput(ctx, g, lane, k);
        }
        g.oscMix[lane] = plainMix(g, lane, out);
    });
}

} // namespace

// The position counts 1/8192 frames. Position 20480 is frame 2.5: i is 2 and r is 4096, so frames
// of 100 and 200 give 150. The sample is taken before the position moves.
void PalvioKernels::GenerateOscPCM(float& out, Group& g, int lane, int vco, const Context& ctx) noexcept {
    const int16_t* d = ctx.pcm[vco];
    const uint32_t frames = ctx.pcmFrames[vco];
    if (d == nullptr || frames < 2) {
        out = 0.0f;
        return;
    }
    int64_t& position = g.pcmPosition[vco][lane];
    // Indexes stay inside the buffer even for a damaged zone record.
    const uint32_t last = frames - 2;
    // Two frames are read, i and i + 1, so the highest usable index is frames - 2. Only the index
    // is held there; the position itself is left as it is.
    uint32_t i = uint32_t(uint64_t(position) >> 13);
    if (position < 0 || i > last)
        i = last;
    const int32_t r = int32_t(position & 0x1FFF);
    const int32_t a = d[i];
    int32_t s = a + (((int32_t(d[i + 1]) - a) * r) >> 13);

    const uint32_t loopStart = g.pcmLoopStart[vco][lane];
    const uint32_t end = g.pcmEnd[vco][lane];
    // The step size depends on the index before the move: pcmStep ahead of the loop start,
    // pcmLoopStep from it on.
    const int64_t step = i < loopStart ? int64_t(g.pcmStep[vco][lane]) : int64_t(g.pcmLoopStep[vco][lane]);
    position += step;
    const int64_t endPosition = int64_t(end) * 8192;
    if (position >= endPosition) {
        if (end > loopStart) {
            const int64_t loop = int64_t(end - loopStart) * 8192;
            // Goes back by as many whole loops as bring the position below the end, even when a
            // step is longer than the loop. With a loop from frame 10 to 14 (32768 units, end at
            // 114688), position 154688 is 40000 past the end, goes back two loops and lands on
            // 89152. Landing exactly on the end gives the loop start.
            position -= ((position - endPosition) / loop + 1) * loop;
        } else {
            // Without a loop, a position before the end is also before loopStart, so the step just
            // added was pcmStep and taking it back restores the position. The frame at the end, or
            // the buffer's last, replaces the interpolated sample.
            position -= int64_t(g.pcmStep[vco][lane]);
            s = d[end < frames ? end : frames - 1];
        }
    }
    out = float(s) * kPcmScale;
}

// Has to move the position exactly as GenerateOscPCM does, because a VCO changes between the two
// whenever its level reaches or leaves 0.
void PalvioKernels::AdvanceOscPCM(Group& g, int lane, int vco, const Context& ctx) noexcept {
    const uint32_t frames = ctx.pcmFrames[vco];
    if (ctx.pcm[vco] == nullptr || frames < 2)
        return;
    int64_t& position = g.pcmPosition[vco][lane];
    // The index is held as in GenerateOscPCM although no sample is read, since it selects the
    // step. With 100 frames and loopStart 99, a position at frame 120 is held at index 98 and so
    // still takes pcmStep.
    uint32_t i = uint32_t(uint64_t(position) >> 13);
    if (position < 0 || i > frames - 2)
        i = frames - 2;
    const uint32_t loopStart = g.pcmLoopStart[vco][lane];
    const uint32_t end = g.pcmEnd[vco][lane];
    position += i < loopStart ? int64_t(g.pcmStep[vco][lane]) : int64_t(g.pcmLoopStep[vco][lane]);
    const int64_t endPosition = int64_t(end) * 8192;
    if (position >= endPosition) {
        if (end > loopStart) {
            const int64_t loop = int64_t(end - loopStart) * 8192;
            position -= ((position - endPosition) / loop + 1) * loop;
        } else {
            position -= int64_t(g.pcmStep[vco][lane]);
        }
    }
}

// Leaves the position where that many AdvanceOscPCM calls would. Each pass of the loop takes the
// largest stretch that has a closed form, or else a single step.
void PalvioKernels::AdvanceOscPCMBy(Group& g, int lane, int vco, const Context& ctx, int steps) noexcept {
    const uint32_t frames = ctx.pcmFrames[vco];
    if (ctx.pcm[vco] == nullptr || frames < 2)
        return;
    int64_t& position = g.pcmPosition[vco][lane];
    const int64_t loopStart = int64_t(g.pcmLoopStart[vco][lane]) * 8192;
    const int64_t end = int64_t(g.pcmEnd[vco][lane]) * 8192;
    // Positions from here on index past the last pair of frames, where the index is held.
    const int64_t bufferEnd = int64_t(frames - 1) * 8192;
    const int64_t loopStep = g.pcmLoopStep[vco][lane];
    while (steps > 0) {
        const int64_t from = position;
        // Inside a loop that lies within the buffer every step is the loop's, and a step past
        // the loop's end goes back by whole loops: the steps land where one remainder puts them.
        if (from >= loopStart && from < end && end > loopStart && end <= bufferEnd && loopStep > 0) {
            // A run is mostly shorter than the loop: one wrap at most is a subtraction.
            const int64_t length = end - loopStart;
            // With a loop of 32768 units, 30000 units in, 10 steps of 8192 give 111920. One
            // subtraction leaves 79152, still too long, and the remainder is 13616.
            int64_t into = from - loopStart + int64_t(steps) * loopStep;
            if (into >= length) {
                into -= length;
                if (into >= length)
                    into %= length;
            }
            position = loopStart + into;
            return;
        }
        // From a position inside the buffer, m steps of one size are plain additions while
        // each step starts inside the buffer and on the same side of the loop start, and
        // ends before the zone's end.
        if (from >= 0 && from < bufferEnd) {
            const bool attack = from < loopStart;
            const int64_t step = attack ? int64_t(g.pcmStep[vco][lane]) : loopStep;
            if (step > 0 && from + step < end) {
                int64_t m = std::min(steps, 1 << 20); // m * step stays far inside 64 bits
                // The last position a step of this size may start from: just before the loop start
                // for pcmStep, and in either case before the last pair of frames.
                const int64_t lastFrom = attack ? std::min(loopStart, bufferEnd) - 1 : bufferEnd - 1;
                // The divisions are needed only when the whole stretch does not fit. From 0 with
                // step 3000, loop start 8192 and end 100000, 33 steps land before the end but only
                // 3 start before the loop, so m is 3 and the position becomes 9000. The condition
                // above guarantees at least one step.
                if (from + m * step >= end || from + (m - 1) * step > lastFrom)
                    m = std::min((end - 1 - from) / step, (lastFrom - from) / step + 1);
                position = from + m * step;
                steps -= int(m);
                continue;
            }
        }
        // A wrap at the loop's end, a held end, or a position outside the buffer: one step
        // as the kernels take it. A step that leaves the position where it was (a held end)
        // leaves it there for good.
        AdvanceOscPCM(g, lane, vco, ctx);
        --steps;
        if (position == from)
            break;
    }
}

bool PalvioKernels::MovePcmAhead(const Context& ctx, int groups, Group* const* group, int frames) noexcept {
    bool any = false;
    for (int k = 0; k < 4; ++k) {
        if (ctx.waveform[k] != kWavePCM || ctx.pcm[k] == nullptr || ctx.pcmFrames[k] < 2)
            continue;
        for (int gi = 0; gi < groups; ++gi) {
            Group& g = *group[gi];
            // A group without an active lane also answers false here, so it is never marked.
            if (!UnheardThroughRun(g, k))
                continue;
            // Clearing the lowest set bit each time visits the active lanes only: mask 1010 gives
            // lanes 1 and 3.
            for (uint32_t m = g.activeMask & 15u; m != 0; m &= m - 1)
                AdvanceOscPCMBy(g, __builtin_ctz(m), k, ctx, frames);
            // Bits are added because several VCOs of a group can be marked. PlainLane does not
            // look at this mask and would move the positions a second time, so it must not render
            // a run prepared here.
            g.pcmAhead |= 1u << k;
            any = true;
        }
    }
    return any;
}

// Cosine of a full cycle over the signed phase range: about +1 at phase 0, 0 at a quarter cycle
// (2^30) either way and about -1 at the ends. It is computed in integers with 30 fraction bits.
float PalvioKernels::VpmCosine(int32_t p) noexcept {
    // Makes h minus half the phase's magnitude. Halving first, and negating only positive values,
    // keeps the lowest phase from overflowing.
    int32_t h = p >> 1;
    if (p > 1)
        h = -h;
    // Folds the phase into a straight line u from about +1 at phase 0 to -1 at either end, which
    // the odd polynomial below bends into the cosine.
    const int32_t u = int32_t(uint32_t(0x3FFFFFFE) + 2u * uint32_t(h));
    const int64_t s = (int64_t(u) * int64_t(u)) >> 30;
    // In units of 2^30 the steps evaluate u * (1.5703 - 0.6421 * u^2 + 0.0719 * u^4). At u = 1
    // this slightly exceeds 1, which still fits because 32 bits hold values up to 2 at this scale.
    const int64_t t = ((s * 77160794) >> 30) - 689464948;
    const int32_t y = int32_t(((s * t) >> 30) + 612376791);
    const int32_t w = int32_t(uint32_t(u) + uint32_t(int64_t((int64_t(y) * int64_t(u)) >> 30)));
    return float(w) * 9.313225746154785e-10f; // 2^-30
}

void PalvioKernels::VcoCpp(const Context& ctx, int groups, Group* const* group) noexcept {
    forEachActiveLane(groups, group, [&](Group& g, int lane) { PlainLane(ctx, g, lane); });
}

// The template flags are Sync, XMod and Single, in that order, for this and the five kernels that
// follow.
void PalvioKernels::VcoXModDouble(const Context& ctx, int groups, Group* const* group) noexcept {
    modulatedKernel<false, true, false>(ctx, groups, group);
}
void PalvioKernels::VcoSyncXModDouble(const Context& ctx, int groups, Group* const* group) noexcept {
    modulatedKernel<true, true, false>(ctx, groups, group);
}
void PalvioKernels::VcoSyncDouble(const Context& ctx, int groups, Group* const* group) noexcept {
    modulatedKernel<true, false, false>(ctx, groups, group);
}
void PalvioKernels::VcoXModSingle(const Context& ctx, int groups, Group* const* group) noexcept {
    modulatedKernel<false, true, true>(ctx, groups, group);
}
void PalvioKernels::VcoSyncXModSingle(const Context& ctx, int groups, Group* const* group) noexcept {
    modulatedKernel<true, true, true>(ctx, groups, group);
}
void PalvioKernels::VcoSyncSingle(const Context& ctx, int groups, Group* const* group) noexcept {
    modulatedKernel<true, false, true>(ctx, groups, group);
}

// Each pair is a carrier (VCO 1 or 3) and a modulator (VCO 2 or 4) whose level acts as modulation
// depth and is not mixed. Waveform PCM means VpmCosine here, so no PCM data is read and no PCM
// position moves.
void PalvioKernels::VcoVPMDouble(const Context& ctx, int groups, Group* const* group) noexcept {
    forEachActiveLane(groups, group, [&](Group& g, int lane) {
        float carrierOut[2];
        for (int pair = 0; pair < 2; ++pair) {
            const int c = 2 * pair;
            const int m = c + 1;
            const int32_t carrierStep = g.vcoIncrement[c][lane];
            const int n = ctx.semitone[m];
            // The modulator runs at a whole multiple of the carrier's step: n = 3 gives three
            // times the step, wrapping in 32 bits, and n below 1 gives half of it. Its own
            // vcoIncrement is not used.
            const int32_t modStep =
                n < 1 ? (carrierStep >> 1) : int32_t(uint32_t(carrierStep) * uint32_t(n));
            // Moves even at depth 0, so that the modulator is at the right phase when its depth
            // comes up again.
            g.vcoPhase[m][lane] = wrapSub(g.vcoPhase[m][lane], modStep);
            // A modulator at depth 0 moves nothing; a carrier at level 0 adds nothing.
            const float depth = g.vcoLevel[m].value[lane];
            int32_t offset = 0;
            if (depth != 0.0f) {
                const float mo = ctx.waveform[m] == kWavePCM
                                     ? VpmCosine(g.vcoPhase[m][lane])
                                     : AnalogWave(ctx.waveform[m], g.vcoPhase[m][lane], g.vcoEdge[m][lane],
                                                  g.vcoTriShape[m][lane], g.vcoPulseWidth[m][lane]);
                // Output 1 at depth 0.5 gives 2^29, an eighth of a cycle. The offset becomes part
                // of the carrier's stored phase below, so it accumulates from sample to sample.
                offset = sat32(double(mo) * 1073741824.0 * double(depth));
            }
            g.vcoPhase[c][lane] = wrapSub(g.vcoPhase[c][lane], int32_t(uint32_t(carrierStep) + uint32_t(offset)));
            carrierOut[pair] = g.vcoLevel[c].value[lane] == 0.0f ? 0.0f
                               : ctx.waveform[c] == kWavePCM
                                   ? VpmCosine(g.vcoPhase[c][lane])
                                   : AnalogWave(ctx.waveform[c], g.vcoPhase[c][lane], g.vcoEdge[c][lane],
                                                g.vcoTriShape[c][lane], g.vcoPulseWidth[c][lane]);
        }
        g.oscMix[lane] = 0.75f * g.vcoLevel[0].value[lane] * carrierOut[0] +
                         0.75f * g.vcoLevel[2].value[lane] * carrierOut[1];
    });
}

// Overwrites both outputs, with 0 when no group sounds. Sums are kept per lane across the groups
// and joined in pairs at the end, an order that affects float rounding.
void PalvioKernels::TGCpp(const Context& ctx, int groups, Group* const* group, float* left, float* right) noexcept {
    float sumL[kLanes] = {};
    float sumR[kLanes] = {};
    const int type = ctx.filterType;
    for (int gi = 0; gi < groups; ++gi) {
        Group& g = *group[gi];
        if (!Sounding(g))
            continue;
        PalvioTG::Ramp* ramps[] = {&g.filterDrive,    &g.resonance,      &g.vcoLevel[0], &g.vcoLevel[1],
                                   &g.vcoLevel[2],    &g.vcoLevel[3],    &g.gainLeft,    &g.gainRight,
                                   &g.cutoff,         &g.noiseLevel};
        // Ramps move in all four lanes, active or not. A value of 0.9 with step 0.25 and target 1
        // stops at 1. With step 0, a value below its target jumps to it and one above stays.
        for (PalvioTG::Ramp* ramp : ramps)
            for (int lane = 0; lane < kLanes; ++lane)
                ramp->value[lane] = RampStep(ramp->value[lane], ramp->target[lane], ramp->step[lane]);

        // No mask is tested per lane: each lane of a sounding group is filtered and summed, so an
        // idle lane adds nothing only while its gains or its filter output are 0.
        for (int lane = 0; lane < kLanes; ++lane) {
            g.noiseSample[lane] = synth::SynthVoiceNoise::Step(g.noiseState[lane]);
            const float out = FilterLane(type, g, lane);
            sumL[lane] += out * g.gainLeft.value[lane];
            sumR[lane] += out * g.gainRight.value[lane];
        }
    }
    *left = (sumL[0] + sumL[1]) + (sumL[2] + sumL[3]);
    *right = (sumR[0] + sumR[1]) + (sumR[2] + sumR[3]);
}

// The order of the table is the meaning of the index, so it must match the vector table below.
// Indexes 7 and 8 both select the VPM kernel.
PalvioKernels::VcoKernel PalvioKernels::OscillatorKernel(int index) noexcept {
    static constexpr VcoKernel kTable[9] = {&VcoCpp,        &VcoXModDouble,     &VcoSyncXModDouble,
                                            &VcoSyncDouble, &VcoXModSingle,     &VcoSyncXModSingle,
                                            &VcoSyncSingle, &VcoVPMDouble,      &VcoVPMDouble};
    return index >= 0 && index < 9 ? kTable[index] : &VcoCpp;
}

// Types outside 2 to 4 get the portable table. Type 4 uses the same four-lane oscillator kernels
// as types 2 and 3.
PalvioKernels::VcoKernel PalvioKernels::OscillatorKernel(int index, int vectorType) noexcept {
    if (!UsesVectorKernels(vectorType))
        return OscillatorKernel(index);
    static constexpr VcoKernel kTable[9] = {
        &VcoVector,           &VcoXModDoubleVector,     &VcoSyncXModDoubleVector,
        &VcoSyncDoubleVector, &VcoXModSingleVector,     &VcoSyncXModSingleVector,
        &VcoSyncSingleVector, &VcoVPMDoubleVector,      &VcoVPMDoubleVector};
    return index >= 0 && index < 9 ? kTable[index] : &VcoVector;
}

PalvioKernels::VcoKernel PalvioKernels::PlainOscillatorKernel(int vectorType) noexcept {
    return UsesVectorKernels(vectorType) ? &VcoVector : &VcoCpp;
}

PalvioKernels::VoiceKernel PalvioKernels::VoiceKernelFor(int vectorType) noexcept {
    // Tested first because UsesVectorKernels is also true for 4 and would select the four-lane
    // TGVector.
    if (vectorType == 4)
        return &TGAvx2;
    return UsesVectorKernels(vectorType) ? &TGVector : &TGCpp;
}

} // namespace velmar::sorvik::plugin::palvio

#pragma once

// Four keyboard voices rendered together, one lane each. Per output sample the tone
// generator calls two group operations: the first reads each active lane's sample from the
// PCM storage and scales it by the lane's amplitude; the second steps the group's ramps,
// runs each lane through a clipped state-variable low-pass, keeps a peak meter per lane and
// sums the lanes into a left and a right output. Every field is four consecutive floats so
// a group is one vector operation (Lane4.h); the scalar forms are the reference.

#include <cstdint>

#include "pcm/PCMStorage.h"

namespace velmar::pellux::plugin {

// value steps by increment towards target and stops there.
struct KrevisRamp {
    float value[4] = {};
    float target[4] = {};
    float increment[4] = {};
};

struct KrevisVoiceGroup {
    static constexpr float kPeakDecay = 0.9998434f;

    uint32_t activeMask = 0; // bit n: lane n sounds
    uint32_t endedMask = 0;  // bit n: lane n's read reached the end of its sample
    KrevisRamp cutoff;       // coefficient of the state-variable filter
    KrevisRamp drive;
    KrevisRamp damping;
    KrevisRamp amplitude;
    KrevisRamp leftGain;
    KrevisRamp rightGain;
    float input[4] = {}; // sample x amplitude, from the first operation
    float band[4] = {};
    float low[4] = {};
    float peak[4] = {};
    PCM::VoiceLane lane[4];
};

// One ramp step of a single lane.
inline float KrevisRampStep(float value, float target, float increment) noexcept {
    const float next = value + increment;
    if (increment > 0.0f ? next > target : (increment < 0.0f && next < target))
        return target;
    return next;
}

// First operation over groups[0 .. count - 1]: input = sample x amplitude (before this
// sample's ramp step). Lanes whose bit is clear read nothing and give 0.
void KrevisReadGroups(KrevisVoiceGroup* groups, int count, PCM::PCMStorage& storage) noexcept;

// Second operation: ramps, filter, peaks and the summed outputs (0 and 0 with no groups).
void KrevisMixGroups(KrevisVoiceGroup* groups, int count, float& left, float& right) noexcept;
// The portable scalar form of KrevisMixGroups, lane by lane.
void KrevisMixGroupsScalar(KrevisVoiceGroup* groups, int count, float& left, float& right) noexcept;

// The longest run KrevisRenderGroups takes at once.
inline constexpr int kKrevisRenderFrames = 64;
// Both operations for `frames` samples in a row (at most kKrevisRenderFrames), the same as
// `frames` pairs of KrevisReadGroups and KrevisMixGroups, sample k's outputs in left[k] and
// right[k]. Each group runs the whole run with its state in registers, each lane's reads in
// one loop.
void KrevisRenderGroups(KrevisVoiceGroup* groups, int count, PCM::PCMStorage& storage, float* left, float* right,
                        int frames) noexcept;
// The same, bit for bit, with pairs of groups in eight lanes (AVX2; elsewhere the four-lane
// form). Only where KrevisEightLaneKernels() says the processor has them.
void KrevisRenderGroupsEightLane(KrevisVoiceGroup* groups, int count, PCM::PCMStorage& storage, float* left,
                                 float* right, int frames) noexcept;
bool KrevisEightLaneKernels() noexcept;

} // namespace velmar::pellux::plugin

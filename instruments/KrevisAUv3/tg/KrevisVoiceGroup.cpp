/*
 * Turns groups of four voice lanes into one stereo signal: PCM values are scaled by an amplitude
 * ramp, run through a two-pole filter a lane, then weighted by left and right gains and summed.
 * This is done one frame at a time, by KrevisReadGroups followed by KrevisMixGroups or its scalar
 * twin, or over a whole run of frames by the KrevisRenderGroups functions in four or eight lanes.
 * State that outlives a call sits in the KrevisVoiceGroup objects: the kernels load it, step it
 * and store it back. They read activeMask without changing it and report lanes whose sample has
 * run out by setting bits in endedMask. Sums are built in the order of the groups on each path,
 * because float addition rounds differently in another order.
 */
#include "KrevisVoiceGroup.h"

#include <array>
#include <cmath>
#include <cstring>

#include "plugin/ProcessorFeatures.h"
#include "synth/Lane4.h"
#include "synth/Lane8.h"

namespace velmar::pellux::plugin {

namespace l4 = velmar::sorvik::plugin::synth::lane4;

// Fills each sounding group's input for one frame, so it has to run before the mix of that frame.
// The amplitude used is the one left by the previous mix, which steps that ramp only afterwards.
void KrevisReadGroups(KrevisVoiceGroup* groups, int count, PCM::PCMStorage& storage) noexcept {
    for (int g = 0; g < count; ++g) {
        KrevisVoiceGroup& group = groups[g];
        if (group.activeMask == 0)
            continue;
        auto read = [&](int l) noexcept {
            // A silent lane gives 0 without a call to the storage, so its read position stays
            // where it is.
            if (!(group.activeMask & (1u << l)))
                return 0;
            bool ended = false;
            const int32_t value = storage.readLaneValue(group.lane[l], ended);
            // The bit is only ever added here. The lane stays in activeMask and goes on through
            // the filter until the owner of the group acts on endedMask.
            if (ended)
                group.endedMask |= 1u << l;
            return value;
        };
        // The four values go into one register, are scaled as readLaneSample scales them and
        // are stored at once: four scalar stores, read back as a vector by the mix, would
        // stall it.
        const int32_t v0 = read(0), v1 = read(1), v2 = read(2), v3 = read(3);
        // Full scale 32767 becomes 1.0. With an amplitude of 0.5, a raw value of 16384 gives an
        // input of about 0.25.
        const l4::F4 samples = l4::ToFloat(l4::I4{v0, v1, v2, v3}) / 32767.0f;
        l4::Store(group.input, samples * l4::Load(group.amplitude.value));
    }
}

namespace {

// Moves four lanes of a ramp one frame on and returns the new values. With value 0.9, increment
// 0.25 and target 1.0 the next value would be 1.15, so the lane lands on 1.0 and is put back there
// on each later frame, although its increment is still set.
l4::F4 step(KrevisRamp& ramp) noexcept {
    const l4::F4 value = l4::Load(ramp.value);
    const l4::F4 target = l4::Load(ramp.target);
    const l4::F4 increment = l4::Load(ramp.increment);
    const l4::F4 next = value + increment;
    const l4::F4 zero = l4::Splat(0.0f);
    // The direction comes from the sign of the increment. With an increment of zero neither side
    // is true, so the lane keeps its value even where that differs from the target.
    const l4::M4 passed = ((increment > zero) & (next > target)) | ((increment < zero) & (next < target));
    const l4::F4 result = l4::Select(passed, target, next);
    l4::Store(ramp.value, result);
    return result;
}

void stepScalar(KrevisRamp& ramp) noexcept {
    for (int l = 0; l < 4; ++l)
        ramp.value[l] = KrevisRampStep(ramp.value[l], ramp.target[l], ramp.increment[l]);
}

float clip(float x) noexcept {
    return x < -1.0f ? -1.0f : (x > 1.0f ? 1.0f : x);
}

} // namespace

// Advances one frame and overwrites left and right, which come out as 0 when no group sounds. It
// takes group.input as KrevisReadGroups left it.
void KrevisMixGroups(KrevisVoiceGroup* groups, int count, float& left, float& right) noexcept {
    l4::F4 leftSum = l4::Splat(0.0f);
    l4::F4 rightSum = l4::Splat(0.0f);
    for (int g = 0; g < count; ++g) {
        KrevisVoiceGroup& group = groups[g];
        // A group without a sounding lane is frozen as a whole: its ramps, filter memory and peak
        // keep their values until a lane is active again.
        if (group.activeMask == 0)
            continue;
        const l4::F4 c = step(group.cutoff);
        const l4::F4 drive = step(group.drive);
        const l4::F4 damping = step(group.damping);
        // The result is not used here. The stepped amplitude scales the next frame's read, so this
        // ramp runs one frame behind the other five.
        step(group.amplitude);
        const l4::F4 lg = step(group.leftGain);
        const l4::F4 rg = step(group.rightGain);
        const l4::F4 two = l4::Splat(2.0f);
        l4::F4 band = l4::Load(group.band);
        l4::F4 low = l4::Load(group.low);
        // A state-variable filter step, whose order matters: high uses the old low and band, band
        // uses the new high, low uses the new band. From rest with input 0.5, drive 1, damping 0.5
        // and c 0.1, high is 0.5, band 0.1 and low 0.02. The clamps keep the stored state within
        // -1 to 1 however large drive makes the input.
        const l4::F4 high = l4::Clamp(l4::Load(group.input) * drive - (low + two * damping * band), -1.0f, 1.0f);
        band = l4::Clamp(band + two * c * high, -1.0f, 1.0f);
        low = l4::Clamp(low + two * c * band, -1.0f, 1.0f);
        l4::Store(group.band, band);
        l4::Store(group.low, low);
        // Silent lanes of a sounding group are filtered along with the others, and only their
        // output is forced to zero. Their band and low therefore still change.
        const l4::F4 out = l4::Select(l4::LaneMask(group.activeMask), low, l4::Splat(0.0f));
        // The peak follower jumps to a louder output at once and otherwise shrinks by kPeakDecay a
        // frame, so it depends on being stepped once a frame.
        l4::Store(group.peak, l4::Max(l4::Load(group.peak) * l4::Splat(KrevisVoiceGroup::kPeakDecay), l4::Abs(out)));
        leftSum += lg * out;
        rightSum += rg * out;
    }
    left = l4::Sum(leftSum);
    right = l4::Sum(rightSum);
}

namespace {

// One ramp held in registers for a run. The bounds are worked out once, which is valid because
// neither target nor increment changes while the run lasts.
struct RampLanes {
    l4::F4 value, target, increment;
    // The bounds of the run's steps: the target above a rising lane, below a falling one,
    // none for a lane that holds.
    l4::F4 upper, lower;
    // Every lane's increment is zero and its value neither NaN nor -0, so a step gives the
    // value bit for bit: the run need not step it.
    bool holds;
    explicit RampLanes(const KrevisRamp& r) noexcept
        : value(l4::Load(r.value)), target(l4::Load(r.target)), increment(l4::Load(r.increment)) {
        const l4::F4 zero = l4::Splat(0.0f), infinity = l4::Splat(__builtin_inff());
        upper = l4::Select(increment > zero, target, infinity);
        lower = l4::Select(increment < zero, target, -infinity);
        // The comparison is on the bits, since -0 and +0 are equal as floats. Adding a zero
        // increment to -0 gives +0, so such a lane has to be stepped to match step().
        const l4::M4 negativeZero = reinterpret_cast<l4::I4>(value) == l4::Splat(int32_t(0x80000000u));
        // One flag covers the four lanes: a single moving lane makes them all step. The resting
        // ones are not altered by that, as they add zero between infinite bounds.
        holds = l4::All((increment == zero) & (value == value) & ~negativeZero);
    }
    // As step(): the next value stops at the target it would pass. Min(upper, next) is
    // `upper < next ? upper : next` and Max(lower, ...) likewise, so a NaN or a value that
    // meets the target exactly comes out as step() gives it.
    l4::F4 advance() noexcept {
        if (!holds)
            value = l4::Max(lower, l4::Min(upper, value + increment));
        return value;
    }
};

// The groups' state for a run, in registers.
struct GroupLanes {
    RampLanes cutoff, drive, damping, amplitude, leftGain, rightGain;
    l4::F4 band, low, peak, input;
    l4::M4 active;
    explicit GroupLanes(const KrevisVoiceGroup& g) noexcept
        : cutoff(g.cutoff), drive(g.drive), damping(g.damping), amplitude(g.amplitude), leftGain(g.leftGain),
          rightGain(g.rightGain), band(l4::Load(g.band)), low(l4::Load(g.low)), peak(l4::Load(g.peak)),
          input(l4::Load(g.input)), active(l4::LaneMask(g.activeMask)) {}
    // Writes back what a run changes. Targets and increments are left out because the run only
    // reads them, and input is included so the group ends as the frame-by-frame path leaves it.
    void store(KrevisVoiceGroup& g) const noexcept {
        l4::Store(g.cutoff.value, cutoff.value);
        l4::Store(g.drive.value, drive.value);
        l4::Store(g.damping.value, damping.value);
        l4::Store(g.amplitude.value, amplitude.value);
        l4::Store(g.leftGain.value, leftGain.value);
        l4::Store(g.rightGain.value, rightGain.value);
        l4::Store(g.band, band);
        l4::Store(g.low, low);
        l4::Store(g.peak, peak);
        l4::Store(g.input, input);
    }
};

// N groups side by side over the run (each filter is a chain of dependent steps, so two of
// them overlap), their outputs added to the sums in the groups' order.
template <int N>
void runGroups(KrevisVoiceGroup* const* groups, const int32_t (*values)[kKrevisRenderFrames * 4], l4::F4* leftSums,
               l4::F4* rightSums, int frames) noexcept {
    const l4::F4 zero = l4::Splat(0.0f), two = l4::Splat(2.0f), peakDecay = l4::Splat(KrevisVoiceGroup::kPeakDecay);
    // GroupLanes has no default constructor, so the array must be built from its initialisers.
    // With N = 1 groups[1] is not touched, which matters because the caller may leave it null or
    // from an earlier pair.
    auto load = [groups]() noexcept {
        if constexpr (N == 2)
            return std::array<GroupLanes, 2>{GroupLanes(*groups[0]), GroupLanes(*groups[1])};
        else
            return std::array<GroupLanes, 1>{GroupLanes(*groups[0])};
    };
    std::array<GroupLanes, N> lanes = load();
    for (int k = 0; k < frames; ++k) {
        // Each frame carries on from the sums of the groups already run, so the additions happen
        // in the same order as in KrevisMixGroups.
        l4::F4 left = leftSums[k], right = rightSums[k];
#pragma GCC unroll 2
        for (int n = 0; n < N; ++n) {
            GroupLanes& g = lanes[n];
            // The four lanes of a frame lie next to each other: frame 3, lane 2 is values[n][14].
            // The amplitude is read before it advances below, which keeps the one-frame lag of the
            // single-frame path.
            g.input = l4::ToFloat(l4::Load(values[n] + 4 * k)) / 32767.0f * g.amplitude.value;
            const l4::F4 c = g.cutoff.advance();
            const l4::F4 d = g.drive.advance();
            const l4::F4 damp = g.damping.advance();
            g.amplitude.advance();
            const l4::F4 lg = g.leftGain.advance();
            const l4::F4 rg = g.rightGain.advance();
            const l4::F4 high = l4::Clamp(g.input * d - (g.low + two * damp * g.band), -1.0f, 1.0f);
            g.band = l4::Clamp(g.band + two * c * high, -1.0f, 1.0f);
            g.low = l4::Clamp(g.low + two * c * g.band, -1.0f, 1.0f);
            const l4::F4 out = l4::Select(g.active, g.low, zero);
            g.peak = l4::Max(g.peak * peakDecay, l4::Abs(out));
            left += lg * out;
            right += rg * out;
        }
        leftSums[k] = left;
        rightSums[k] = right;
    }
    for (int n = 0; n < N; ++n)
        lanes[n].store(*groups[n]);
}

} // namespace

namespace {

// Each sounding lane's run of reads, lane by lane into lanes[l] (one loop a lane, contiguous
// values), then frame by frame into out[k * stride + l] (0 for the lanes that are silent).
void readGroup(KrevisVoiceGroup& group, PCM::PCMStorage& storage, int32_t* out, int stride,
               int frames) noexcept {
    alignas(16) int32_t lanes[4][kKrevisRenderFrames];
    for (int l = 0; l < 4; ++l) {
        if (group.activeMask & (1u << l)) {
            bool ended = false;
            storage.readLaneValues(group.lane[l], lanes[l], 1, frames, ended);
            // The flag covers the run as a whole, so endedMask tells that the lane ended but not
            // in which frame.
            if (ended)
                group.endedMask |= 1u << l;
        } else {
            // The array starts uninitialised and silent lanes still pass through the filter, so
            // without these zeros stray values would get into their band and low.
            for (int k = 0; k < frames; ++k)
                lanes[l][k] = 0;
        }
    }
    // Four frames are transposed at a time. ab0 holds a0 b0 a1 b1 and cd0 holds c0 d0 c1 d1;
    // joining their first halves gives frame k as a0 b0 c0 d0, their second halves frame k + 1.
    // With a stride of 8 the four values between rows are left alone, as they belong to the other
    // group of the pair.
    int k = 0;
    for (; k + 4 <= frames; k += 4) {
        const l4::I4 a = l4::Load(lanes[0] + k), b = l4::Load(lanes[1] + k);
        const l4::I4 c = l4::Load(lanes[2] + k), d = l4::Load(lanes[3] + k);
        const l4::I4 ab0 = __builtin_shufflevector(a, b, 0, 4, 1, 5),
                     ab1 = __builtin_shufflevector(a, b, 2, 6, 3, 7);
        const l4::I4 cd0 = __builtin_shufflevector(c, d, 0, 4, 1, 5),
                     cd1 = __builtin_shufflevector(c, d, 2, 6, 3, 7);
        l4::Store(out + k * stride, __builtin_shufflevector(ab0, cd0, 0, 1, 4, 5));
        l4::Store(out + (k + 1) * stride, __builtin_shufflevector(ab0, cd0, 2, 3, 6, 7));
        l4::Store(out + (k + 2) * stride, __builtin_shufflevector(ab1, cd1, 0, 1, 4, 5));
        l4::Store(out + (k + 3) * stride, __builtin_shufflevector(ab1, cd1, 2, 3, 6, 7));
    }
    // The frames beyond the last multiple of four: for 10 frames the loop above covers 0 to 7 and
    // this one 8 and 9.
    for (; k < frames; ++k)
        for (int l = 0; l < 4; ++l)
            out[k * stride + l] = lanes[l][k];
}

// The run's summed lanes into the outputs, four samples at once.
void storeSums(const l4::F4* leftSums, const l4::F4* rightSums, float* left, float* right,
               int frames) noexcept {
    // The outputs are overwritten, not added to, and nothing past the given frames is written.
    int k = 0;
    for (; k + 4 <= frames; k += 4) {
        l4::Store(left + k, l4::Sums(leftSums[k], leftSums[k + 1], leftSums[k + 2], leftSums[k + 3]));
        l4::Store(right + k, l4::Sums(rightSums[k], rightSums[k + 1], rightSums[k + 2], rightSums[k + 3]));
    }
    for (; k < frames; ++k) {
        left[k] = l4::Sum(leftSums[k]);
        right[k] = l4::Sum(rightSums[k]);
    }
}

// Bounds a run to the fixed length of the stack arrays. A negative count renders nothing; of a
// longer one only the first kKrevisRenderFrames frames are rendered, so callers have to split
// longer blocks.
int clampFrames(int frames) noexcept {
    return frames < 0 ? 0 : (frames > kKrevisRenderFrames ? kKrevisRenderFrames : frames);
}

} // namespace

void KrevisRenderGroups(KrevisVoiceGroup* groups, int count, PCM::PCMStorage& storage, float* left, float* right,
                        int frames) noexcept {
    frames = clampFrames(frames);
    l4::F4 leftSums[kKrevisRenderFrames], rightSums[kKrevisRenderFrames];
    // Needed because the kernels add to these sums; it also makes the output silent when no group
    // is active.
    for (int k = 0; k < frames; ++k)
        leftSums[k] = rightSums[k] = l4::Splat(0.0f);
    alignas(16) int32_t values[2][kKrevisRenderFrames * 4];
    KrevisVoiceGroup* pair[2] = {};
    int paired = 0;
    for (int g = 0; g < count; ++g) {
        KrevisVoiceGroup& group = groups[g];
        if (group.activeMask == 0)
            continue;
        // Values are gathered into the row of the pair being filled. With groups 0, 3 and 4
        // active, 0 and 3 fill rows 0 and 1 and run together, then 4 takes row 0 and runs alone
        // after the loop.
        readGroup(group, storage, values[paired], 4, frames);
        pair[paired++] = &group;
        if (paired == 2) {
            runGroups<2>(pair, values, leftSums, rightSums, frames);
            paired = 0;
        }
    }
    // The odd group is the last active one, so running it now keeps the order of the sums.
    if (paired == 1)
        runGroups<1>(pair, values, leftSums, rightSums, frames);
    storeSums(leftSums, rightSums, left, right, frames);
}

#if defined(__x86_64__)

namespace {

namespace l8 = velmar::sorvik::plugin::synth::lane8;

// RampLanes of two groups side by side.
struct RampPair {
    l8::F8 value, increment, upper, lower;
    bool holds;
};

SORVIK_LANE8 RampPair loadRamps(const KrevisRamp& a, const KrevisRamp& b) noexcept {
    RampPair r;
    r.value = l8::Load2<l8::F8>(a.value, b.value);
    r.increment = l8::Load2<l8::F8>(a.increment, b.increment);
    const l8::F8 target = l8::Load2<l8::F8>(a.target, b.target);
    const l8::F8 zero = l8::Splat8(0.0f), infinity = l8::Splat8(__builtin_inff());
    r.upper = r.increment > zero ? target : infinity;
    r.lower = r.increment < zero ? target : -infinity;
    const l8::M8 negativeZero = reinterpret_cast<l8::I8>(r.value) == l8::Splat8(int32_t(0x80000000u));
    const l8::M8 holding = (r.increment == zero) & (r.value == r.value) & ~negativeZero;
    // The mask has one bit for each lane, so 0xFF means that all eight hold.
    r.holds = _mm256_movemask_ps(reinterpret_cast<__m256>(holding)) == 0xFF;
    return r;
}

SORVIK_LANE8 l8::F8 advance(RampPair& r) noexcept {
    if (!r.holds)
        r.value = l8::Max8(r.lower, l8::Min8(r.upper, r.value + r.increment));
    return r.value;
}

// GroupLanes of two groups side by side.
struct GroupPair {
    RampPair cutoff, drive, damping, amplitude, leftGain, rightGain;
    l8::F8 band, low, peak, input;
    l8::M8 active;
};

// Group a takes the lower four lanes and b the upper four. runPairs relies on this when it adds
// the halves to the sums.
SORVIK_LANE8 GroupPair loadPair(const KrevisVoiceGroup& a, const KrevisVoiceGroup& b) noexcept {
    GroupPair p;
    p.cutoff = loadRamps(a.cutoff, b.cutoff);
    p.drive = loadRamps(a.drive, b.drive);
    p.damping = loadRamps(a.damping, b.damping);
    p.amplitude = loadRamps(a.amplitude, b.amplitude);
    p.leftGain = loadRamps(a.leftGain, b.leftGain);
    p.rightGain = loadRamps(a.rightGain, b.rightGain);
    p.band = l8::Load2<l8::F8>(a.band, b.band);
    p.low = l8::Load2<l8::F8>(a.low, b.low);
    p.peak = l8::Load2<l8::F8>(a.peak, b.peak);
    p.input = l8::Load2<l8::F8>(a.input, b.input);
    p.active = l8::LaneMask8(a.activeMask, b.activeMask);
    return p;
}

SORVIK_LANE8 void storePair(const GroupPair& p, KrevisVoiceGroup& a, KrevisVoiceGroup& b) noexcept {
    l8::Store2(a.cutoff.value, b.cutoff.value, p.cutoff.value);
    l8::Store2(a.drive.value, b.drive.value, p.drive.value);
    l8::Store2(a.damping.value, b.damping.value, p.damping.value);
    l8::Store2(a.amplitude.value, b.amplitude.value, p.amplitude.value);
    l8::Store2(a.leftGain.value, b.leftGain.value, p.leftGain.value);
    l8::Store2(a.rightGain.value, b.rightGain.value, p.rightGain.value);
    l8::Store2(a.band, b.band, p.band);
    l8::Store2(a.low, b.low, p.low);
    l8::Store2(a.peak, b.peak, p.peak);
    l8::Store2(a.input, b.input, p.input);
}

// runGroups on N pairs of groups, each pair in eight lanes (its values frame by frame, eight
// to a frame): every lane's arithmetic as there, and each group's outputs added to the sums
// in the groups' order.
template <int N>
__attribute__((target("avx2"))) void runPairs(KrevisVoiceGroup* const* groups,
                                              const int32_t (*values)[kKrevisRenderFrames * 8],
                                              l4::F4* leftSums, l4::F4* rightSums, int frames) noexcept {
    const l8::F8 zero = l8::Splat8(0.0f), two = l8::Splat8(2.0f), scale = l8::Splat8(32767.0f);
    const l8::F8 peakDecay = l8::Splat8(KrevisVoiceGroup::kPeakDecay);
    GroupPair pairs[N];
    for (int n = 0; n < N; ++n)
        pairs[n] = loadPair(*groups[2 * n], *groups[2 * n + 1]);
    for (int k = 0; k < frames; ++k) {
        l4::F4 left = leftSums[k], right = rightSums[k];
#pragma GCC unroll 2
        for (int n = 0; n < N; ++n) {
            GroupPair& g = pairs[n];
            l8::I8 raw;
            // Copies the eight values of frame k, four of each group, without asking for any
            // alignment of the source.
            std::memcpy(&raw, values[n] + 8 * k, sizeof raw);
            g.input = l8::ToFloat8(raw) / scale * g.amplitude.value;
            const l8::F8 c = advance(g.cutoff);
            const l8::F8 d = advance(g.drive);
            const l8::F8 damp = advance(g.damping);
            advance(g.amplitude);
            const l8::F8 lg = advance(g.leftGain);
            const l8::F8 rg = advance(g.rightGain);
            const l8::F8 high = l8::Clamp8(g.input * d - (g.low + two * damp * g.band), -1.0f, 1.0f);
            g.band = l8::Clamp8(g.band + two * c * high, -1.0f, 1.0f);
            g.low = l8::Clamp8(g.low + two * c * g.band, -1.0f, 1.0f);
            const l8::F8 out = g.active ? g.low : zero;
            g.peak = l8::Max8(g.peak * peakDecay, l8::Abs8(out));
            const l8::F8 lo = lg * out, ro = rg * out;
            // The lower half is the earlier group and goes in first. Adding the two halves to each
            // other before the sum would round differently from the four-lane path.
            left += l8::Low(lo);
            left += l8::High(lo);
            right += l8::Low(ro);
            right += l8::High(ro);
        }
        leftSums[k] = left;
        rightSums[k] = right;
    }
    for (int n = 0; n < N; ++n)
        storePair(pairs[n], *groups[2 * n], *groups[2 * n + 1]);
}

// Collects up to four active groups and runs them as two pairs. Frames must already be clamped,
// since the arrays here have a fixed length.
__attribute__((target("avx2"))) void renderGroupsEightLane(KrevisVoiceGroup* groups, int count,
                                                           PCM::PCMStorage& storage, float* left,
                                                           float* right, int frames) noexcept {
    l4::F4 leftSums[kKrevisRenderFrames], rightSums[kKrevisRenderFrames];
    for (int k = 0; k < frames; ++k)
        leftSums[k] = rightSums[k] = l4::Splat(0.0f);
    // Two pairs side by side (the filters are chains of dependent steps, so two overlap).
    alignas(32) int32_t values[2][kKrevisRenderFrames * 8];
    KrevisVoiceGroup* held[4] = {};
    int taken = 0;
    for (int g = 0; g < count; ++g) {
        KrevisVoiceGroup& group = groups[g];
        if (group.activeMask == 0)
            continue;
        // Groups alternate between the lower and upper half of a row. The fourth one (taken = 3)
        // starts at values[1] + 4 with a stride of 8, so its frame 2, lane 1 lands at index 21.
        readGroup(group, storage, values[taken / 2] + 4 * (taken % 2), 8, frames);
        held[taken++] = &group;
        if (taken == 4) {
            runPairs<2>(held, values, leftSums, rightSums, frames);
            taken = 0;
        }
    }
    // With two or three groups left, the first two form a full pair in row 0.
    if (taken >= 2)
        runPairs<1>(held, values, leftSums, rightSums, frames);
    if (taken % 2 == 1) {
        // The group left over, as the four-lane kernel runs it.
        alignas(16) int32_t single[2][kKrevisRenderFrames * 4];
        // An odd count puts the leftover group in the lower half of its row: row 0 for taken = 1,
        // row 1 for taken = 3. Its values are packed from eight to four a frame below, the layout
        // runGroups reads.
        const int32_t* from = values[taken / 2];
        for (int k = 0; k < frames; ++k)
            l4::Store(single[0] + 4 * k, l4::Load(from + 8 * k));
        runGroups<1>(held + (taken - 1), single, leftSums, rightSums, frames);
    }
    // The upper halves cleared before the four-lane code that follows (the compiler leaves
    // them set on the way out of the pair runs, and every SSE instruction after pays for it).
    _mm256_zeroupper();
    storeSums(leftSums, rightSums, left, right, frames);
}

} // namespace

#endif

bool KrevisEightLaneKernels() noexcept {
#if defined(__x86_64__)
    return velmar::ostin::core::math::is_avx2_available();
#else
    return false;
#endif
}

// On x86-64 this runs AVX2 instructions without checking for them, so it may be called only where
// KrevisEightLaneKernels() returned true. Elsewhere it falls back to the four-lane path, which
// clamps frames itself.
void KrevisRenderGroupsEightLane(KrevisVoiceGroup* groups, int count, PCM::PCMStorage& storage, float* left,
                                 float* right, int frames) noexcept {
#if defined(__x86_64__)
    renderGroupsEightLane(groups, count, storage, left, right, clampFrames(frames));
#else
    KrevisRenderGroups(groups, count, storage, left, right, frames);
#endif
}

// The step of KrevisMixGroups written out lane by lane, with the same state and the same order of
// ramps and filter. It too expects KrevisReadGroups to have filled the inputs.
void KrevisMixGroupsScalar(KrevisVoiceGroup* groups, int count, float& left, float& right) noexcept {
    // Each lane is summed over the groups on its own and the four are joined only at the end, as
    // the vector code does, so the rounding follows the same order.
    float leftSum[4] = {};
    float rightSum[4] = {};
    for (int g = 0; g < count; ++g) {
        KrevisVoiceGroup& group = groups[g];
        if (group.activeMask == 0)
            continue;
        stepScalar(group.cutoff);
        stepScalar(group.drive);
        stepScalar(group.damping);
        stepScalar(group.amplitude);
        stepScalar(group.leftGain);
        stepScalar(group.rightGain);
        for (int l = 0; l < 4; ++l) {
            const float c = group.cutoff.value[l];
            const float high =
                clip(group.input[l] * group.drive.value[l] - (group.low[l] + 2.0f * group.damping.value[l] * group.band[l]));
            group.band[l] = clip(group.band[l] + 2.0f * c * high);
            group.low[l] = clip(group.low[l] + 2.0f * c * group.band[l]);
            const float out = (group.activeMask & (1u << l)) ? group.low[l] : 0.0f;
            const float decayed = group.peak[l] * KrevisVoiceGroup::kPeakDecay;
            const float magnitude = std::fabs(out);
            group.peak[l] = decayed > magnitude ? decayed : magnitude;
            leftSum[l] += group.leftGain.value[l] * out;
            rightSum[l] += group.rightGain.value[l] * out;
        }
    }
    left = (leftSum[0] + leftSum[1]) + (leftSum[2] + leftSum[3]);
    right = (rightSum[0] + rightSum[1]) + (rightSum[2] + rightSum[3]);
}

} // namespace velmar::pellux::plugin

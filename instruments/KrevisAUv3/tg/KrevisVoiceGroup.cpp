#include "KrevisVoiceGroup.h"

#include <array>
#include <cmath>

#include "synth/Lane4.h"

namespace velmar::pellux::plugin {

namespace l4 = velmar::sorvik::plugin::synth::lane4;

void KrevisReadGroups(KrevisVoiceGroup* groups, int count, PCM::PCMStorage& storage) noexcept {
    for (int g = 0; g < count; ++g) {
        KrevisVoiceGroup& group = groups[g];
        if (group.activeMask == 0)
            continue;
        auto read = [&](int l) noexcept {
            if (!(group.activeMask & (1u << l)))
                return 0;
            bool ended = false;
            const int32_t value = storage.readLaneValue(group.lane[l], ended);
            if (ended)
                group.endedMask |= 1u << l;
            return value;
        };
        // The four values go into one register, are scaled as readLaneSample scales them and
        // are stored at once: four scalar stores, read back as a vector by the mix, would
        // stall it.
        const int32_t v0 = read(0), v1 = read(1), v2 = read(2), v3 = read(3);
        const l4::F4 samples = l4::ToFloat(l4::I4{v0, v1, v2, v3}) / 32767.0f;
        l4::Store(group.input, samples * l4::Load(group.amplitude.value));
    }
}

namespace {

l4::F4 step(KrevisRamp& ramp) noexcept {
    const l4::F4 value = l4::Load(ramp.value);
    const l4::F4 target = l4::Load(ramp.target);
    const l4::F4 increment = l4::Load(ramp.increment);
    const l4::F4 next = value + increment;
    const l4::F4 zero = l4::Splat(0.0f);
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

void KrevisMixGroups(KrevisVoiceGroup* groups, int count, float& left, float& right) noexcept {
    l4::F4 leftSum = l4::Splat(0.0f);
    l4::F4 rightSum = l4::Splat(0.0f);
    for (int g = 0; g < count; ++g) {
        KrevisVoiceGroup& group = groups[g];
        if (group.activeMask == 0)
            continue;
        const l4::F4 c = step(group.cutoff);
        const l4::F4 drive = step(group.drive);
        const l4::F4 damping = step(group.damping);
        step(group.amplitude);
        const l4::F4 lg = step(group.leftGain);
        const l4::F4 rg = step(group.rightGain);
        const l4::F4 two = l4::Splat(2.0f);
        l4::F4 band = l4::Load(group.band);
        l4::F4 low = l4::Load(group.low);
        const l4::F4 high = l4::Clamp(l4::Load(group.input) * drive - (low + two * damping * band), -1.0f, 1.0f);
        band = l4::Clamp(band + two * c * high, -1.0f, 1.0f);
        low = l4::Clamp(low + two * c * band, -1.0f, 1.0f);
        l4::Store(group.band, band);
        l4::Store(group.low, low);
        const l4::F4 out = l4::Select(l4::LaneMask(group.activeMask), low, l4::Splat(0.0f));
        l4::Store(group.peak, l4::Max(l4::Load(group.peak) * l4::Splat(KrevisVoiceGroup::kPeakDecay), l4::Abs(out)));
        leftSum += lg * out;
        rightSum += rg * out;
    }
    left = l4::Sum(leftSum);
    right = l4::Sum(rightSum);
}

namespace {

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
        const l4::M4 negativeZero = reinterpret_cast<l4::I4>(value) == l4::Splat(int32_t(0x80000000u));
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
    auto load = [groups]() noexcept {
        if constexpr (N == 2)
            return std::array<GroupLanes, 2>{GroupLanes(*groups[0]), GroupLanes(*groups[1])};
        else
            return std::array<GroupLanes, 1>{GroupLanes(*groups[0])};
    };
    std::array<GroupLanes, N> lanes = load();
    for (int k = 0; k < frames; ++k) {
        l4::F4 left = leftSums[k], right = rightSums[k];
#pragma GCC unroll 2
        for (int n = 0; n < N; ++n) {
            GroupLanes& g = lanes[n];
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

void KrevisRenderGroups(KrevisVoiceGroup* groups, int count, PCM::PCMStorage& storage, float* left, float* right,
                        int frames) noexcept {
    frames = frames < 0 ? 0 : (frames > kKrevisRenderFrames ? kKrevisRenderFrames : frames);
    l4::F4 leftSums[kKrevisRenderFrames], rightSums[kKrevisRenderFrames];
    for (int k = 0; k < frames; ++k)
        leftSums[k] = rightSums[k] = l4::Splat(0.0f);
    alignas(16) int32_t values[2][kKrevisRenderFrames * 4];
    KrevisVoiceGroup* pair[2] = {};
    int paired = 0;
    for (int g = 0; g < count; ++g) {
        KrevisVoiceGroup& group = groups[g];
        if (group.activeMask == 0)
            continue;
        int32_t* into = values[paired];
        for (int l = 0; l < 4; ++l) {
            if (group.activeMask & (1u << l)) {
                bool ended = false;
                storage.readLaneValues(group.lane[l], into + l, 4, frames, ended);
                if (ended)
                    group.endedMask |= 1u << l;
            } else {
                for (int k = 0; k < frames; ++k)
                    into[k * 4 + l] = 0;
            }
        }
        pair[paired++] = &group;
        if (paired == 2) {
            runGroups<2>(pair, values, leftSums, rightSums, frames);
            paired = 0;
        }
    }
    if (paired == 1)
        runGroups<1>(pair, values, leftSums, rightSums, frames);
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

void KrevisMixGroupsScalar(KrevisVoiceGroup* groups, int count, float& left, float& right) noexcept {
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

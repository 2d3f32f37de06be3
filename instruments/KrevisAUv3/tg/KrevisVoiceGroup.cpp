#include "KrevisVoiceGroup.h"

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

void KrevisRenderGroups(KrevisVoiceGroup* groups, int count, PCM::PCMStorage& storage, float* left, float* right,
                        int frames) noexcept {
    frames = frames < 0 ? 0 : (frames > kKrevisRenderFrames ? kKrevisRenderFrames : frames);
    l4::F4 leftSums[kKrevisRenderFrames], rightSums[kKrevisRenderFrames];
    for (int k = 0; k < frames; ++k)
        leftSums[k] = rightSums[k] = l4::Splat(0.0f);
    alignas(16) int32_t values[kKrevisRenderFrames * 4];
    const l4::F4 zero = l4::Splat(0.0f), two = l4::Splat(2.0f), peakDecay = l4::Splat(KrevisVoiceGroup::kPeakDecay);
    for (int g = 0; g < count; ++g) {
        KrevisVoiceGroup& group = groups[g];
        if (group.activeMask == 0)
            continue;
        for (int l = 0; l < 4; ++l) {
            if (group.activeMask & (1u << l)) {
                bool ended = false;
                storage.readLaneValues(group.lane[l], values + l, 4, frames, ended);
                if (ended)
                    group.endedMask |= 1u << l;
            } else {
                for (int k = 0; k < frames; ++k)
                    values[k * 4 + l] = 0;
            }
        }
        struct Ramp {
            l4::F4 value, target, increment;
            explicit Ramp(const KrevisRamp& r) noexcept
                : value(l4::Load(r.value)), target(l4::Load(r.target)), increment(l4::Load(r.increment)) {}
        };
        // As step(): the ramp's next value, kept in registers for the run.
        auto advance = [zero](Ramp& r) noexcept {
            const l4::F4 next = r.value + r.increment;
            const l4::M4 passed = ((r.increment > zero) & (next > r.target)) | ((r.increment < zero) & (next < r.target));
            r.value = l4::Select(passed, r.target, next);
            return r.value;
        };
        Ramp cutoff(group.cutoff), drive(group.drive), damping(group.damping), amplitude(group.amplitude),
            leftGain(group.leftGain), rightGain(group.rightGain);
        l4::F4 band = l4::Load(group.band), low = l4::Load(group.low), peak = l4::Load(group.peak);
        l4::F4 input = l4::Load(group.input);
        const l4::M4 active = l4::LaneMask(group.activeMask);
        for (int k = 0; k < frames; ++k) {
            input = l4::ToFloat(l4::Load(values + 4 * k)) / 32767.0f * amplitude.value;
            const l4::F4 c = advance(cutoff);
            const l4::F4 d = advance(drive);
            const l4::F4 damp = advance(damping);
            advance(amplitude);
            const l4::F4 lg = advance(leftGain);
            const l4::F4 rg = advance(rightGain);
            const l4::F4 high = l4::Clamp(input * d - (low + two * damp * band), -1.0f, 1.0f);
            band = l4::Clamp(band + two * c * high, -1.0f, 1.0f);
            low = l4::Clamp(low + two * c * band, -1.0f, 1.0f);
            const l4::F4 out = l4::Select(active, low, zero);
            peak = l4::Max(peak * peakDecay, l4::Abs(out));
            leftSums[k] += lg * out;
            rightSums[k] += rg * out;
        }
        l4::Store(group.cutoff.value, cutoff.value);
        l4::Store(group.drive.value, drive.value);
        l4::Store(group.damping.value, damping.value);
        l4::Store(group.amplitude.value, amplitude.value);
        l4::Store(group.leftGain.value, leftGain.value);
        l4::Store(group.rightGain.value, rightGain.value);
        l4::Store(group.band, band);
        l4::Store(group.low, low);
        l4::Store(group.peak, peak);
        l4::Store(group.input, input);
    }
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

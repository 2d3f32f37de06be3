/*
 * Reduces rate and resolution frame by frame: each channel runs through the pre filter, the bit
 * mask, the hold and the post filter before it is mixed with the dry input. A phase shared by both
 * channels decides when the hold takes a new value, so left and right always step together.
 * setParameter prepares the coefficients, and processSample smooths the gains to avoid clicks.
 */
#include "Decimator.h"

#include <algorithm>
#include <cmath>

namespace velmar::tarnvex {

const CurvePoints& Decimator::sampleRateTable() noexcept {
    static const CurvePoints table = makeCurvePoints(80.0f, 48000.0f);
    return table;
}

int32_t Decimator::bitMask(int bits) noexcept {
    // Depths are limited to 1..24 so the shift stays within 0..23.
    return int32_t(uint32_t(-1) << (24 - std::clamp(bits, 1, 24)));
}

void Decimator::setParameter(unsigned int index, float value) noexcept {
    if (index >= kParameters)
        return;
    values_[index] = value;
    switch (index) {
    case kDryWet: {
        const DryWetGains gains = dryWetGains(value);
        wet_ = gains.wet;
        dry_ = gains.dry;
        break;
    }
    case kPreFilter:
    case kSampleRate:
        if (index == kSampleRate) {
            targetRate_ = curveValue(sampleRateTable(), value);
            holdIncrement_ = targetRate_ * 0.5f / sampleRate_;
        }
        // Depends on both parameters, so either one recomputes it. 12 kHz at a 48 kHz sample rate
        // gives 0.75.
        preCoefficient_ = values_[kPreFilter] > 0.0f ? (sampleRate_ - targetRate_) / sampleRate_ : 0.0f;
        break;
    case kPostFilter:
        postCoefficient_ = value * 0.01f;
        break;
    case kBitDepth:
        // Clamped before the cast, so the value always fits int8_t.
        bitDepth_ = int8_t(std::clamp(std::nearbyint(value), 1.0f, 24.0f));
        break;
    case kLevel:
        level_ = inputTrimGain(value);
        break;
    default:
        break;
    }
}

void Decimator::prepareToPlay() noexcept {
    phase_ = 0.0f;
    held_ = {};
    pre_ = {};
    post_ = {};
}

void Decimator::processSample(float* frame) noexcept {
    constexpr double c = 1.0 / 256.0;
    smoothWet_ += (double(wet_) - smoothWet_) * c;
    smoothDry_ += (double(dry_) - smoothDry_) * c;
    smoothInput_ += (double(input_) - smoothInput_) * c;
    smoothLevel_ += (double(level_) - smoothLevel_) * c;

    // The phase spans 2, from -1 to 1, and advances by twice the target rate over the sample rate.
    // 12 kHz at 48 kHz steps by 0.5, so a new value is taken every fourth frame.
    float next = phase_ + std::min(4.0f * holdIncrement_, 2.0f);
    if (next < -1.0f)
        next += 2.0f;
    if (next > 1.0f)
        next -= 2.0f;
    // A phase that did not rise has wrapped. Equality counts because the largest step, 2, lands on
    // the same phase again and must take every frame.
    const bool take = next <= phase_;
    phase_ = next;

    // A target rate above the sample rate makes the coefficient negative; zero turns the filter
    // into a pass-through.
    const float preCoefficient = std::max(preCoefficient_, 0.0f);
    const int32_t mask = bitMask(bitDepth_);
    const float wetGain = float(smoothWet_ * smoothLevel_);
    for (int ch = 0; ch < 2; ++ch) {
        float u = frame[ch] * float(smoothInput_);
        for (auto& stage : pre_) {
            stage[size_t(ch)] = u + (stage[size_t(ch)] - u) * preCoefficient;
            u = stage[size_t(ch)];
        }
        // Truncated toward zero, then masked: negative values round downwards.
        const double scaled = std::clamp(double(u) * 8388608.0, -2147483648.0, 2147483647.0);
        // With 2 bits the steps are 0.5 wide: 0.3 becomes 0, while -0.3 becomes -0.5. The clamp
        // above keeps the integer conversion in range.
        const float q = float(int32_t(scaled) & mask) * (1.0f / 8388608.0f);
        if (take)
            held_[size_t(ch)] = q;
        float h = held_[size_t(ch)];
        for (auto& stage : post_) {
            stage[size_t(ch)] = h + (stage[size_t(ch)] - h) * postCoefficient_;
            h = stage[size_t(ch)];
        }
        frame[ch] = frame[ch] * float(smoothDry_) + h * wetGain;
    }
}

namespace {

// The tables are built when the library loads, on the loading thread, so the render thread
// never builds one or waits on its first-use guard.
[[maybe_unused]] const bool kTablesBuilt = [] {
    (void)Decimator::sampleRateTable();
    return true;
}();

} // namespace

} // namespace velmar::tarnvex

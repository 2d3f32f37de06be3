/*
 * Splits the input into three bands at two crossover frequencies, scales each band by its own gain
 * and adds them up again. Every path is a second-order section run twice, with its own pair of
 * states per path. setParameter and processModulation both end in derive_, which turns the clamped
 * sum of value and offset into filters or target gains. processSample then glides towards those
 * gains, while new filter coefficients apply at once.
 */
#include "Isolator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace velmar::tarnvex {

namespace {

float lowCrossoverText(const std::string& text) {
    return curvePosition(Isolator::lowCrossoverCurve(), std::strtof(text.c_str(), nullptr));
}
float highCrossoverText(const std::string& text) {
    return curvePosition(Isolator::highCrossoverCurve(), std::strtof(text.c_str(), nullptr));
}

// The low and high pass of a crossover at f.
std::pair<Isolator::Section, Isolator::Section> crossoverPair(float f, float fs) noexcept {
    // The angle is 2 pi f / fs, capped at a quarter of the sample rate. Since the curves end at 6
    // kHz, the cap only matters below a 24 kHz sample rate.
    const float theta = float(std::numbers::pi / 2.0) * std::min(std::max(4.0f * f / fs, 0.0f), 1.0f);
    const float alpha = std::sin(theta) * 0.7072136f;
    const float k = 1.0f / (1.0f + alpha);
    const float c = std::cos(theta);
    // Both passes share the same feedback terms and differ only in their input terms.
    const float a1 = 2.0f * c * k, a2 = (alpha - 1.0f) * k;
    const float lowEnds = (1.0f - c) / 2.0f * k, highEnds = (1.0f + c) / 2.0f * k;
    return {Isolator::Section{lowEnds, (1.0f - c) * k, lowEnds, a1, a2},
            Isolator::Section{highEnds, -(1.0f + c) * k, highEnds, a1, a2}};
}

} // namespace

// Rows must follow the order of the Parameter enum, since effective_ and processModulation look up
// bounds by index.
const std::array<EffectorParameterDescriptor, Isolator::kParameters>& Isolator::descriptors() {
    static const std::array<EffectorParameterDescriptor, kParameters> table = {{
        {0, trimTextValue, 0, 100, 100, 0.0001f, "[Isolator] Input", "Isolator_InputTrim"},
        {0, lowCrossoverText, 0, 1, 0.4193349f, 0.0001f, "[Isolator] Low X-Over Freq", "Isolator_FreqLowMid"},
        {0, highCrossoverText, 0, 1, 0.3605018f, 0.0001f, "[Isolator] High X-Over Freq",
         "Isolator_FreqMidHigh"},
        {0, bandGainTextValue, 0, 100, 95, 0.1f, "[Isolator] Low Gain", "Isolator_LowGain"},
        {0, bandGainTextValue, 0, 100, 95, 0.1f, "[Isolator] Mid Gain", "Isolator_MidGain"},
        {0, bandGainTextValue, 0, 100, 95, 0.1f, "[Isolator] High Gain", "Isolator_HighGain"},
        {0, nullptr, 0, 200, 100, 1, "[Isolator] Scale", "Isolator_Scale"},
    }};
    return table;
}

const CurvePoints& Isolator::lowCrossoverCurve() noexcept {
    static const CurvePoints curve = makeCurvePoints(100.0f, 500.0f);
    return curve;
}

const CurvePoints& Isolator::highCrossoverCurve() noexcept {
    static const CurvePoints curve = makeCurvePoints(2000.0f, 6000.0f);
    return curve;
}

float Isolator::bandGain(float v, float scale) noexcept {
    float d;
    if (v < 10.0f)
        d = 4.5f * v - 85.0f;
    else if (v < 70.0f)
        d = 0.5666667f * v - 45.666668f;
    else if (v < 95.0f)
        d = 0.24f * v - 22.8f;
    else
        d = 2.4f * v - 228.0f;
    // The scale multiplies decibels, not gain: at 2, a knob at 70 goes from -6 to -12 dB, and at 0
    // every band is flat. Knob 0 is silent at scale 1, but at 0.5 it gives -42.5 dB and stays
    // faintly audible.
    const float ds = d * scale;
    return ds > -85.0f ? std::pow(10.0f, 0.05f * ds) : 0.0f;
}

// Inverts bandGain at scale 1, whatever the current scale is: 0 dB gives 95, -6 dB gives 70 and 12
// dB gives 100.
float Isolator::bandGainTextValue(const std::string& text) {
    const float d = std::strtof(text.c_str(), nullptr);
    if (d < -85.0f)
        return 0.0f;
    if (d < -40.5f)
        return (d + 85.0f) / 4.5f;
    if (d < -6.0f)
        return 1.7647059f * d + 80.588234f;
    if (d < 0.0f)
        return 4.166667f * d + 95.0f;
    return 0.4166667f * d + 95.0f;
}

float Isolator::effective_(unsigned index) const noexcept {
    return effectiveValue(descriptors()[index], values_[index], offsets_[index]);
}

void Isolator::derive_(unsigned index) noexcept {
    const float e = effective_(index);
    switch (index) {
    case kInput:
        inputGain_ = inputTrimGain(e);
        break;
    case kLowCrossover:
    case kHighCrossover: {
        // Low and high pass are replaced together, so the two sides of a crossover always share
        // one frequency.
        const bool low = index == kLowCrossover;
        const float f = curveValue(low ? lowCrossoverCurve() : highCrossoverCurve(), e);
        crossoverHz_[low ? 0 : 1] = f;
        const auto [lp, hp] = crossoverPair(f, sampleRate_);
        (low ? lowLowPass_ : highLowPass_) = lp;
        (low ? lowHighPass_ : highHighPass_) = hp;
        break;
    }
    case kLowGain:
    case kMidGain:
    case kHighGain:
        // The three band parameters must stay consecutive in the enum, both for this index and for
        // the loop under kScale.
        gains_[index - kLowGain] = bandGain(e, scale_);
        break;
    case kScale:
        // The band gains have the scale built in, so all three are derived again; parameters can
        // therefore be set in any order.
        scale_ = 0.01f * e;
        for (unsigned band = kLowGain; band <= kHighGain; ++band)
            derive_(band);
        break;
    default:
        break;
    }
}

void Isolator::setParameter(unsigned int index, float value) noexcept {
    if (index >= kParameters)
        return;
    values_[index] = value;
    derive_(index);
}

void Isolator::processModulation(unsigned int index, float amount) noexcept {
    if (index >= kParameters)
        return;
    const auto& record = descriptors()[index];
    // The amount is a fraction of the parameter's range and replaces the previous offset instead
    // of adding to it. A band knob at 95 with amount 0.2 sums to 115 and is clamped to 100; the
    // stored value stays 95.
    offsets_[index] = amount * (record.max - record.min);
    derive_(index);
}

// Clears the filter memory only; the smoothed gains keep their current values.
void Isolator::prepareToPlay() noexcept {
    states_ = {};
}

void Isolator::processSample(float* frame) noexcept {
    smoothInput_ += (double(inputGain_) - smoothInput_) / 256.0;
    for (size_t b = 0; b < 3; ++b)
        smoothGains_[b] += (double(gains_[b]) - smoothGains_[b]) * 0.01;
    // Uses the states first and first + 1, which is why the paths below start at 0, 2, 4 and 6.
    // Sharing a state between paths would mix their histories. Each pass loses about 3 dB at the
    // crossover, so both neighbouring bands stand at half amplitude there.
    auto twice = [&](const Section& s, size_t first, size_t ch, float x) {
        return states_[first + 1].process(s, ch, states_[first].process(s, ch, x));
    };
    for (size_t ch = 0; ch < 2; ++ch) {
        const float u = frame[ch] * float(smoothInput_);
        const float low = twice(lowLowPass_, 0, ch, u);
        const float lowCut = twice(lowHighPass_, 2, ch, u);
        // The mid band is what remains above the low crossover and below the high one, so it takes
        // the already low-cut signal, whereas the high band starts from u.
        const float mid = twice(highLowPass_, 4, ch, lowCut);
        const float high = twice(highHighPass_, 6, ch, u);
        const float sum =
            low * float(smoothGains_[0]) + mid * float(smoothGains_[1]) + high * float(smoothGains_[2]);
        // Boosted bands can add up beyond full scale, so the sum is cut off at 1 in either
        // direction.
        frame[ch] = std::clamp(sum, -1.0f, 1.0f);
    }
}

namespace {

// The tables are built when the library loads, on the loading thread, so the render thread
// never builds one or waits on its first-use guard.
[[maybe_unused]] const bool kTablesBuilt = [] {
    (void)Isolator::descriptors();
    (void)Isolator::lowCrossoverCurve();
    (void)Isolator::highCrossoverCurve();
    return true;
}();

} // namespace

} // namespace velmar::tarnvex

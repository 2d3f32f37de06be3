/*
 * Turns knob values into coefficients as they are set, then applies them to one stereo frame at a
 * time. setParameter stores the raw value and derive_ recomputes what depends on it, so
 * processSample finds its numbers ready and smooths just the mix and level gains itself. The
 * detector hears the frame as it arrives, before the input trim, and one shared value drives both
 * channels. Gains and trigger coefficients start at zero, so the parameters must be set before the
 * unit passes sound. A changed mapping in derive_ or releaseMs needs the matching change in its
 * text converter.
 */
#include "Compressor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>

#include "effects/EQUtil.h"

namespace velmar::tarnvex {

namespace {

// Ties go to the even neighbour in the default rounding mode: 0.5 gives 0 and 1.5 gives 2.
float roundEven(float v) noexcept {
    return std::nearbyint(v);
}

float ratioText(const std::string& text) {
    if (text == "Inf : 1")
        return 60.0f;
    const float n = std::strtof(text.c_str(), nullptr);
    // strtof stops at the first character it cannot read, so "4 : 1" yields 4 and knob value 20.
    // From 10 up, one knob unit is one ratio step: 12 gives 52.
    return n >= 10.0f ? n + 40.0f : 5.0f * n;
}
// Inverts releaseMs segment by segment, with the same breaks at 200 and 1000 ms; 50 ms gives about
// 0.155.
float releaseText(const std::string& text) {
    const float r = std::strtof(text.c_str(), nullptr);
    if (r < 200.0f)
        return 0.003132832f * r - 0.001566416f;
    if (r < 1000.0f)
        return 0.0003125f * r + 0.5625f;
    return 0.00003125f * r + 0.84375006f;
}
// Inverts the kOutput mapping: 0 dB gives 0.6, and texts beyond -36 or 24 dB stop at 0 or 1.
float outputText(const std::string& text) {
    return std::clamp(0.016666668f * std::strtof(text.c_str(), nullptr) + 0.6f, 0.0f, 1.0f);
}
float attackText(const std::string& text) {
    return curvePosition(Compressor::attackCurve(), std::strtof(text.c_str(), nullptr));
}
float frequencyText(const std::string& text) {
    return curvePosition(Compressor::triggerFrequencyCurve(), std::strtof(text.c_str(), nullptr));
}

} // namespace

// Written out by hand because the atomics in published_ cannot be copied as members. The copy
// constructor runs through here too, so a new field must be added to this list or copies lose it.
Compressor& Compressor::operator=(const Compressor& o) noexcept {
    sampleRate_ = o.sampleRate_;
    values_ = o.values_;
    offsets_ = o.offsets_;
    wet_ = o.wet_, trim_ = o.trim_, outputGain_ = o.outputGain_, weight_ = o.weight_;
    attack_ = o.attack_, release_ = o.release_, mode_ = o.mode_;
    threshold_ = o.threshold_, ratio_ = o.ratio_, slope_ = o.slope_, knee_ = o.knee_;
    trigger_ = o.trigger_, makeUp_ = o.makeUp_, autoMakeUp_ = o.autoMakeUp_;
    smoothWet_ = o.smoothWet_, smoothLevel_ = o.smoothLevel_, written_ = o.written_;
    triggerIn_ = o.triggerIn_, triggerOut_ = o.triggerOut_, holds_ = o.holds_, envelope_ = o.envelope_;
    meters_ = o.meters_;
    for (size_t c = 0; c < 2; ++c)
        published_[c].store(o.published_[c].load(std::memory_order_acquire), std::memory_order_release);
    return *this;
}

// Rows must stay in the order of the Parameter enum, because effective_ finds a parameter's bounds
// by its index.
const std::array<EffectorParameterDescriptor, Compressor::kParameters>& Compressor::descriptors() {
    static const std::array<EffectorParameterDescriptor, kParameters> table = {{
        {0, nullptr, 0, 100, 100, 1, "[Compressor] Dry/Wet", "Compressor_DryWet"},
        {0, trimTextValue, 0, 100, 100, 0.0001f, "[Compressor] Input", "Compressor_InputTrim"},
        {1, nullptr, 0, 1, 0, 1, "[Compressor] Mode", "Compressor_DetectionMode"},
        {1, nullptr, 0, 1, 0, 1, "[Compressor] Trigger EQ On", "Compressor_EQOnOff"},
        {1, nullptr, 0, 3, 0, 1, "[Compressor] Trigger EQ Type", "Compressor_EQType"},
        {0, frequencyText, 0, 1, 0.252041f, 1e-05f, "[Compressor] Trigger EQ Freq", "Compressor_EQFrequency"},
        {0, nullptr, 0.5f, 10, 1, 0.01f, "[Compressor] Trigger EQ Q", "Compressor_EQQ"},
        {0, ratioText, 5, 100, 20, 0.1f, "[Compressor] Ratio", "Compressor_Ratio"},
        {0, nullptr, -40, 0, -12, 0.1f, "[Compressor] Threshold", "Compressor_Threshold"},
        {0, nullptr, 0, 30, 6, 0.1f, "[Compressor] Knee", "Compressor_SoftKneeWidth"},
        {0, attackText, 0, 1, 0.4281112f, 1e-06f, "[Compressor] Attack", "Compressor_Attack"},
        {0, releaseText, 0, 1, 0.1550752f, 1e-05f, "[Compressor] Release", "Compressor_Release"},
        {0, outputText, 0, 1, 0.6f, 0.0001f, "[Compressor] Output", "Compressor_GainAdjust"},
        {1, nullptr, 0, 1, 0, 1, "[Compressor] Auto Gain On", "Compressor_AutoMakeupOnOff"},
    }};
    return table;
}

const CurvePoints& Compressor::attackCurve() noexcept {
    static const CurvePoints curve = makeCurvePoints(0.45f, 500.0f);
    return curve;
}

const CurvePoints& Compressor::triggerFrequencyCurve() noexcept {
    static const CurvePoints curve = makeCurvePoints(20.0f, 20000.0f);
    return curve;
}

float Compressor::timeCoefficient(float milliseconds, float fs) noexcept {
    // The fixed part is about 21.85 samples. At 48 kHz a 0.45 ms attack is 21.6 samples, which
    // leaves nothing, so the envelope jumps straight to its target; 10 ms leaves about 458
    // samples.
    const float s = 0.001f * milliseconds - 21.851135f / fs;
    if (s <= 0.0f)
        return 1.0f;
    // With this coefficient a step has covered 90 percent of its way after s seconds.
    return 1.0f - std::exp(-2.3025851f / (s * fs));
}

float Compressor::releaseMs(float e) noexcept {
    if (e < 0.625f)
        return 319.2f * e + 0.5f;
    if (e < 0.875f)
        return 3200.0f * e - 1800.0f;
    return 32000.0f * e - 27000.0f;
}

// Adds a straight part above the knee to a quadratic part inside it. With threshold -12, knee 6,
// slope 0.25 and level 0, the straight part is 0.75 * 9 = 6.75 and the full knee adds 2.25, which
// makes 9 dB, the same as a hard knee gives there.
float Compressor::gainReduction(float level, float threshold, float knee, float slope) noexcept {
    float r = (1.0f - slope) * std::max(0.0f, level - (threshold + knee / 2.0f));
    // A zero knee would divide by zero below; the straight part alone is then the complete
    // hard-knee curve.
    if (knee > 0.0f) {
        const float into = std::clamp(level - (threshold - knee / 2.0f), 0.0f, knee);
        r += (1.0f - slope) / (2.0f * knee) * into * into;
    }
    return r;
}

float Compressor::effective_(unsigned index) const noexcept {
    return effectiveValue(descriptors()[index], values_[index], offsets_[index]);
}

// Makes up half of the reduction that a level of 1 dB would get, so it must run after each change
// of threshold, knee or slope. Threshold -12, knee 6 and slope 0.25 reduce that level by 9.75 dB,
// which gives a gain of about 1.75.
void Compressor::updateMakeUp_() noexcept {
    const float m = gainReduction(1.0f, threshold_, knee_, slope_);
    makeUp_ = 0.5f * m <= -85.0f ? 0.0f : std::pow(10.0f, 0.025f * m);
}

void Compressor::derive_(unsigned index) noexcept {
    const float e = effective_(index);
    switch (index) {
    case kDryWet:
        wet_ = 0.01f * e;
        break;
    case kInput:
        trim_ = inputTrimGain(e);
        break;
    case kMode:
        mode_ = int(roundEven(e));
        // A sine of peak x on both channels gives a held peak of x with 0.5, and a mean square of
        // x * x with 0.7071, so both modes read a similar level.
        weight_ = mode_ == 1 ? 0.5f : 0.70710677f;
        break;
    // The four trigger parameters share one set of coefficients, so a change to one of them
    // rebuilds the set from the current values of all four.
    case kTriggerOn:
    case kTriggerType:
    case kTriggerFrequency:
    case kTriggerQ: {
        const bool on = roundEven(effective_(kTriggerOn)) != 0.0f;
        if (!on) {
            // The identity filter: the detector then hears the plain input.
            trigger_ = {1, 0, 0, 0, 0};
            break;
        }
        const int type = int(roundEven(effective_(kTriggerType)));
        const float f = curveValue(triggerFrequencyCurve(), effective_(kTriggerFrequency));
        const float q = effective_(kTriggerQ);
        const float T = std::tan(float(std::numbers::pi) * f / sampleRate_);
        const float a = (1.0f - T) / (1.0f + T);
        const auto info = EQUtil::PeakingEQ::CalculateFrequencyInfo(f, q, sampleRate_);
        const float k = 1.0f / (1.0f + info.t), c = info.c;
        // Coefficients are stored as three input terms and two feedback terms, which processSample
        // adds. Type 1 is a first-order high pass, 2 a band pass, 3 a notch and the default a
        // first-order low pass; Q has no effect on the first-order pair.
        switch (type) {
        case 1:
            trigger_ = {(1 + a) / 2, -(1 + a) / 2, 0, a, 0};
            break;
        case 2:
            trigger_ = {1 - k, 0, k - 1, 2 * c * k, 1 - 2 * k};
            break;
        case 3:
            trigger_ = {k, -2 * c * k, k, 2 * c * k, 1 - 2 * k};
            break;
        default:
            trigger_ = {(1 - a) / 2, (1 - a) / 2, 0, a, 0};
            break;
        }
        break;
    }
    case kRatio:
        // Knob value 20 gives 4 : 1 and slope 0.25, 50 gives 10 : 1. At 100 the ratio reaches 60,
        // and slope 0 makes a limiter. The table's lower bound of 5 keeps the division away from
        // zero.
        ratio_ = e < 50.0f ? 0.19999999f * e : e - 40.0f;
        slope_ = ratio_ < 60.0f ? 1.0f / ratio_ : 0.0f;
        updateMakeUp_();
        break;
    case kThreshold:
        threshold_ = e;
        updateMakeUp_();
        break;
    case kKnee:
        knee_ = e;
        updateMakeUp_();
        break;
    case kAttack:
        attack_ = timeCoefficient(curveValue(attackCurve(), e), sampleRate_);
        break;
    case kRelease:
        release_ = timeCoefficient(releaseMs(e), sampleRate_);
        break;
    case kOutput:
        outputGain_ = std::pow(10.0f, 0.05f * std::clamp(60.0f * e - 36.0f, -36.0f, 24.0f));
        break;
    case kAutoGain:
        autoMakeUp_ = roundEven(e) != 0.0f;
        updateMakeUp_();
        break;
    default:
        break;
    }
}

void Compressor::setParameter(unsigned int index, float value) noexcept {
    if (index >= kParameters)
        return;
    // The raw value is kept unclamped; effective_ applies the bounds each time it is read.
    values_[index] = value;
    derive_(index);
}

// Only the detector's memory is cleared. The smoothed gains carry on from where they are, so a
// restart does not fade in again.
void Compressor::prepareToPlay() noexcept {
    triggerIn_ = {};
    triggerOut_ = {};
    holds_ = {};
    envelope_ = {};
}

// Must run on the thread that processes samples, since meters_ is a plain array. Each channel is
// stored on its own, so a reader can see a new left value beside an old right one.
void Compressor::postProcessSamples() noexcept {
    for (size_t c = 0; c < 2; ++c)
        published_[c].store(meters_[c], std::memory_order_release);
}

void Compressor::processSample(float* frame) noexcept {
    // Each gain covers 1/256 of its remaining distance per sample, about 63 percent after 256
    // samples, which keeps knob moves free of clicks.
    smoothWet_ += (double(wet_) - smoothWet_) / 256.0;
    smoothLevel_ += (double(trim_) * double(outputGain_) - smoothLevel_) / 256.0;
    // The sidechain reads the frame back at no delay; only the very first frame after
    // construction reads the empty memory.
    const bool first = written_ == 0;
    // Stops at 512 so that the counter never wraps to zero and marks a later frame as the first.
    if (written_ < 512)
        ++written_;
    float y[2];
    for (size_t c = 0; c < 2; ++c) {
        const float s = first ? 0.0f : frame[c];
        const auto& b = trigger_;
        y[c] = b[0] * s + b[1] * triggerIn_[c][0] + b[2] * triggerIn_[c][1] + b[3] * triggerOut_[c][0] +
               b[4] * triggerOut_[c][1];
        // The older slot must be filled before the newer one is overwritten.
        triggerIn_[c][1] = triggerIn_[c][0];
        triggerIn_[c][0] = s;
        triggerOut_[c][1] = triggerOut_[c][0];
        triggerOut_[c][0] = y[c];
    }
    // Needs both filtered channels, hence the separate loop above. Sharing d keeps the reduction
    // equal on both sides, so the stereo image does not shift.
    const float d = weight_ * y[0] + weight_ * y[1];
    for (size_t c = 0; c < 2; ++c) {
        // The held peak loses half its height in about 2520 samples. It is tracked in both modes,
        // so a switch to mode 1 finds a current value.
        holds_[c] = std::max(std::fabs(d), 0.99972498f * holds_[c]);
        const double p = mode_ == 1 ? double(holds_[c]) : double(d) * double(d);
        const double coefficient = p >= envelope_[c] ? attack_ : release_;
        envelope_[c] += (p - envelope_[c]) * coefficient;
        // The envelope holds an amplitude in mode 1 and a power otherwise, hence 20 or 10 per
        // decade. An empty envelope becomes minus infinity, which the next step turns into no
        // reduction.
        const float level = envelope_[c] > 0.0 ? float((mode_ == 1 ? 20.0 : 10.0) * std::log10(envelope_[c]))
                                               : -std::numeric_limits<float>::infinity();
        const float reduction = std::isfinite(level) ? gainReduction(level, threshold_, knee_, slope_) : 0.0f;
        const float g = std::pow(10.0f, -0.05f * reduction);
        float wet = frame[c] * float(smoothLevel_) * g;
        if (autoMakeUp_)
            wet *= makeUp_;
        // frame[c] still holds the untouched input here, so trim, output level and make-up affect
        // the wet part alone.
        frame[c] = frame[c] * float(1.0 - smoothWet_) + wet * float(smoothWet_);
        // The meter is a linear gain: 1 means no reduction, and 6 dB of reduction reads about 0.5.
        meters_[c] = std::pow(10.0f, -0.05f * std::max(reduction, 0.0f));
    }
}

namespace {

// The tables are built when the library loads, on the loading thread, so the render thread
// never builds one or waits on its first-use guard.
[[maybe_unused]] const bool kTablesBuilt = [] {
    (void)Compressor::descriptors();
    (void)Compressor::attackCurve();
    (void)Compressor::triggerFrequencyCurve();
    return true;
}();

} // namespace

} // namespace velmar::tarnvex

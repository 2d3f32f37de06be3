/*
 * Turns raw parameter values into filter coefficients and runs stereo frames through four filters
 * in series. setParameter stores a value and at once recomputes what depends on it: the mix gains,
 * the input trim or one whole band. processSample only reads those results, gliding the gains but
 * taking new coefficients immediately. The gains start at zero, so the output stays silent until
 * setParameter has set the mix.
 */
#include "ParametricEQ.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace velmar::tarnvex {

namespace {

// Decibels to a linear factor: -6 gives about 0.5, while -85 and below give exactly 0.
float linearGain(float db) noexcept {
    return db <= -85.0f ? 0.0f : std::pow(10.0f, 0.05f * db);
}

// Text without a leading number parses as 0 and goes to the curve as that.
float bandText(const std::string& text) {
    return curvePosition(ParametricEQ::bandCurve(), std::strtof(text.c_str(), nullptr));
}

// First index of each band's records and whether it has a type.
struct BandLayout {
    // Where typed is false, type is a filler 0, which is really the index of the dry/wet mix, so
    // typed must be checked first.
    unsigned on, type, frequency, q, gain;
    bool typed;
};
constexpr BandLayout kLayout[4] = {
    {2, 3, 4, 5, 6, true}, {7, 0, 8, 9, 10, false}, {11, 0, 12, 13, 14, false}, {15, 16, 17, 18, 19, true}};

} // namespace

// A miss stores the new key before returning false, so the caller must recompute the matching data
// straight away. The three kinds share one key, so a change of kind misses even at the same
// frequency.
bool ParametricEQ::BandBase::cached_(int kind, float frequency, float q) noexcept {
    if (valid_ && kind_ == kind && frequency_ == frequency && q_ == q)
        return true;
    valid_ = true;
    kind_ = kind;
    frequency_ = frequency;
    q_ = q;
    return false;
}

ParametricEQ::Coeffs ParametricEQ::BandBase::CalculateBandCoeffs(int kind, float frequency, float q,
                                                                 float gainDb) noexcept {
    if (kind == kShelf)
        return shelf(frequency, gainDb);
    if (kind == kCut)
        return cut(frequency);
    // Gain is not part of the key: moving it alone reuses peaking_ and repeats only the final
    // step.
    if (!cached_(kPeaking, frequency, q))
        peaking_ = EQUtil::PeakingEQ::CalculateFrequencyInfo(frequency, q, sampleRate_);
    const EQUtil::BiquadCoeffs c = EQUtil::PeakingEQ::CalculateCoeffs(peaking_, linearGain(gainDb));
    return {c.b0, c.b1, c.b2, c.negA1, c.negA2};
}

ParametricEQ::Coeffs ParametricEQ::BandBase::orfanidis_(float frequency, float gainDb, bool high) noexcept {
    // The shelf ignores Q; the constant 0 in the key keeps Q changes from forcing a recompute.
    if (!cached_(kShelf, frequency, 0.0f))
        shelfInfo_ = high ? EQUtil::OrfanidisHighShelvingEQ::CalculateFrequencyInfo(frequency, sampleRate_)
                          : EQUtil::OrfanidisLowShelvingEQ::CalculateFrequencyInfo(frequency, sampleRate_);
    const float g = linearGain(gainDb);
    const EQUtil::FirstOrderCoeffs c = high ? EQUtil::OrfanidisHighShelvingEQ::CalculateCoeffs(shelfInfo_, g)
                                            : EQUtil::OrfanidisLowShelvingEQ::CalculateCoeffs(shelfInfo_, g);
    return {c.b0, c.b1, 0.0f, c.a1, 0.0f};
}

ParametricEQ::Coeffs ParametricEQ::BandBase::butterworth_(float frequency, bool highPass) noexcept {
    if (cached_(kCut, frequency, 0.0f))
        return cut_;
    const float f = std::clamp(frequency, 0.0f, sampleRate_ / 2.0f);
    // At a quarter of the sample rate k is tan(pi/4) = 1, so n is about 0.293, a1 is 0 and a2
    // about -0.172.
    const float k = std::tan(float(std::numbers::pi) * f / sampleRate_);
    const float n = 1.0f / (1.0f + 1.4142135f * k + k * k);
    // The feedback terms carry their sign already negated, like negA1 and negA2 of the peaking
    // band.
    const float a1 = (2.0f - 2.0f * k * k) * n, a2 = (1.4142135f * k - 1.0f - k * k) * n;
    cut_ =
        highPass ? Coeffs{n, -2.0f * n, n, a1, a2} : Coeffs{k * k * n, 2.0f * k * k * n, k * k * n, a1, a2};
    return cut_;
}

const std::array<EffectorParameterDescriptor, ParametricEQ::kParameters>& ParametricEQ::descriptors() {
    static const std::array<EffectorParameterDescriptor, kParameters> table = [] {
        std::array<EffectorParameterDescriptor, kParameters> t{};
        t[0] = {0, nullptr, 0, 100, 100, 1, "[Parametric EQ] Dry/Wet", "ParametricEQ_DryWet"};
        t[1] = {
            0, trimTextValue, 0, 100, 100, 0.0001f, "[Parametric EQ] Input Trim", "ParametricEQ_InputTrim"};
        const float defaults[4] = {0.252041f, 0.4778473f, 0.5722255f, 0.8048859f};
        for (int b = 0; b < 4; ++b) {
            const BandLayout& l = kLayout[b];
            const std::string n = std::to_string(b + 1);
            const std::string name = "[Parametric EQ] Band " + n, id = "ParametricEQ_Band" + n;
            t[l.on] = {1, nullptr, 0, 1, 1, 1, name + " On", id + "Enable"};
            // Without this test bands 2 and 3 would overwrite entry 0, the dry/wet mix.
            if (l.typed)
                t[l.type] = {1, nullptr, 0, 2, 1, 1, name + " Type", id + "Type"};
            t[l.frequency] = {0, bandText, 0, 1, defaults[b], 1e-05f, name + " Freq", id + "Frequency"};
            t[l.q] = {0, nullptr, 0.5f, 10, 1, 0.1f, name + " Q", id + "Q"};
            t[l.gain] = {0, nullptr, -18, 18, 0, 0.1f, name + " Gain", id + "Gain"};
        }
        return t;
    }();
    return table;
}

const CurvePoints& ParametricEQ::bandCurve() noexcept {
    static const CurvePoints curve = makeCurvePoints(20.0f, 20000.0f);
    return curve;
}

float ParametricEQ::effective_(unsigned index) const noexcept {
    return effectiveValue(descriptors()[index], values_[index], offsets_[index]);
}

void ParametricEQ::CalculateBandCoeffs(int band) noexcept {
    const BandLayout& l = kLayout[band];
    // nearbyint takes halves to even in the default rounding mode, so 0.5 counts as off.
    if (std::nearbyint(effective_(l.on)) == 0.0f) {
        // Pass-through coefficients: the band stays in the chain and its cache is kept for when it
        // is switched on again.
        coeffs_[size_t(band)] = {1, 0, 0, 0, 0};
        return;
    }
    const float f = curveValue(bandCurve(), effective_(l.frequency));
    const int kind = l.typed ? int(std::nearbyint(effective_(l.type))) : 0;
    BandBase* bands[4] = {&band1_, &band2_, &band3_, &band4_};
    coeffs_[size_t(band)] = bands[band]->CalculateBandCoeffs(kind, f, effective_(l.q), effective_(l.gain));
}

void ParametricEQ::setParameter(unsigned int index, float value) noexcept {
    if (index >= kParameters)
        return;
    // Stored before the branches, since effective_ reads it back from values_.
    values_[index] = value;
    if (index == 0) {
        const float e = effective_(0);
        wet_ = 0.01f * e;
        dry_ = 1.0f - 0.01f * e;
    } else if (index == 1) {
        trim_ = inputTrimGain(effective_(1));
    } else {
        // These limits must match kLayout: index 12, for example, is the frequency of bands[2].
        CalculateBandCoeffs(index <= 6 ? 0 : index <= 10 ? 1 : index <= 14 ? 2 : 3);
    }
}

void ParametricEQ::prepareToPlay() noexcept {
    // Clears the filter memory only; coefficients and smoothed gains carry over.
    states_ = {};
}

void ParametricEQ::processSample(float* frame) noexcept {
    // Each frame closes 1/256 of the remaining gap, about 63% after 256 frames. This runs once per
    // frame, outside the channel loop, so both channels get equal gains.
    smoothTrim_ += (double(trim_) - smoothTrim_) / 256.0;
    smoothWet_ += (double(wet_) - smoothWet_) / 256.0;
    smoothDry_ += (double(dry_) - smoothDry_) / 256.0;
    for (size_t ch = 0; ch < 2; ++ch) {
        float u = frame[ch] * float(smoothTrim_);
        for (size_t b = 0; b < 4; ++b)
            u = states_[b].process(coeffs_[b], ch, u);
        // frame[ch] still holds the input here, so the dry part bypasses the trim.
        frame[ch] = frame[ch] * float(smoothDry_) + u * float(smoothWet_);
    }
}

namespace {

// The tables are built when the library loads, on the loading thread, so the render thread
// never builds one or waits on its first-use guard.
[[maybe_unused]] const bool kTablesBuilt = [] {
    (void)ParametricEQ::descriptors();
    (void)ParametricEQ::bandCurve();
    return true;
}();

} // namespace

} // namespace velmar::tarnvex

/*
 * Filters stereo float audio through three biquad stages in series, with a separate history for
 * each channel. setParameter maps a 0..1 value to hertz, Q, decibels or a filter type, refreshes
 * the linear gain if the change affects it, then recomputes the stage that the band feeds, if it
 * has one. process copies the coefficients at the start of a call and runs every frame through
 * them, so a change is heard from the next call on. All state sits in mData, which starts as a
 * copy of mInitData.
 */
#include "effects/InsertEQ.h"

#include <cmath>
#include <cstddef>
#include <sstream>

namespace velmar::plugin {

namespace {

constexpr InsertEQ::Data makeInitData() {
    // The stage coefficients are not set here; the constructor's reset computes them from these
    // values.
    InsertEQ::Data d;
    d.linearGain = {1.0f, 1.0f, 1.0f, 1.0f};
    d.sampleRate = 44100.0f;
    d.frequency = {80.0f, 250.0f, 2500.0f, 5000.0f};
    d.q = {75.0f, 0.707f, 0.707f, 75.0f};
    d.gain = {0.0f, 0.0f, 0.0f, 0.0f};
    d.band1Shelf = 1;
    d.band4Shelf = 1;
    d.slopeDivisor = 29.411764f;
    d.historyLength = 16;
    d.rightHistoryOffset = 8;
    return d;
}

template <std::size_t N>
constexpr InsertEQ::ParamDesc continuousRow(const char (&name)[N], float defaultSteps) {
    // With 1001 positions one step is a thousandth, so a default of 500 means 0.5, which mapGain
    // turns into 0 dB. The copy stops before the last byte of the name, which stays zero and ends
    // the string.
    InsertEQ::ParamDesc row{1, {}, 1001, 0.0f, 1.0f, defaultSteps, 13, 0};
    for (std::size_t i = 0; i < N && i < sizeof(row.name) - 1; ++i)
        row.name[i] = name[i];
    return row;
}

template <std::size_t N> constexpr InsertEQ::ParamDesc typeRow(const char (&name)[N]) {
    InsertEQ::ParamDesc row{3, {}, 2, 0.0f, 1.0f, 0.0f, 13, 0};
    for (std::size_t i = 0; i < N && i < sizeof(row.name) - 1; ++i)
        row.name[i] = name[i];
    return row;
}

// Host and owner values are expected in 0..1; anything else (NaN included) is pinned to
// that range so no mapping can leave the stable region of the filters.
float clampUnit(float x) noexcept {
    // NaN fails this comparison too, so the negated test sends it to 0; x < 0.0f would let it
    // pass.
    if (!(x >= 0.0f))
        return 0.0f;
    return x > 1.0f ? 1.0f : x;
}

float mapFrequency(float x) noexcept {
    // Squaring gives the low end more of the travel: 0.5 maps to 20 + 19980 * 0.25 = 5015 Hz.
    const float x2 = x * x;
    return static_cast<float>(20.0 + 19980.0 * static_cast<double>(x2));
}

float mapQ(float x) noexcept {
    const float x2 = x * x;
    return static_cast<float>(0.1 + 99.9 * static_cast<double>(x2));
}

float mapGain(float x) noexcept {
    return 30.0f * x - 15.0f;
}

EQUtil::BiquadCoeffs peakingCoeffs(float frequency, float q, float gain, float sampleRate) noexcept {
    const auto info = EQUtil::PeakingEQ::CalculateFrequencyInfo(frequency, q, sampleRate);
    return EQUtil::PeakingEQ::CalculateCoeffs(info, gain);
}

// Coefficients widened once per block; each stage sums its products in double precision,
// which keeps rounding noise from being amplified by low, narrow bands (a band at 0 dB
// passes the signal bit for bit).
struct Stage {
    // The defaults pass the input through. The feedback terms are stored already negated, so
    // runStage adds all five products.
    double b0 = 1, b1 = 0, b2 = 0, negA1 = 0, negA2 = 0;
};

// Adding and removing a tiny offset rounds anything far below audibility onto a grid of about
// 1e-25, so decaying tails never reach denormal range.
inline float flushTiny(double y) noexcept {
    // The narrowing to float does the work: 1e-30 disappears next to 1e-18 there, but would
    // survive the round trip in double.
    const float shifted = static_cast<float>(y + 1e-18);
    return static_cast<float>(static_cast<double>(shifted) - 1e-18);
}

// Shifts the input history but only reads out1 and out2: they double as the next stage's input
// history, and that stage's call shifts them. The stages must therefore run in order.
inline float runStage(const Stage& k, float x, float& in1, float& in2, float out1, float out2) noexcept {
    const float y = flushTiny(k.b0 * x + k.b1 * in1 + k.b2 * in2 + k.negA1 * out1 + k.negA2 * out2);
    in2 = in1;
    in1 = x;
    return y;
}

// h: x1 x2 | stage 1 out | stage 2 out | stage 3 out, two values each.
inline float runChannel(const Stage (&k)[3], float* h, float x) noexcept {
    float y = runStage(k[0], x, h[0], h[1], h[2], h[3]);
    y = runStage(k[1], y, h[2], h[3], h[4], h[5]);
    y = runStage(k[2], y, h[4], h[5], h[6], h[7]);
    // No later stage shifts the last output pair, so it is done here, older value first.
    h[7] = h[6];
    h[6] = y;
    return y;
}

} // namespace

// Evaluated at compile time, so an InsertEQ built during static initialisation still copies
// finished values.
constexpr InsertEQ::Data InsertEQ::mInitData = makeInitData();

// Every continuous row, "Band 1 Fc" included, is normalised 0..1 with its default in
// thousandths of the range; band 1's default is 70 Hz.
constexpr InsertEQ::ParamDesc insertEQParamDesc[InsertEQ::kNumParameters] = {
    continuousRow("Band 1 Fc", 50.0250f),
    continuousRow("Band 2 Fc", 94.9158f),
    continuousRow("Band 3 Fc", 221.4702f),
    continuousRow("Band 4 Fc", 499.2487f),
    continuousRow("Band 1 Q", 94.9158f),
    continuousRow("Band 2 Q", 94.9158f),
    continuousRow("Band 3 Q", 94.9158f),
    continuousRow("Band 4 Q", 94.9158f),
    continuousRow("Band 1 Gain", 500.0f),
    continuousRow("Band 2 Gain", 500.0f),
    continuousRow("Band 3 Gain", 500.0f),
    continuousRow("Band 4 Gain", 500.0f),
    typeRow("Band 1 Type"),
    typeRow("Band 4 Type"),
};

InsertEQ::InsertEQ() {
    reset();
}

InsertEQ::~InsertEQ() = default;

int32_t InsertEQ::getVersion() const {
    return 0;
}

const char* InsertEQ::getName() const {
    return "Insert EQ";
}

int32_t InsertEQ::getNumParameters() const {
    return kNumParameters;
}

// Clears the filter memory but keeps the current settings. The gains come first because the cook
// methods read linearGain.
void InsertEQ::reset() noexcept {
    mData.histories.fill(0.0f);
    for (int band = 0; band < 4; ++band)
        updateLinearGain(band);
    cookB1Biquad();
    cookB2Biquad();
    cookB4Biquad();
}

void InsertEQ::updateLinearGain(int band) noexcept {
    const bool shelf = (band == 0 && mData.band1Shelf != 0) || (band == 3 && mData.band4Shelf != 0);
    // A shelf gets the square root of the gain ratio: +6 dB becomes 1.4125 for a shelf and 1.9953
    // for a peak.
    const double divisor = shelf ? 40.0 : 20.0;
    mData.linearGain[band] =
        static_cast<float>(std::pow(10.0, static_cast<double>(mData.gain[band]) / divisor));
}

void InsertEQ::setParameter(int32_t index, float value) noexcept {
    if (index < 0 || index >= kNumParameters)
        return;
    const float x = clampUnit(value);
    // Indices below 12 run in blocks of four, one entry per band: 9 is gain[1], band 2.
    if (index < 4) {
        mData.frequency[index] = mapFrequency(x);
    } else if (index < 8) {
        mData.q[index - 4] = mapQ(x);
    } else if (index < 12) {
        mData.gain[index - 8] = mapGain(x);
        updateLinearGain(index - 8);
    } else {
        const uint32_t shelf = x >= 0.5f ? 1u : 0u;
        if (index == 12)
            mData.band1Shelf = shelf;
        else
            mData.band4Shelf = shelf;
        // The type decides the decibel divisor, so the gain must be redone before the stage is
        // cooked below.
        updateLinearGain(index == 12 ? 0 : 3);
    }

    // The histories are left alone, so the new coefficients carry on from the running signal.
    switch (index) {
    case 0:
    case 4:
    case 8:
    case 12:
        cookB1Biquad();
        break;
    case 1:
    case 5:
    case 9:
        cookB2Biquad();
        break;
    case 3:
    case 7:
    case 11:
    case 13:
        cookB4Biquad();
        break;
    default: // band 3 feeds no stage
        break;
    }
}

void InsertEQ::cookB1Biquad() noexcept {
    const Data& d = mData;
    if (d.band1Shelf != 0) {
        const auto info = EQUtil::VariableSlopeShelvingEQ::CalculateFrequencyInfo(
            d.frequency[0], d.q[0] / d.slopeDivisor, d.linearGain[0], d.sampleRate);
        mData.coefficients[0] = EQUtil::VariableSlopeLowShelfEQ::CalculateCoeffs(info, d.linearGain[0]);
    } else {
        mData.coefficients[0] = peakingCoeffs(d.frequency[0], d.q[0], d.linearGain[0], d.sampleRate);
    }
}

void InsertEQ::cookB2Biquad() noexcept {
    mData.coefficients[1] =
        peakingCoeffs(mData.frequency[1], mData.q[1], mData.linearGain[1], mData.sampleRate);
}

// Fills stage 2 from band index 3, because band 3 (index 2) has no stage of its own.
void InsertEQ::cookB4Biquad() noexcept {
    const Data& d = mData;
    if (d.band4Shelf != 0) {
        const auto info = EQUtil::VariableSlopeShelvingEQ::CalculateFrequencyInfo(
            d.frequency[3], d.q[3] / d.slopeDivisor, d.linearGain[3], d.sampleRate);
        mData.coefficients[2] = EQUtil::VariableSlopeHighShelfEQ::CalculateCoeffs(info, d.linearGain[3]);
    } else {
        mData.coefficients[2] = peakingCoeffs(d.frequency[3], d.q[3], d.linearGain[3], d.sampleRate);
    }
}

const InsertEQ::ParamDesc* InsertEQ::getParameterDescription(int32_t index) const {
    // The index is used unchecked. The row is static, so the pointer stays valid for the life of
    // the program.
    return &insertEQParamDesc[index];
}

std::string InsertEQ::getValueExpression(int32_t index, float value) const {
    if (index == 12 || index == 13) {
        if (clampUnit(value) < 0.5f)
            return "PEAK";
        return index == 12 ? "Low Shelf" : "High Shelf";
    }
    // Known indices go through the same clamp and curves as in setParameter, so the text shows the
    // value the band gets: 0.5 for index 0 prints 5015.
    std::ostringstream text;
    if (index >= 0 && index < 4)
        text << static_cast<double>(mapFrequency(clampUnit(value)));
    else if (index >= 4 && index < 8)
        text << static_cast<double>(mapQ(clampUnit(value)));
    else if (index >= 8 && index < 12)
        text << static_cast<double>(mapGain(clampUnit(value)));
    else
        text << static_cast<double>(value);
    return text.str();
}

void InsertEQ::process(const float* const* inputs, float* const* outputs, uint32_t frames,
                       int32_t channels) noexcept {
    if (channels < 2 || frames == 0 || inputs == nullptr || outputs == nullptr)
        return;
    const float* inL = inputs[0];
    const float* inR = inputs[1];
    float* outL = outputs[0];
    float* outR = outputs[1];
    Stage k[3];
    for (int s = 0; s < 3; ++s) {
        const auto& c = mData.coefficients[s];
        k[s] = {c.b0, c.b1, c.b2, c.negA1, c.negA2};
    }
    float* left = mData.histories.data();
    // Each channel uses eight floats, h[0] to h[7], so an offset of 8 keeps the two apart within
    // the 16.
    float* right = left + mData.rightHistoryOffset;
    for (uint32_t i = 0; i < frames; ++i) {
        // Both inputs are read before either output is written, so any aliasing is safe.
        const float xl = inL[i];
        const float xr = inR[i];
        const float yl = runChannel(k, left, xl);
        const float yr = runChannel(k, right, xr);
        outL[i] = yl;
        outR[i] = yr;
    }
}

} // namespace velmar::plugin

/*
 * Filters 16-bit audio in place through a high shelf and then a low shelf, using integer
 * arithmetic. SetParameter only stores a clamped value; Process notices the change at a parameter
 * step and has lowShelf and highShelf work out new coefficients from the frequency index and the
 * gain. processChannel_ then takes each sample through both shelves, with coefficients common to
 * both channels and a separate history per channel.
 */
#include "effects32/Q53710Fx2BandEQ.h"

#include "effects32/Q53710FxTables.h"

#include <cmath>
#include <numbers>

namespace velmar::VstXEffect {

namespace {

using T = Q53710FxTables;

// Row id - 1 belongs to parameter id. SetParameter clamps to these limits, so the maxima 33 and 25
// must stay the last indices of the frequency and text tables. The defaults 24 and 14 select 315
// Hz and 5600 Hz.
constexpr ParameterDescription eqParamDesc[] = {
    {"Low Freq", 0, 33, 24},
    {"Low Gain", -32, 32, 0},
    {"High Freq", 0, 25, 14},
    {"High Gain", -32, 32, 0},
};
constexpr std::array<int32_t, 34> kLowHz = {20,  22,  25,  28,  32,  36,  40,  45,  50,  56,  63,  71,
                                            80,  90,  100, 112, 125, 140, 160, 180, 200, 224, 250, 280,
                                            315, 400, 450, 500, 560, 630, 710, 800, 900, 1000};
constexpr std::array<int32_t, 26> kHighHz = {1000, 1120, 1250, 1400,  1600,  1800,  2000,  2240,  2500,
                                             2800, 3150, 4000, 4500,  5000,  5600,  6300,  7100,  8000,
                                             9000, 10000, 11200, 12500, 14000, 16000, 18000, 20000};

// Rises with the corner frequency from about -0.997 at 20 Hz to about 0.74 at 20000 Hz. The result
// stays between -1 and 1 because tan is positive below half the 44100 Hz rate.
float tanCoefficient(int32_t hz) noexcept {
    const float t = static_cast<float>(std::tan(std::numbers::pi * hz / 44100.0));
    return (t - 1.0f) / (t + 1.0f);
}

// Gives a factor of at most 1, half a decibel per step: 32 yields 10^-0.8, about 0.158 or -16 dB.
// The sign of the gain is lost here, so the callers choose between boost and cut.
float attenuation(int32_t gain) noexcept {
    return static_cast<float>(std::pow(10.0, -std::abs(T::clamp(gain, -32, 32)) / 40.0));
}

// 1.0 becomes 32767, then 16383 with shift 1 or 8191 with shift 2; the final shifts by 14 and 13
// in processChannel_ must match. The feedback term is stored negated because scaledN also negates,
// and the two signs cancel.
Q53710Fx2BandEQ::Shelf quantise(float c0, float c1, float a, int32_t shift) noexcept {
    const auto q = [shift](float v) { return static_cast<int32_t>(v * 32767.0f) >> shift; };
    return {q(c0), q(c1), q(-a)};
}

// The stored-sample scalings: L about +0.99988 y, N about -0.99982 y.
inline int32_t scaledL(int32_t y) noexcept {
    // Both shifts round down, so 10000 returns as 9999 and a stored 1 or -1 as 0. The products are
    // 32-bit and rely on y being a saturated sample.
    return (-32766 * ((-32766 * y) >> 15)) >> 15;
}
inline int32_t scaledN(int32_t y) noexcept {
    return (-32766 * scaledL(y)) >> 15;
}

} // namespace

// Display texts for kLowHz under the same index; the two tables must change together.
const std::array<const char*, 34> Q53710Fx2BandEQ::loFcStr_ = {
    "20",  "22",  "25",  "28",  "32",  "36",  "40",  "45",  "50",  "56",  "63",  "71",
    "80",  "90",  "100", "112", "125", "140", "160", "180", "200", "224", "250", "280",
    "315", "400", "450", "500", "560", "630", "710", "800", "900", "1000",
};
const std::array<const char*, 26> Q53710Fx2BandEQ::hiFcStr_ = {
    "1000", "1120", "1250", "1400",  "1600",  "1800",  "2000",  "2240",  "2500",
    "2800", "3150", "4000", "4500",  "5000",  "5600",  "6300",  "7100",  "8000",
    "9000", "10000", "11200", "12500", "14000", "16000", "18000", "20000",
};

Q53710Fx2BandEQ::Q53710Fx2BandEQ(bool stereo) : stereo_(stereo) {}

int32_t Q53710Fx2BandEQ::getNumParameter() {
    return 4;
}

int32_t Q53710Fx2BandEQ::getParameter(int32_t id) {
    return parameters_.get(id);
}

std::string Q53710Fx2BandEQ::getValueExpression(int32_t id, int32_t value) {
    if (id == 1)
        return loFcStr_[static_cast<size_t>(T::clamp(value, 0, 33))];
    if (id == 3)
        return hiFcStr_[static_cast<size_t>(T::clamp(value, 0, 25))];
    return std::to_string(value);
}

const ParameterDescription* Q53710Fx2BandEQ::getParameterDescription(int32_t id) {
    return describe_(eqParamDesc, 4, id);
}

uint64_t Q53710Fx2BandEQ::getMemorySize() {
    return 0;
}

// The gain at zero frequency is 1 / a for a boost and a for a cut, and 1 at the top of the band.
// Gain 0 takes the cut form: a = 1 gives c0 = 1, c1 = t and feedback -t, which cancel, so the
// signal passes apart from rounding.
Q53710Fx2BandEQ::Shelf Q53710Fx2BandEQ::lowShelf(int32_t freq, int32_t gain) noexcept {
    const float a = attenuation(gain);
    const float t = tanCoefficient(kLowHz[static_cast<size_t>(T::clamp(freq, 0, 33))]);
    if (gain >= 1)
        return quantise((a * (1 - t) + (1 + t)) / (2 * a), ((1 + t) - a * (1 - t)) / (2 * a), -t, 1);
    const float c0 = 2 * a / (a * (1 - t) + (1 + t));
    return quantise(c0, t * c0, (a * (1 - t) - (1 + t)) / (a * (1 - t) + (1 + t)), 1);
}

// Mirrors lowShelf: low frequencies keep gain 1 and the top of the band gets 1 / a or a. At 1000
// Hz and gain 32, c0 is about 5.96.
Q53710Fx2BandEQ::Shelf Q53710Fx2BandEQ::highShelf(int32_t freq, int32_t gain) noexcept {
    const float a = attenuation(gain);
    const float t = tanCoefficient(kHighHz[static_cast<size_t>(T::clamp(freq, 0, 25))]);
    if (gain >= 1)
        return quantise(((1 - t) + a * (1 + t)) / (2 * a), (a * (1 + t) - (1 - t)) / (2 * a), -t, 2);
    const float c0 = 2 * a / ((1 - t) + a * (1 + t));
    return quantise(c0, t * c0, (a * (1 + t) - (1 - t)) / (-(1 - t) - a * (1 + t)), 2);
}

// The id test must come before the table lookup. An unknown id returns 0, which is also a valid
// gain.
int32_t Q53710Fx2BandEQ::SetParameter(int32_t id, int32_t value) {
    if (id < 1 || id > 4)
        return 0;
    const int32_t v = T::clamp(value, eqParamDesc[id - 1].minimum, eqParamDesc[id - 1].maximum);
    parameters_.set(id, v);
    return v;
}

void Q53710Fx2BandEQ::UpdateTimeConstants(bool) {}

// Clears the sample history only; parameters and coefficients stay in force.
void Q53710Fx2BandEQ::Reset() {
    channels_ = {};
}

int32_t Q53710Fx2BandEQ::processChannel_(ChannelState& st, int32_t x) const noexcept {
    const int64_t h = T::sat((static_cast<int64_t>(high_.c0) * x + static_cast<int64_t>(high_.c1) * st.previousInput +
                              static_cast<int64_t>(high_.negA) * scaledN(st.previousHigh)) >> 13);
    const int64_t y = T::sat((static_cast<int64_t>(low_.c0) * h + static_cast<int64_t>(low_.c1) * scaledL(st.previousHigh) +
                              static_cast<int64_t>(low_.negA) * scaledN(st.previousLow)) >> 14);
    // previousHigh is both the high shelf's last output and the low shelf's last input, so it may
    // be overwritten only after both sums are done.
    st.previousInput = x;
    st.previousHigh = static_cast<int32_t>(h);
    st.previousLow = static_cast<int32_t>(y);
    return static_cast<int32_t>(y);
}

void Q53710Fx2BandEQ::Process(int16_t** io, uint32_t frames) noexcept {
    int16_t* left = io[0];
    int16_t* right = io[1];
    for (uint32_t n = 0; n < frames; ++n) {
        takeEvents_(n);
        if (parameters_.atStep() && parameters_.takeChange()) {
            low_ = lowShelf(parameters_.get(1), parameters_.get(2));
            high_ = highShelf(parameters_.get(3), parameters_.get(4));
        }
        if (stereo_) {
            left[n] = static_cast<int16_t>(processChannel_(channels_[0], left[n]));
            right[n] = static_cast<int16_t>(processChannel_(channels_[1], right[n]));
        } else {
            // The sum is formed in int and cannot overflow; the shift rounds down, so 3 and 4 give
            // 3.
            left[n] = right[n] = static_cast<int16_t>(processChannel_(channels_[0], (left[n] + right[n]) >> 1));
        }
    }
}

Q53710FxMono2BandEQ::Q53710FxMono2BandEQ() : Q53710Fx2BandEQ(false) {}

const char* Q53710FxMono2BandEQ::getName() {
    return "Mono2BandEQ";
}

Q53710FxStereo2BandEQ::Q53710FxStereo2BandEQ() : Q53710Fx2BandEQ(true) {}

const char* Q53710FxStereo2BandEQ::getName() {
    return "Stereo2BandEQ";
}

} // namespace velmar::VstXEffect

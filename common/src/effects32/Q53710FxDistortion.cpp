/*
 * Overdrives 16-bit samples in 64-bit fixed-point arithmetic. At the top of a frame Process takes
 * due events and pending parameters and advances the gain and level glides, then processChannel_
 * runs the sample through high-pass, gain, shaper, level and equaliser, using the history in its
 * ChannelState. SetParameter stores clamped values that applyParameters_ later turns into targets
 * and coefficients in the render loop. The constructor flag chooses between one channel state and
 * two.
 */
#include "effects32/Q53710FxDistortion.h"

#include "effects32/Q53710FxTables.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace velmar::VstXEffect {

namespace {

using T = Q53710FxTables;
using Fx16Tables = velmar::sorvik::plugin::cadrix::effects::Fx16Tables;

// Row id - 1 belongs to parameter id. SetParameter clamps with these ranges, so the Hpf and PostEQ
// Fc maxima must stay the last indices of their tables.
constexpr ParameterDescription distortionParamDesc[] = {
    {"Gain", 0, 127, 64},      {"Level", 0, 127, 100},       {"Hpf", 0, 34, 21},        {"Gain Shift", 0, 8, 6},
    {"PostEQ Fc", 0, 58, 50},  {"PostEQ Gain", -32, 32, -24}, {"PostEQ Q", 10, 100, 40},
};

constexpr int64_t kMax31 = 2147483647;
// The limits are symmetric, so -2^31 never comes out and the square taken in shape stays below
// 2^62.
inline int64_t sat31(int64_t x) noexcept {
    return x < -kMax31 ? -kMax31 : (x > kMax31 ? kMax31 : x);
}

// Must match eqStr_ entry by entry, since the same index selects the text shown and the frequency
// used: index 50 is 8000 in both.
constexpr std::array<int32_t, 59> kEqFrequency = {
    20,   22,   25,   28,   32,   36,   40,   45,   50,    56,    63,    71,    80,    90,    100,
    112,  125,  140,  160,  180,  200,  224,  250,  280,   315,   400,   450,   500,   560,   630,
    710,  800,  900,  1000, 1120, 1250, 1400, 1600, 1800,  2000,  2240,  2500,  2800,  3150,  4000,
    4500, 5000, 5600, 6300, 7100, 8000, 9000, 10000, 11200, 12500, 14000, 16000, 18000, 20000,
};

} // namespace

const std::array<const char*, 35> Q53710FxDistortionChain::hpfStr_ = {
    "10",  "20",  "22",  "25",  "28",  "32",  "36",  "40",  "45",  "50",  "56",  "63",
    "71",  "80",  "90",  "100", "112", "125", "140", "160", "180", "200", "224", "250",
    "280", "315", "400", "450", "500", "560", "630", "710", "800", "900", "1000",
};

// Rows are {input gain, feedback} over 32768 and share their index with hpfStr_. The gain is half
// of 32768 plus the feedback, as in (32768 + 31820) / 2 = 32294 for "200", which keeps the
// response near 1 at high frequencies.
const std::array<std::array<int32_t, 2>, 35> Q53710FxDistortionChain::hpfCoefTbl_ = {{
    {32744, 32721}, {32721, 32674}, {32716, 32665}, {32709, 32651}, {32702, 32637}, {32693, 32618},
    {32683, 32599}, {32674, 32580}, {32662, 32557}, {32650, 32533}, {32636, 32505}, {32620, 32472},
    {32601, 32434}, {32580, 32392}, {32556, 32345}, {32532, 32297}, {32504, 32240}, {32473, 32179},
    {32437, 32107}, {32390, 32012}, {32342, 31916}, {32294, 31820}, {32236, 31705}, {32173, 31579},
    {32101, 31434}, {32016, 31264}, {31807, 30846}, {31683, 30599}, {31558, 30349}, {31407, 30047},
    {31230, 29692}, {31025, 29282}, {30792, 28816}, {30529, 28291}, {30263, 27759},
}};

const std::array<const char*, 59> Q53710FxDistortionChain::eqStr_ = {
    "20",   "22",   "25",   "28",   "32",   "36",   "40",    "45",    "50",    "56",    "63",    "71",
    "80",   "90",   "100",  "112",  "125",  "140",  "160",   "180",   "200",   "224",   "250",   "280",
    "315",  "400",  "450",  "500",  "560",  "630",  "710",   "800",   "900",   "1000",  "1120",  "1250",
    "1400", "1600", "1800", "2000", "2240", "2500", "2800",  "3150",  "4000",  "4500",  "5000",  "5600",
    "6300", "7100", "8000", "9000", "10000", "11200", "12500", "14000", "16000", "18000", "20000",
};

Q53710FxDistortionChain::Q53710FxDistortionChain(bool stereo) : stereo_(stereo) {
    for (int32_t id = 1; id <= 7; ++id)
        SetParameter(id, distortionParamDesc[id - 1].defaultValue);
    // SetParameter has only stored the defaults; this derives the coefficients, without which the
    // zeroed eq_ would silence the output.
    applyParameters_();
}

int32_t Q53710FxDistortionChain::getNumParameter() {
    return 7;
}

int32_t Q53710FxDistortionChain::getParameter(int32_t id) {
    return parameters_.get(id);
}

std::string Q53710FxDistortionChain::getValueExpression(int32_t id, int32_t value) {
    if (id == 3)
        return hpfStr_[static_cast<size_t>(T::clamp(value, 0, 34))];
    if (id == 5)
        return eqStr_[static_cast<size_t>(T::clamp(value, 0, 58))];
    if (id == 7) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", value / 10.0);
        return text;
    }
    return std::to_string(value);
}

const ParameterDescription* Q53710FxDistortionChain::getParameterDescription(int32_t id) {
    return describe_(distortionParamDesc, 7, id);
}

uint64_t Q53710FxDistortionChain::getMemorySize() {
    return 0;
}

int32_t Q53710FxDistortionChain::gain(int32_t value) noexcept {
    // 31279 and 1489 add up to 32768, so a square of 32767 gives 31278 + 1489 = 32767, and the
    // offset keeps the lowest gain above zero.
    return ((Fx16Tables::square(value) * 31279) >> 15) + 1489;
}

int32_t Q53710FxDistortionChain::level(int32_t value) noexcept {
    return ((Fx16Tables::square(value) * 31489) >> 15) + 1279;
}

std::array<int64_t, 5> Q53710FxDistortionChain::equaliser(int32_t fc, int32_t gainValue, int32_t q) noexcept {
    // A flat setting needs no recursion: b0 just under 1 and zeros elsewhere pass the signal
    // through.
    if (gainValue == 0)
        return {(int64_t{1} << 29) - 1, 0, 0, 0, 0};
    const int32_t f = T::clamp(fc, 0, 58);
    // The gain at the centre frequency is a + 1, and dividing by 40 makes one step half a decibel:
    // -24 gives 10^-0.6 = 0.251, about -12 dB.
    const float a = static_cast<float>(std::pow(10.0, (T::clamp(gainValue, -32, 32)) / 40.0) - 1.0);
    // Q arrives times ten. Scaling it by a + 1 for a cut makes the cut the exact inverse of the
    // boost with the same size and Q.
    const float quality = (static_cast<float>(q) * 0.1f) * (gainValue < 0 ? a + 1.0f : 1.0f);
    const double w = 2.0 * std::numbers::pi * kEqFrequency[static_cast<size_t>(f)] / 44100.0;
    const float s = static_cast<float>(std::sin(w));
    const float c = static_cast<float>(std::cos(w));
    const float c1 = 4.0f * c * quality / (2.0f * quality + s);
    const float c0 = (s - 2.0f * quality) / (2.0f * quality + s);
    const float k = a * (1.0f + c0);
    const float c2 = k / 2.0f + c0;
    // Arguments come in times 2^31 and leave times 2^29, which leaves room for a b0 above 1. The
    // a1 and a2 values carry the sign that lets processChannel_ add the feedback terms.
    const auto fixed = [](double v) { return static_cast<int64_t>(v) >> 2; };
    return {fixed(static_cast<double>(k) * 1073741824.0 + 2147483648.0), fixed(-static_cast<double>(c1) * 2147483648.0),
            fixed(-static_cast<double>(c2) * 2147483648.0), fixed(static_cast<double>(c1) * 2147483648.0),
            fixed(static_cast<double>(c0) * 2147483648.0)};
}

int64_t Q53710FxDistortionChain::shape(int64_t d) noexcept {
    // 26624 / 32768 is 0.8125. The curve peaks at a quarter of full scale when |t| reaches half,
    // then folds back to 0.8125 x 0.1875 = 0.152 at full input.
    const int64_t t = (d * 26624) >> 15;
    const int64_t w = (t * t) >> 31;
    return d > 1 ? sat31(t - w) : sat31(t + w);
}

int32_t Q53710FxDistortionChain::SetParameter(int32_t id, int32_t value) {
    if (id < 1 || id > 7)
        return 0;
    const int32_t v = T::clamp(value, distortionParamDesc[id - 1].minimum, distortionParamDesc[id - 1].maximum);
    parameters_.set(id, v);
    return v;
}

void Q53710FxDistortionChain::applyParameters_() noexcept {
    // Gain and level only get new targets and glide there, while the filter coefficients switch at
    // once. Gain Shift is missing here because Process reads it directly.
    gain_.target = gain(parameters_.get(1));
    level_.target = level(parameters_.get(2));
    const auto& pair = hpfCoefTbl_[static_cast<size_t>(T::clamp(parameters_.get(3), 0, 34))];
    c0_ = pair[0];
    c1_ = pair[1];
    eq_ = equaliser(parameters_.get(5), parameters_.get(6), parameters_.get(7));
}

void Q53710FxDistortionChain::UpdateTimeConstants(bool immediate) {
    immediate_ = immediate;
}

void Q53710FxDistortionChain::Reset() {
    // Pending values go in first, so that settle() works on the new targets.
    if (parameters_.takeChange())
        applyParameters_();
    gain_.settle();
    level_.settle();
    channels_ = {};
}

int32_t Q53710FxDistortionChain::processChannel_(ChannelState& st, int64_t x, int32_t g, int32_t v,
                                                 int32_t shift) noexcept {
    // The current and previous input have equal and opposite weights, so a constant input cancels
    // and the feedback term decays.
    const int64_t h = sat31(((x * c0_) >> 15) + ((st.previousInput * -c0_) >> 15) + ((st.previousHighPass * c1_) >> 15));
    st.previousInput = x;
    st.previousHighPass = h;
    // A smaller right shift is a larger gain: shift 6 multiplies by 64 (36 dB) on top of g /
    // 32768. Saturating here bounds what the shaper receives.
    const int64_t d = sat31((h * g) >> (15 - shift));
    const int64_t y = shape(d);
    const int64_t level = (y * v) >> 15;
    // Coefficients are times 2^29 but the products are shifted by 31, hence the factor 4. The
    // saturated result is what enters the feedback history.
    const int64_t e = sat31(4 * (((eq_[0] * level) >> 31) + ((eq_[1] * st.eqIn[0]) >> 31) + ((eq_[2] * st.eqIn[1]) >> 31) +
                                 ((eq_[3] * st.eqOut[0]) >> 31) + ((eq_[4] * st.eqOut[1]) >> 31)));
    st.eqIn[1] = st.eqIn[0];
    st.eqIn[0] = level;
    st.eqOut[1] = st.eqOut[0];
    st.eqOut[0] = e;
    const int64_t u = e >> 15;
    // The two negative factors cancel in sign and scale by (32766 / 32768)^2, so 10000 becomes
    // 9999.
    return T::sat((-32766 * ((-32766 * u) >> 15)) >> 15);
}

void Q53710FxDistortionChain::Process(int16_t** io, uint32_t frames) noexcept {
    int16_t* left = io[0];
    int16_t* right = io[1];
    for (uint32_t n = 0; n < frames; ++n) {
        takeEvents_(n);
        if (parameters_.atStep() && parameters_.takeChange())
            applyParameters_();
        // The glides advance once per frame, not per channel, so both stereo channels get the same
        // gain.
        const int32_t g = gain_.step(immediate_);
        const int32_t v = level_.step(immediate_);
        const int32_t shift = T::clamp(parameters_.get(4), 0, 8);
        if (stereo_) {
            left[n] = static_cast<int16_t>(processChannel_(channels_[0], static_cast<int64_t>(left[n]) * 16384, g, v, shift));
            right[n] = static_cast<int16_t>(processChannel_(channels_[1], static_cast<int64_t>(right[n]) * 16384, g, v, shift));
        } else {
            // Halving and then multiplying by 32768 gives the same scale as the stereo path's
            // 16384 but drops the lowest bit: 101 is processed as 100.
            const int32_t out = processChannel_(channels_[0], static_cast<int64_t>(left[n] >> 1) * 32768, g, v, shift);
            left[n] = right[n] = static_cast<int16_t>(out);
        }
    }
}

Q53710FxDistortion::Q53710FxDistortion() : Q53710FxDistortionChain(false) {}

const char* Q53710FxDistortion::getName() {
    return "Distortion";
}

Q53710FxStereoDistortion::Q53710FxStereoDistortion() : Q53710FxDistortionChain(true) {}

const char* Q53710FxStereoDistortion::getName() {
    return "StereoDistortion";
}

} // namespace velmar::VstXEffect

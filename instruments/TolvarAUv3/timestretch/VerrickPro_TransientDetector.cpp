/*
 * Finds attacks by asking how far each bin of a new frame lies from where the two frames before it
 * predict it. Process has each band sum those distances into a score and judge it against its own
 * decaying envelope and running median, then checks whether the band's spectral change has grown.
 * Only when more than four bands agree on both are the caller's per-bin countdowns raised;
 * otherwise they run down. Envelope, median and last change carry over between calls, so frames
 * must come once each and in order until a Reset.
 */
#include "VerrickPro_TransientDetector.h"

#include <algorithm>
#include <cmath>

#include "CpuFeatures.h"
#include "PhaseAngles.h"
#include "PhaseAngles8.h"
#include "PhaseWrap.h"

namespace verrickProTSM {

namespace {

// Band edges in Hz. The last band has no entry in kUpper because it ends at half the sample rate.
constexpr std::array<double, VerrickPro_TransientDetector::kBands> kLower = {
    40, 200, 400, 630, 920, 1270, 1720, 2320, 3150, 4400, 6400};
constexpr std::array<double, VerrickPro_TransientDetector::kBands - 1> kUpper = {
    200, 400, 630, 920, 1270, 1720, 2320, 3150, 4400, 6400};

int nearest(double x) noexcept {
    return int(std::round(x));
}

#if defined(__x86_64__)
// ComplexDomainDetail's bins eight at a time while eight fit below `bins`, added to `score`
// bin by bin in order (the changes into `change` alike); `k` is left at the first bin not
// added.
__attribute__((target("avx2"))) float distancesEight(const float* weights, const float* magnitude,
                                                     const float* previousMagnitude, const float* phase,
                                                     const float* previousPhase, const float* phaseTwoBack,
                                                     int bins, int& k, float& change) noexcept {
    using lanes8::F8;
    float score = 0.0f, sum = 0.0f;
    // The bin in a local: through the reference it would be stored every pass.
    int b = 0;
    for (; b + 8 <= bins; b += 8) {
        // A steady partial advances by the same angle every frame: phases 0.5 and then 1.2 predict
        // 1.9.
        const F8 predicted = 2.0f * lanes8::Load(previousPhase + b) - lanes8::Load(phaseTwoBack + b);
        F8 sine, cosine;
        lanes8::sincosLanes(lanes8::Load(phase + b) - predicted, sine, cosine);
        const F8 m = lanes8::Load(magnitude + b);
        // Turned so that the prediction lies on the real axis, the distance needs one sine and
        // cosine per bin instead of two. With equal magnitudes of 1, a phase error of 0 gives
        // distance 0 and one of pi gives 2.
        const F8 re = m * cosine - lanes8::Load(previousMagnitude + b), im = m * sine;
        const F8 d = lanes8::Load(weights + b) * lanes8::sqrtLanes(re * re + im * im);
        // Float addition is not associative: adding the lanes in pairs would round differently
        // from the narrower loops, which also add bin by bin.
        score = (((((((score + d[0]) + d[1]) + d[2]) + d[3]) + d[4]) + d[5]) + d[6]) + d[7];
        // The spectral change in a second sum beside it, so that the two run at once.
        const F8 c = lanes8::Load(weights + b) * (m - lanes8::Load(previousMagnitude + b));
        const F8 e = c * c;
        sum = (((((((sum + e[0]) + e[1]) + e[2]) + e[3]) + e[4]) + e[5]) + e[6]) + e[7];
    }
    k = b;
    change = sum;
    return score;
}

#endif

} // namespace

namespace {

// Bin k weighs k, so bin 0 counts for nothing. The table is built on the first call, which the
// constructor makes.
const std::array<float, VerrickPro_TransientDetector::kBins>& binWeights() noexcept {
    static const auto weights = [] {
        std::array<float, VerrickPro_TransientDetector::kBins> w{};
        for (int k = 0; k < VerrickPro_TransientDetector::kBins; ++k)
            w[size_t(k)] = float(k);
        return w;
    }();
    return weights;
}

} // namespace

// The decay is applied once per frame, about 0.986 at 48000 Hz.
VerrickPro_TransientDetector::VerrickPro_TransientDetector(double sampleRate) noexcept
    : decay_(float(std::pow(10.0, -300.0 / sampleRate))), highBin_(uint16_t(12288000.0 / sampleRate)),
      weights_(binWeights()) {
    const double e = 4096.0 / sampleRate;
    const int c = nearest(245760.0 / sampleRate);
    const auto size = uint16_t(nearest(sampleRate * 7.8125e-5));
    for (int i = 0; i < kBands; ++i) {
        FrequencyBandProcess& band = bands_[size_t(i)];
        // The bands read the weights and the decay through this pointer, so it has to follow the
        // detector should it ever change its address.
        band.detector = this;
        // At 48000 Hz, 40 Hz rounds to bin 3 but the floor c is 5, so the first band covers bins 5
        // to 16.
        band.start = uint16_t(std::max(nearest(kLower[size_t(i)] * e), c));
        const double upper = i + 1 < kBands ? kUpper[size_t(i)] : sampleRate / 2.0;
        band.end = uint16_t(std::min(nearest(upper * e), 2048));
        band.median.SetKernelSize(size, 50.0f);
    }
}

// With previousChange at 0, the first frame afterwards always counts as a rise.
void VerrickPro_TransientDetector::FrequencyBandProcess::Reset() noexcept {
    onset = rise = 0;
    previousChange = 0.0f;
    peakEnvelope = 0.0f;
    median.Reset();
}

void VerrickPro_TransientDetector::Reset() noexcept {
    for (auto& band : bands_)
        band.Reset();
}

float VerrickPro_TransientDetector::FrequencyBandProcess::ComplexDomainDetail(
    const float* weights, const float* magnitude, const float* previousMagnitude, const float* phase,
    const float* previousPhase, const float* phaseTwoBack, int bins, float& change) noexcept {
    // Each bin's distance from its prediction four bins at a time (the sine and cosine of
    // the lanes: the angles, within 4 pi, need no wrapping first), summed bin by bin in order.
    const auto distance = [&](int k) {
        using lanes::F4;
        const F4 predicted = 2.0f * lanes::Load(previousPhase + k) - lanes::Load(phaseTwoBack + k);
        F4 sine, cosine;
        sincosLanes(lanes::Load(phase + k) - predicted, sine, cosine);
        const F4 m = lanes::Load(magnitude + k);
        const F4 re = m * cosine - lanes::Load(previousMagnitude + k), im = m * sine;
        return lanes::Load(weights + k) * sqrtLanes(re * re + im * im);
    };
    float score = 0.0f, sum = 0.0f;
    int k = 0;
#if defined(__x86_64__)
    if (HasAvx2())
        score = distancesEight(weights, magnitude, previousMagnitude, phase, previousPhase, phaseTwoBack,
                               bins, k, sum);
#endif
    // Starts at k, as the wide path has already put the bins below it into sum.
    for (int j = k; j < bins; ++j) {
        // The weight is squared too, and a drop counts like a gain: bin 10 going from 3 to 5 adds
        // 400, as does 5 to 3.
        const float d = weights[j] * (magnitude[j] - previousMagnitude[j]);
        sum += d * d;
    }
    change = sum;
    for (; k + 4 <= bins; k += 4) {
        const lanes::F4 d = distance(k);
        score = (((score + d[0]) + d[1]) + d[2]) + d[3];
    }
    for (; k < bins; ++k) {
        const float predicted = 2.0f * previousPhase[k] - phaseTwoBack[k];
        lanes::F4 sine, cosine;
        // The lanes' sine and cosine even for a single bin, so that the leftover bins get the same
        // approximation as the others.
        sincosLanes(lanes::Splat(phase[k] - predicted), sine, cosine);
        const float re = magnitude[k] * cosine[0] - previousMagnitude[k];
        const float im = magnitude[k] * sine[0];
        score += weights[k] * std::sqrt(re * re + im * im);
    }
    return score;
}

void VerrickPro_TransientDetector::FrequencyBandProcess::ComplexDomain(const float* magnitude,
                                                                       const float* previousMagnitude,
                                                                       const float* phase,
                                                                       const float* previousPhase,
                                                                       const float* phaseTwoBack) noexcept {
    const float s =
        ComplexDomainDetail(detector->weights_.data() + start, magnitude + start, previousMagnitude + start,
                            phase + start, previousPhase + start, phaseTwoBack + start, end - start, change);
    // The envelope is never below s, so v stays within 0 to 1; the floor below avoids 0 / 0 in
    // silence.
    peakEnvelope = std::max(s, peakEnvelope * detector->decay_);
    const float v = s / std::max(peakEnvelope, 1e-6f);
    const float threshold = median.Push(v);
    // With s = 4 and an envelope of 10 decayed to 9.86, v is 0.41, an onset over a median of 0.3
    // (0.39). Over a median above 0.77 no onset is possible.
    onset = v > 1.3f * threshold ? 1 : 0;
}

void VerrickPro_TransientDetector::Process(int16_t* countdown, const float* magnitude,
                                           const float* previousMagnitude, const float* phase,
                                           const float* previousPhase, const float* phaseTwoBack,
                                           float stretchFactor) noexcept {
    for (auto& band : bands_)
        band.ComplexDomain(magnitude, previousMagnitude, phase, previousPhase, phaseTwoBack);
    int votes = 0;
    for (auto& band : bands_) {
        const float change = std::max(band.change, 1e-6f);
        // True when the change exceeds 1.25 times the last one: 100 to 130 gives 0.23, 100 to 120
        // only 0.17.
        band.rise = (change - band.previousChange) / change > 0.2f ? 1 : 0;
        band.previousChange = change;
        votes += band.rise && band.onset ? 1 : 0;
    }
    const int16_t level = stretchFactor >= kLongAttackFactor ? 2 : 1;
    const auto lower = [](int16_t& c) { c = int16_t(std::max(c - 1, 0)); };
    // Too few votes mark nothing, not even in the bands that voted.
    if (votes <= 4) {
        for (int k = 0; k < 2048; ++k)
            lower(countdown[k]);
        return;
    }
    for (const auto& band : bands_) {
        const bool marked = band.rise && band.onset;
        for (int k = band.start; k < band.end; ++k) {
            if (marked)
                countdown[k] = level;
            else
                lower(countdown[k]);
        }
    }
    // Has to follow the band loop, as it overrides it: at 48000 Hz, bins from 256 up take the full
    // level even where their own band was not marked and has just lowered them.
    for (int k = highBin_; k < 2048; ++k)
        countdown[k] = level;
}

} // namespace verrickProTSM

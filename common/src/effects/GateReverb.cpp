/*
 * Mixes a gated room reverb into 16-bit stereo audio in place. A parameter change posts a complete
 * coefficient block, which process picks up between frames; decay, level and input gain then
 * glide, while the gate's own values switch at once. In each frame the dry input drives the gate,
 * the mono sum feeds the network, and the two taps are scaled by gate gain and wet level before
 * they join the dry signal. reset hands the memory block to the network, and process leaves the
 * audio untouched while the network has none.
 */
#include "effects/GateReverb.h"

#include "effects/Fx16RowFit.h"
#include "effects/Fx16Tables.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace velmar::sorvik::plugin::cadrix::effects {

namespace {

constexpr double kFullScaleQ24 = 16777216.0;

// Attack and release run as one-pole steps whose time constant grows with the
// square of the control value; the tables are fitted through their known rows
// in that time-constant domain.
std::array<int32_t, 128> fitOnePoleTable(std::initializer_list<std::pair<int32_t, int32_t>> rows) {
    // tau is in frames, and a row must lie strictly between 0 and 2^24 for the logarithm to work.
    // Release row 40, 16762526, gives a tau of about 1142 frames, or 26 ms at 44.1 kHz.
    return fitTableThroughRows(
        rows, [](int32_t v) { return static_cast<double>(v) * v; },
        [](int32_t y) { return -1.0 / std::log(y / kFullScaleQ24); },
        [](double tau) { return kFullScaleQ24 * std::exp(-1.0 / tau); });
}

} // namespace

// 2147483647 / hold length, the hold time rising with the square of the value
// from 1 ms to 1 s.
const std::array<int32_t, 128> GateReverb::kHoldStep = [] {
    std::array<int32_t, 128> t{};
    for (int32_t v = 0; v < 128; ++v) {
        const double x = v / 127.0;
        const double milliseconds = 1.0 + 999.0 * (x * x);
        // Value 0 gives 48695774, which uses up the full count in about 44 frames; value 127 gives
        // 48695, or about 44100 frames.
        t[v] = static_cast<int32_t>(2147483647.0 / (44.1 * milliseconds));
    }
    return t;
}();

// -60 dB at 1 rising in equal decibel steps to full scale at 127; 0 at 0.
const std::array<int32_t, 128> GateReverb::kThreshold = [] {
    std::array<int32_t, 128> t{};
    // Entry 0 stays zero: the peak is never negative, so at that setting it cannot fall below the
    // threshold.
    for (int32_t v = 1; v < 128; ++v)
        t[v] = static_cast<int32_t>(32767.0 * std::pow(10.0, -3.0 * (127 - v) / 126.0));
    return t;
}();

const std::array<int32_t, 128> GateReverb::kAttack =
    fitOnePoleTable({{0, 1232914}, {1, 2823395}, {2, 6733750}, {127, 16771376}});

const std::array<int32_t, 128> GateReverb::kRelease =
    fitOnePoleTable({{0, 9953194}, {40, 16762526}, {127, 16775755}});

GateReverb::GateReverb() : Fx16Kernel<GateReverb>({30, 100, 85, 80, 63, 0, 40}) {
    live_ = computeCoefficients(parameters_.data());
    applyLive_();
    decay_.settle();
    level_.settle();
    inputGain_.settle();
}

GateReverb::Coefficients GateReverb::computeCoefficients(const int32_t* p) noexcept {
    using T = Fx16Tables;
    Coefficients c;
    c.holdStep = kHoldStep[T::index(p[0])];
    c.level = T::square(p[1]);
    c.threshold = kThreshold[T::index(p[2])];
    c.inputGain = T::square(p[3]) >> 2;
    // Ranges from 20480 to 30719, or 0.625 to 0.94 in Q15, so the comb gain stays below unity at
    // every setting.
    c.decay = (T::inverseSquare(p[4]) * 5 >> 4) + 20480;
    c.attack = 16777215 - kAttack[T::index(p[5])];
    c.release = kRelease[T::index(p[6])];
    return c;
}

int GateReverb::setParameter(unsigned long index, int value) noexcept {
    if (!storeParameter_(index, value))
        return 0;
    pending_.post(computeCoefficients(parameters_.data()));
    return value;
}

void GateReverb::applyLive_() noexcept {
    decay_.target = live_.decay;
    level_.target = live_.level;
    inputGain_.target = live_.inputGain;
}

void GateReverb::reset() noexcept {
    network_.assign(memory_);
    applyLive_();
    decay_.settle();
    level_.settle();
    inputGain_.settle();
    gateState_ = GateState::kHolding;
    gateGain_ = 32767;
    hold_ = kHoldFull;
    peak_ = 0;
}

void GateReverb::updateGate_(int32_t left, int32_t right) noexcept {
    int32_t peak = peak_ * 32741 >> 15;
    peak = std::max(peak, std::max(std::abs(left), std::abs(right)));
    peak_ = peak;
    if (peak < live_.threshold) {
        if (gateState_ == GateState::kReleasing) {
            // The product needs 64 bits. Because release is below 2^24 and the shift rounds down,
            // a nonzero gain loses at least 1 each frame and ends at exactly 0.
            gateGain_ = static_cast<int32_t>(int64_t{gateGain_} * live_.release >> 24);
        } else {
            gateState_ = GateState::kHolding;
            hold_ -= live_.holdStep;
            if (hold_ < 0) {
                hold_ = kHoldFull;
                gateState_ = GateState::kReleasing;
            }
        }
    } else if (gateState_ == GateState::kHolding) {
        // A new peak during the hold refills the counter, less one step, and leaves the gain where
        // it was.
        hold_ = kHoldFull - live_.holdStep;
    } else {
        hold_ = kHoldFull;
        gateState_ = GateState::kOpen;
        // Aiming at 39320, about 1.2 times full scale, makes the curve reach 32767 in finite time.
        // With 32767 as the target, the slowest attack (5839) would stall 2873 short, since 2873 *
        // 5839 >> 24 is 0.
        const int64_t opened = gateGain_ + ((39320 - int64_t{gateGain_}) * live_.attack >> 24);
        gateGain_ = static_cast<int32_t>(std::min<int64_t>(opened, 32767));
    }
}

void GateReverb::process(short** io, unsigned int frames) noexcept {
    if (!network_.hasMemory())
        return;
    short* left = io[0];
    short* right = io[1];
    for (unsigned int i = 0; i < frames; ++i) {
        decodeEvents(i);
        if (pending_.take(live_))
            applyLive_();
        const int32_t decay = decay_.step(fast_);
        const int32_t level = level_.step(fast_);
        const int32_t inputGain = inputGain_.step(fast_);
        const int32_t l = left[i];
        const int32_t r = right[i];
        // The gate listens to the dry input, so the input gain control does not shift the level at
        // which it opens.
        updateGate_(l, r);
        const int32_t in = Fx16Tables::clampSample(inputGain * (l + r) >> 15);
        const RoomReverbNetwork::Taps taps = network_.step(in, decay);
        const int32_t gatedA = taps.a * gateGain_ >> 15;
        const int32_t gatedB = taps.b * gateGain_ >> 15;
        const int32_t wetL = (level * gatedA >> 15) * RoomReverbNetwork::kLeftScale >> 15;
        const int32_t wetR = level * gatedB >> 15;
        left[i] = static_cast<short>(Fx16Tables::clampSample(l + wetL));
        right[i] = static_cast<short>(Fx16Tables::clampSample(r + wetR));
    }
}

} // namespace velmar::sorvik::plugin::cadrix::effects

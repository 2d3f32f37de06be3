#include "effects/CombFilter.h"

#include "effects/Fx16RowFit.h"
#include "effects/Fx16Tables.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace velmar::sorvik::plugin::cadrix::effects {

namespace {

constexpr int64_t kQ30Limit = 1073741823;

} // namespace

// The period of the note v semitones above 32.70 Hz, in Q15 samples.
const std::array<int32_t, 128>& CombFilter::pitchTable() {
    static const auto table = fitTableThroughRows(
        {{0, 44187388}, {64, 1095986}, {127, 28800}}, [](int32_t v) { return double(v); },
        [](int32_t y) { return std::log(double(y)); }, [](double y) { return std::exp(y); });
    return table;
}

// An S-curve through the known rows, followed linearly in the logit domain
// (log(p / (1 - p))), in which it is nearly straight between the rows.
const std::array<int32_t, 256>& CombFilter::feedbackTable() {
    static const auto table = [] {
        constexpr double kOne = 2147483648.0;
        const std::pair<int32_t, int32_t> rows[] = {
            {40, 8},           {50, 41085},       {64, 16989991},    {96, 1002136954},  {128, 1904584268},
            {160, 2107268893}, {192, 2141099675}, {224, 2146476973}, {254, 2147305656},
        };
        const auto logit = [&](double y) {
            const double p = y / kOne;
            return std::log(p / (1.0 - p));
        };
        const auto fromLogit = [&](double z) { return kOne / (1.0 + std::exp(-z)); };
        std::array<int32_t, 256> t{};
        for (size_t r = 0; r + 1 < std::size(rows); ++r) {
            const auto [v0, y0] = rows[r];
            const auto [v1, y1] = rows[r + 1];
            const double z0 = logit(y0), z1 = logit(y1);
            for (int32_t v = v0; v < v1; ++v)
                t[v] = static_cast<int32_t>(std::lround(fromLogit(z0 + (z1 - z0) * (v - v0) / (v1 - v0))));
        }
        t[254] = 2147305656;
        // The sum of two 7-bit values never reaches 255; keep the last row's slope anyway.
        const double z253 = logit(t[253]), z254 = logit(t[254]);
        t[255] = static_cast<int32_t>(std::min(std::lround(fromLogit(2.0 * z254 - z253)), 2147483647L));
        t[39] = 1; // between the silent rows and the first known one
        return t;
    }();
    return table;
}

CombFilter::CombFilter() : Fx16Kernel<CombFilter>({64, 64}) {
    pitchTable();
    feedbackTable();
    updateTargets_();
    delay_ = delayTarget_.load();
    feedback_ = feedbackTarget_.load();
}

int32_t CombFilter::setParameter(unsigned long index, int32_t value) {
    if (!storeParameter_(index, value))
        return 0;
    updateTargets_();
    return value;
}

void CombFilter::updateTargets_() noexcept {
    const int32_t pitch = Fx16Tables::index(parameters_[0]);
    const int32_t amount = Fx16Tables::index(parameters_[1]);
    delayTarget_.store(pitchTable()[pitch], std::memory_order_relaxed);
    feedbackTarget_.store(feedbackTable()[pitch + amount], std::memory_order_relaxed);
}

void CombFilter::reset() noexcept {
    previous_ = {0, 0};
}

void CombFilter::process(int16_t** io, uint32_t frames) noexcept {
    for (uint32_t i = 0; i < frames; ++i) {
        decodeEvents(i);
        delay_ = (delay_ * 4168 + int64_t{delayTarget_.load(std::memory_order_relaxed)} * 28599) >> 15;
        feedback_ =
            (feedback_ * 328 + int64_t{feedbackTarget_.load(std::memory_order_relaxed)} * 32439) >> 15;
        const int64_t fraction = delay_ & 0x7fff;
        const int64_t eta = ((32767 - fraction) << 15) / (32767 + fraction);
        const int32_t older = (read_ - 1) & (kLineLength - 1);
        for (int c = 0; c < 2; ++c) {
            auto& line = lines_[c];
            const int64_t w = int64_t{io[c][i]} * 32768 + ((int64_t{previous_[c]} * feedback_) >> 31);
            io[c][i] = static_cast<int16_t>(Fx16Tables::clampSample(static_cast<int32_t>(w >> 15)));
            line[write_] = static_cast<int32_t>(w);
            // The all-pass correction is added at the sample scale to a Q30
            // value, so the comb is in effect tuned to whole frames.
            const int64_t h = line[read_];
            const int64_t l = line[older];
            const int64_t correction = (eta * ((h >> 15) - (int64_t{previous_[c]} >> 15))) >> 15;
            previous_[c] = static_cast<int32_t>(std::clamp(l + correction, -kQ30Limit, kQ30Limit));
        }
        read_ = (write_ + 1 - static_cast<int32_t>(delay_ >> 15)) & (kLineLength - 1);
        write_ = (write_ + 1) & (kLineLength - 1);
    }
}

} // namespace velmar::sorvik::plugin::cadrix::effects

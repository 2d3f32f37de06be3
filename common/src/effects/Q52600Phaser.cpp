#include "effects/Q52600Phaser.h"

#include "effects/Fx16Tables.h"

#include <algorithm>
#include <cstdlib>

namespace velmar::sorvik::plugin::cadrix::effects {

namespace {

using T = Fx16Tables;

constexpr int32_t leak(int32_t x) noexcept {
    return (((x * -32766) >> 15) * -32766) >> 15;
}

} // namespace

Q52600Phaser::Q52600Phaser() : Fx16Kernel<Q52600Phaser>({30, 63, 120, 40, 64}) {
    for (unsigned long i = 0; i < parameters_.size(); ++i)
        setParameter(i, parameters_[i]);
    reset();
}

int Q52600Phaser::setParameter(unsigned long index, int value) noexcept {
    if (index >= getParameterCount())
        return 0;
    const int v = index <= 2 ? (value & 0x7f) : std::clamp(value, -127, 127);
    storeParameter_(index, v);
    const int sign = v < 0 ? -1 : 1;
    switch (index) {
    case 0:
        increment_.store(T::lfoRate(v), std::memory_order_relaxed);
        break;
    case 1:
        depthTarget_.store(T::linear(v) * 16102 >> 15, std::memory_order_relaxed);
        break;
    case 2: {
        const int32_t c = T::linear(v) * 32767 >> 15;
        centreTarget_.store(c * c >> 15, std::memory_order_relaxed);
        break;
    }
    case 3:
        feedbackTarget_.store(sign * (T::inverseSquare(std::abs(v)) * 32440 >> 15), std::memory_order_relaxed);
        break;
    default:
        mixTarget_.store(sign * T::linear(std::abs(v)), std::memory_order_relaxed);
        break;
    }
    return v;
}

void Q52600Phaser::loadTargets_() noexcept {
    centre_.target = centreTarget_.load(std::memory_order_relaxed);
    depth_.target = depthTarget_.load(std::memory_order_relaxed);
    feedback_.target = feedbackTarget_.load(std::memory_order_relaxed);
    mix_.target = mixTarget_.load(std::memory_order_relaxed);
}

void Q52600Phaser::reset() noexcept {
    for (auto& lane : lanes_)
        lane.fill(0);
    phase_ = 0;
    loadTargets_();
    for (Fx16Glide* g : {&centre_, &depth_, &feedback_, &mix_})
        g->settle();
}

void Q52600Phaser::process(short** io, unsigned int frames) noexcept {
    short* left = io[0];
    short* right = io[1];
    for (unsigned int i = 0; i < frames; ++i) {
        decodeEvents(i);
        loadTargets_();
        const int32_t centre = centre_.step(fast_);
        const int32_t depth = depth_.step(fast_);
        const int32_t feedback = feedback_.step(fast_);
        const int32_t mix = mix_.step(fast_);

        phase_ += increment_.load(std::memory_order_relaxed);
        const int32_t lanePhase[2] = {static_cast<int32_t>(phase_),
                                      static_cast<int32_t>(phase_ + kRightLaneOffset)};
        const int32_t x = (left[i] + right[i]) >> 1;
        int32_t out[2];
        for (int lane = 0; lane < 2; ++lane) {
            const int32_t tri =
                static_cast<int32_t>(std::min<int64_t>(std::abs(int64_t{lanePhase[lane]}) >> 16, 32767));
            const int32_t a = centre - (tri * depth >> 15);
            auto& s = lanes_[lane];
            const int32_t u0 = T::clampSample(x + (s[2] * -feedback >> 15));
            const int32_t y1 = T::clampSample(leak(s[0]) + (a * leak(s[1]) >> 15) - (a * u0 >> 15));
            const int32_t y2 = T::clampSample(leak(s[1]) + (a * leak(s[2]) >> 15) - (a * y1 >> 15));
            const int32_t y3 = T::clampSample(leak(s[2]) + (a * leak(s[3]) >> 15) - (a * y2 >> 15));
            const int32_t y4 = T::clampSample(leak(s[3]) + (a * leak(s[4]) >> 15) - (a * y3 >> 15));
            s = {u0, y1, y2, y3, y4};
            out[lane] = T::clampSample(((32767 - std::abs(mix)) * x >> 15) + (y4 * mix >> 15));
        }
        left[i] = static_cast<short>(out[0]);
        right[i] = static_cast<short>(out[1]);
    }
}

} // namespace velmar::sorvik::plugin::cadrix::effects

#pragma once

// Stereo phaser from a mono sum: per channel four first-order all-passes in
// series, swept by a triangle LFO (the right lane about 17.5 degrees ahead),
// with negative feedback taken after the second stage. Parameters: 0 rate,
// 1 depth, 2 centre, 3 feedback, 4 mix (negative mixes invert the wet part).

#include "effects/Fx16Glide.h"
#include "effects/Fx16Kernel.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace velmar::sorvik::plugin::cadrix::effects {

class Q52600Phaser : public Fx16Kernel<Q52600Phaser> {
public:
    static constexpr uint32_t kRightLaneOffset = 208732160;

    Q52600Phaser();

    int setParameter(unsigned long index, int value) noexcept;
    void reset() noexcept;
    void process(short** io, unsigned int frames) noexcept;

    uint32_t getIncrement() const noexcept { return increment_.load(std::memory_order_relaxed); }
    int32_t getCentre() const noexcept { return centreTarget_.load(std::memory_order_relaxed); }
    int32_t getDepth() const noexcept { return depthTarget_.load(std::memory_order_relaxed); }
    int32_t getFeedback() const noexcept { return feedbackTarget_.load(std::memory_order_relaxed); }
    int32_t getMix() const noexcept { return mixTarget_.load(std::memory_order_relaxed); }

private:
    void loadTargets_() noexcept;

    std::atomic<uint32_t> increment_ = 0;
    std::atomic<int32_t> centreTarget_ = 0;
    std::atomic<int32_t> depthTarget_ = 0;
    std::atomic<int32_t> feedbackTarget_ = 0;
    std::atomic<int32_t> mixTarget_ = 0;
    Fx16Glide centre_;
    Fx16Glide depth_;
    Fx16Glide feedback_;
    Fx16Glide mix_;
    uint32_t phase_ = 0;
    // Per lane: the input node and the outputs of the four stages.
    std::array<std::array<int32_t, 5>, 2> lanes_{};
};

} // namespace velmar::sorvik::plugin::cadrix::effects

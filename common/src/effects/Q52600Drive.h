#pragma once

// Stereo drive: a pre-emphasis of the previous input, a resonant feedback of
// 0.73 x drive and a soft knee that bends the excess above a threshold down by
// 0.8 x excess^2. Parameters: 0 drive, 1 output level.

#include "effects/Fx16Glide.h"
#include "effects/Fx16Kernel.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace velmar::sorvik::plugin::cadrix::effects {

class Q52600Drive : public Fx16Kernel<Q52600Drive> {
public:
    Q52600Drive();

    int setParameter(unsigned long index, int value) noexcept;
    void reset() noexcept;
    void process(short** io, unsigned int frames) noexcept;

    int32_t getDriveTarget() const noexcept { return driveTarget_.load(std::memory_order_relaxed); }
    int32_t getLevelTarget() const noexcept { return levelTarget_.load(std::memory_order_relaxed); }
    // Knee threshold for a drive target: 0.6 of full scale at 0, 0 from 19661 up.
    static int32_t thresholdOf(int32_t driveTarget) noexcept {
        return driveTarget < 19661 ? 19660 - driveTarget : 0;
    }

private:
    void loadTargets_() noexcept;

    std::atomic<int32_t> driveTarget_ = 0;
    std::atomic<int32_t> levelTarget_ = 0;
    Fx16Glide drive_;
    Fx16Glide level_;
    Fx16Glide threshold_;
    std::array<int32_t, 2> previousProduct_{};
    std::array<int32_t, 2> previousOutput_{};
};

} // namespace velmar::sorvik::plugin::cadrix::effects

// A moving median (or other percentile) over the last `size` values, at most eight: the
// history in arrival order beside the same values kept sorted.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "FatalCheck.h"

namespace verrickProTSM {

class MovingMedian {
public:
    static constexpr uint16_t MaxKernelSize = 8;

    void SetKernelSize(uint16_t size, float percentile) noexcept {
        VERRICK_FATAL_CHECK(size - 1 > 0, "size-1>0", "SetKernelSize", "MovingMedian");
        VERRICK_FATAL_CHECK(size <= MaxKernelSize, "size <= MaxKernelSize", "SetKernelSize", "MovingMedian");
        size_ = size;
        percentile_ = percentile;
        mIndex = uint16_t(double(float(size) * percentile) * 0.01);
        VERRICK_FATAL_CHECK(mIndex < size, "mIndex < size", "SetKernelSize", "MovingMedian");
        Reset();
    }
    void Reset() noexcept {
        history_.fill(0.0f);
        sorted_.fill(0.0f);
    }
    // Adds the newest value and returns the percentile of the window that includes it.
    float Push(float v) noexcept {
        float* begin = sorted_.data();
        float* end = begin + size_;
        float* oldest = std::lower_bound(begin, end, history_[0]);
        if (oldest != end) {
            std::copy(oldest + 1, end, oldest);
        }
        *(end - 1) = 0.0f;
        std::copy(history_.begin() + 1, history_.begin() + size_, history_.begin());
        history_[size_t(size_ - 1)] = v;
        float* at = std::lower_bound(begin, end - 1, v);
        std::copy_backward(at, end - 1, end);
        *at = v;
        return sorted_[mIndex];
    }
    uint16_t size() const noexcept { return size_; }
    uint16_t index() const noexcept { return mIndex; }

private:
    std::array<float, MaxKernelSize> history_{};
    std::array<float, MaxKernelSize> sorted_{};
    uint16_t mIndex = 4;
    uint16_t size_ = 8;
    float percentile_ = 50.0f;
};

} // namespace verrickProTSM

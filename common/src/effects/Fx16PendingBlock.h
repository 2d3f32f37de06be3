#pragma once

// Hands coefficients computed on a parameter thread to the audio loop: post()
// writes them under the mutex and raises the pending flag; the loop takes them
// at every 64th frame, so the mutex is taken at most once per 64 frames.

#include <atomic>
#include <cstdint>
#include <mutex>

namespace velmar::sorvik::plugin::cadrix::effects {

template <class Coefficients> class Fx16PendingBlock {
public:
    static constexpr uint32_t kHandOverInterval = 64;

    void post(const Coefficients& coefficients) {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        pending_ = coefficients;
        pendingFlag_.store(true, std::memory_order_release);
    }

    // At frame i of a block: copies the pending block into live when i is a
    // multiple of 64 and a block is pending. True when live changed.
    bool takeAt(uint32_t frame, Coefficients& live) noexcept {
        if (frame % kHandOverInterval != 0 || !pendingFlag_.load(std::memory_order_acquire))
            return false;
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        if (!pendingFlag_.load(std::memory_order_relaxed))
            return false;
        live = pending_;
        pendingFlag_.store(false, std::memory_order_relaxed);
        return true;
    }

    bool isPending() const noexcept { return pendingFlag_.load(std::memory_order_acquire); }

private:
    std::recursive_mutex mutex_;
    Coefficients pending_{};
    std::atomic<bool> pendingFlag_ = false;
};

} // namespace velmar::sorvik::plugin::cadrix::effects

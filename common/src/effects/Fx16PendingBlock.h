#pragma once

// Hands coefficients computed on a parameter thread to the audio loop: post()
// writes them under the mutex and raises the pending flag; the loop takes them
// at every 64th frame it processes, so the mutex is taken at most once per 64
// frames. The frames are counted across Process calls, so the hand-over lands
// on the same frames whatever the lengths of the calls.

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

    // Once per frame of the audio loop: copies the pending block into live when
    // the frame is a multiple of 64 in the running count and a block is
    // pending. True when live changed.
    bool take(Coefficients& live) noexcept {
        const bool due = atHandOver();
        frame_ = (frame_ + 1) % kHandOverInterval;
        return due && takeNow(live);
    }

    // True when the next take() falls on a hand-over frame.
    bool atHandOver() const noexcept { return frame_ == 0; }

    // Copies the pending block into live at once, outside the frame count.
    bool takeNow(Coefficients& live) noexcept {
        if (!pendingFlag_.load(std::memory_order_acquire))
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
    uint32_t frame_ = 0; // frames taken since the last hand-over frame
};

} // namespace velmar::sorvik::plugin::cadrix::effects

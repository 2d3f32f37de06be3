#pragma once

// The raw parameter values of an effect, written on any thread and read by the
// render thread without a lock: each value is an atomic, and a change counter
// tells the render thread to recompute what it derives from them at its next
// coefficient step. A write that lands while the render thread recomputes
// bumps the counter again, so the next step picks it up.

#include <array>
#include <atomic>
#include <cstdint>

namespace velmar::VstXEffect {

template <size_t Count> class Q53710FxParameterStore {
public:
    static constexpr int32_t kCount = static_cast<int32_t>(Count);
    static constexpr uint32_t kStepInterval = 64;

    explicit Q53710FxParameterStore(const std::array<int32_t, Count>& initial = {}) {
        for (size_t i = 0; i < Count; ++i)
            values_[i].store(initial[i], std::memory_order_relaxed);
    }

    // Parameter ids count from 1; false for an id outside 1..Count.
    bool set(int32_t id, int32_t value) noexcept {
        if (id < 1 || id > kCount)
            return false;
        values_[static_cast<size_t>(id - 1)].store(value, std::memory_order_relaxed);
        changes_.fetch_add(1, std::memory_order_release);
        return true;
    }
    // Marks a change of something else the derived values depend on (the tempo).
    void touch() noexcept { changes_.fetch_add(1, std::memory_order_release); }
    // 0 for an id outside 1..Count.
    int32_t get(int32_t id) const noexcept {
        return id >= 1 && id <= kCount ? values_[static_cast<size_t>(id - 1)].load(std::memory_order_relaxed) : 0;
    }
    // Render thread, once per frame: true on every 64th frame, counted across
    // Process calls, so coefficient steps land on the same frames whatever the
    // lengths of the calls.
    bool atStep() noexcept {
        const bool due = frame_ == 0;
        frame_ = (frame_ + 1) % kStepInterval;
        return due;
    }

    // Render thread: true once after each batch of writes.
    bool takeChange() noexcept {
        const uint32_t changes = changes_.load(std::memory_order_acquire);
        if (changes == seen_)
            return false;
        seen_ = changes;
        return true;
    }

private:
    std::array<std::atomic<int32_t>, Count> values_{};
    std::atomic<uint32_t> changes_ = 1; // the initial values count as a change
    uint32_t seen_ = 0;
    uint32_t frame_ = 0; // frames since the last coefficient step
};

} // namespace velmar::VstXEffect

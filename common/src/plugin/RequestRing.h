#pragma once

// Bounded ring through which the main thread and the render thread hand requests to
// the render thread's processor. Any number of threads may push at the same moment;
// exactly one thread consumes. Each slot carries a sequence number: a producer claims
// a position with a compare-and-swap, fills the slot and then publishes it by storing
// the slot's sequence, so the consumer never sees a half-written entry and never
// waits for a lock. A ring of capacity C (at least 3) holds at most C - 1 waiting
// entries; a push into a full ring drops the entry. Slots are allocated once, at
// construction.

#include <atomic>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace velmar::pelk {

template <typename T> class RequestRing {
public:
    RequestRing(int32_t capacity, const T& fill)
        : capacity_(capacity > 3 ? capacity : 3), slotCount_(uint64_t(capacity_ - 1)),
          slots_(std::make_unique<Slot[]>(slotCount_)) {
        for (uint64_t i = 0; i < slotCount_; ++i) {
            slots_[i].entry = fill;
            slots_[i].sequence.store(i, std::memory_order_relaxed);
        }
    }
    explicit RequestRing(int32_t capacity) : RequestRing(capacity, T{}) {}

    RequestRing(const RequestRing&) = delete;
    RequestRing& operator=(const RequestRing&) = delete;

    // Any thread. False when the ring is full and the entry was dropped.
    bool push(const T& entry) noexcept(std::is_nothrow_copy_assignable_v<T>) {
        uint64_t position = write_.load(std::memory_order_relaxed);
        for (;;) {
            Slot& slot = slots_[position % slotCount_];
            const uint64_t sequence = slot.sequence.load(std::memory_order_acquire);
            const int64_t lag = int64_t(sequence - position);
            if (lag == 0) {
                if (write_.compare_exchange_weak(position, position + 1, std::memory_order_relaxed))
                    break;
            } else if (lag < 0) {
                return false; // the consumer has not yet freed this slot
            } else {
                position = write_.load(std::memory_order_relaxed);
            }
        }
        Slot& slot = slots_[position % slotCount_];
        slot.entry = entry;
        slot.sequence.store(position + 1, std::memory_order_release);
        return true;
    }

    // Consumer only. The oldest published entry, or null when there is none; the
    // consumer may read or move from it until it calls popFront.
    T* front() noexcept {
        Slot& slot = slots_[read_ % slotCount_];
        if (slot.sequence.load(std::memory_order_acquire) != read_ + 1)
            return nullptr;
        return &slot.entry;
    }

    // Consumer only: releases the entry front() returned.
    void popFront() noexcept {
        Slot& slot = slots_[read_ % slotCount_];
        if (slot.sequence.load(std::memory_order_acquire) != read_ + 1)
            return;
        slot.sequence.store(read_ + slotCount_, std::memory_order_release);
        ++read_;
    }

    // Consumer only. False when the ring is empty.
    bool pop(T& out) noexcept(std::is_nothrow_move_assignable_v<T>) {
        T* entry = front();
        if (entry == nullptr)
            return false;
        out = std::move(*entry);
        popFront();
        return true;
    }

    // Consumer only.
    bool empty() const noexcept {
        return slots_[read_ % slotCount_].sequence.load(std::memory_order_acquire) != read_ + 1;
    }
    int32_t capacity() const noexcept { return capacity_; }

private:
    struct Slot {
        std::atomic<uint64_t> sequence{0};
        T entry{};
    };

    int32_t capacity_ = 3;
    uint64_t slotCount_ = 2; // the sequence scheme needs at least two slots
    std::unique_ptr<Slot[]> slots_;
    std::atomic<uint64_t> write_{0};
    uint64_t read_ = 0; // touched by the consumer only
};

} // namespace velmar::pelk

#pragma once

// Lock-free single-producer, single-consumer ring. One slot always stays
// empty, so a ring of capacity C holds at most C - 1 entries; a push into a
// full ring drops the entry. Push and pop never allocate.

#include <atomic>
#include <cstdint>
#include <memory>

namespace velmar::pelk {

template <typename T> class RingBuffer {
public:
    explicit RingBuffer(uint64_t capacity)
        : capacity_(capacity > 0 ? capacity : 1), entries_(std::make_unique<T[]>(capacity_)) {}

    RingBuffer(const RingBuffer&) = delete;
    RingBuffer& operator=(const RingBuffer&) = delete;

    // Producer side. False when the ring is full and the entry was dropped.
    bool push(const T& entry) noexcept {
        const uint64_t write = write_.load(std::memory_order_relaxed);
        const uint64_t next = (write + 1) % capacity_;
        if (next == read_.load(std::memory_order_acquire))
            return false;
        entries_[next] = entry;
        write_.store(next, std::memory_order_release);
        return true;
    }

    // Consumer side. False when the ring is empty.
    bool pop(T& entry) noexcept {
        const uint64_t read = read_.load(std::memory_order_relaxed);
        if (read == write_.load(std::memory_order_acquire))
            return false;
        const uint64_t next = (read + 1) % capacity_;
        entry = entries_[next];
        read_.store(next, std::memory_order_release);
        return true;
    }

    bool empty() const noexcept {
        return read_.load(std::memory_order_acquire) == write_.load(std::memory_order_acquire);
    }

    uint64_t capacity() const noexcept { return capacity_; }

private:
    uint64_t capacity_ = 1;
    std::unique_ptr<T[]> entries_;
    std::atomic<uint64_t> write_{0};
    std::atomic<uint64_t> read_{0};
};

} // namespace velmar::pelk

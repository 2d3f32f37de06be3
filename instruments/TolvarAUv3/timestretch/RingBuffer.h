// A multichannel ring of `Size` slots per channel (2^Order unless given). One slot always
// separates the reader from the writer: after a reset the read index is 0 and the write index
// 1, so the first value read is the zero in slot 0 and the ring holds at most Size - 2 values.
// Nothing reads a slot before it is written but slot 0, so a reset clears that one alone:
// the slots a short note never reaches stay out of memory.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

namespace DspToolLibrary {

template <typename T, unsigned Order, unsigned Channels, uint32_t Size = (1u << Order)> class RingBuffer {
public:
    static constexpr uint32_t kSize = Size;
    static_assert(kSize >= 3);

    RingBuffer() noexcept { Reset(); }

    void Reset() noexcept {
        read_ = 0;
        write_ = 1;
        for (auto& channel : data_)
            channel[0] = T(0);
    }
    uint32_t Readable() const noexcept { return (write_ + kSize - read_ - 1) % kSize; }
    uint32_t Free() const noexcept { return (read_ + kSize - write_ - 1) % kSize; }

    // Writes min(n, Free()) values of every channel; returns the count written.
    uint32_t Write(const T* const* source, uint32_t n) noexcept {
        n = std::min(n, Free());
        // Up to the end of the slots, then on from the first.
        const uint32_t first = std::min(n, kSize - write_);
        for (unsigned c = 0; c < Channels; ++c) {
            std::copy_n(source[c], first, data_[c].data() + write_);
            std::copy_n(source[c] + first, n - first, data_[c].data());
        }
        write_ = (write_ + n) % kSize;
        return n;
    }
    uint32_t WriteZeros(uint32_t n) noexcept {
        n = std::min(n, Free());
        const uint32_t first = std::min(n, kSize - write_);
        for (unsigned c = 0; c < Channels; ++c) {
            std::fill_n(data_[c].data() + write_, first, T(0));
            std::fill_n(data_[c].data(), n - first, T(0));
        }
        write_ = (write_ + n) % kSize;
        return n;
    }
    // Copies n values from the read position on without consuming them (n <= Readable()).
    void Peek(T* const* target, uint32_t n) const noexcept {
        // A few values (a frame a sample) one by one; runs in two copies.
        if (n <= 16) {
            for (unsigned c = 0; c < Channels; ++c)
                for (uint32_t i = 0; i < n; ++i)
                    target[c][i] = data_[c][(read_ + i) % kSize];
            return;
        }
        const uint32_t first = std::min(n, kSize - read_);
        for (unsigned c = 0; c < Channels; ++c) {
            std::copy_n(data_[c].data() + read_, first, target[c]);
            std::copy_n(data_[c].data(), n - first, target[c] + first);
        }
    }
    // Peek of n values of the first `channels` channels, each times scale[i] (n <= Readable()).
    void PeekScaled(T* const* target, uint32_t n, const T* scale,
                    unsigned channels = Channels) const noexcept {
        const uint32_t first = std::min(n, kSize - read_);
        for (unsigned c = 0; c < channels; ++c) {
            const T* from = data_[c].data() + read_;
            T* to = target[c];
            for (uint32_t i = 0; i < first; ++i)
                to[i] = from[i] * scale[i];
            for (uint32_t i = first; i < n; ++i)
                to[i] = data_[c][i - first] * scale[i];
        }
    }
    void Advance(uint32_t n) noexcept { read_ = (read_ + std::min(n, Readable())) % kSize; }
    // The next value of every channel into frame[c], consumed; false, with the frame
    // untouched, when none is readable.
    bool ReadFrame(T* frame) noexcept {
        if (Readable() == 0)
            return false;
        for (unsigned c = 0; c < Channels; ++c)
            frame[c] = data_[c][read_];
        read_ = (read_ + 1) % kSize;
        return true;
    }
    // Copies min(n, Readable()) values and consumes them; returns the count.
    uint32_t Read(T* const* target, uint32_t n) noexcept {
        n = std::min(n, Readable());
        Peek(target, n);
        read_ = (read_ + n) % kSize;
        return n;
    }

private:
    // Written before it is read (see Reset): left uninitialised.
    std::array<std::array<T, kSize>, Channels> data_;
    uint32_t read_ = 0;
    uint32_t write_ = 1;
};

} // namespace DspToolLibrary

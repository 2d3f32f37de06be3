/*
 * Keeps the latest samples of every lane in a ring of slots that all lanes share: one write
 * position and one newest slot serve them all. Appending fills generation 0 and turns the ring
 * when it is full, while readers get pointers straight into the storage, whose contents change
 * with later appends.
 */
#include "BrenikBufferManager.h"

#include <algorithm>

BrenikBufferManager::BrenikBufferManager(unsigned int)
    : samples_(new float[size_t(kChannels) * kGenerations * kLength]()) {}

float* BrenikBufferManager::buffer_(int channel, int generation) const noexcept {
    // With newest_ at 3, generation 1 is slot (3 + 1) % 4 = 0.
    const int slot = (newest_ + generation) % kGenerations;
    return samples_.get() + (size_t(channel) * kGenerations + size_t(slot)) * kLength;
}

const float* BrenikBufferManager::GetDrawBuffer(int channel, int generation) const noexcept {
    if (channel < 0 || channel >= kChannels || generation < 0 || generation >= kGenerations) return nullptr;
    return buffer_(channel, generation);
}

void BrenikBufferManager::CopyAudioDataToDrawBuffer(float** channels, unsigned int n) noexcept {
    if (!channels || n == 0) return;
    unsigned int i = 0;
    while (i < n) {
        // The turn waits for the next sample, so position_ can rest at 512 between calls.
        if (position_ >= kLength) {
            // Generations move back by one: the oldest slot becomes generation 0, holding a
            // copy of what generation 0 held, as a shift of every buffer would leave it.
            newest_ = (newest_ + kGenerations - 1) % kGenerations;
            for (int c = 0; c < kChannels; ++c) std::copy_n(buffer_(c, 1), kLength, buffer_(c, 0));
            position_ = 0;
        }
        // From position 500, 100 samples are split into 12, a turn, then 88.
        const unsigned int run = std::min(n - i, unsigned(kLength - position_));
        for (int c = 0; c < kChannels; ++c)
            if (channels[c]) std::copy_n(channels[c] + i, run, buffer_(c, 0) + position_);
        position_ += int(run);
        i += run;
    }
}

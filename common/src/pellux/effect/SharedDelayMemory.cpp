#include "pellux/effect/SharedDelayMemory.h"

#include <algorithm>

namespace velmar::pellux::effect {

void SharedDelayMemory::Reserve(size_t bytes) noexcept {
    if (!allocated_ && blockBytes_ < bytes) blockBytes_ = bytes;
}

void SharedDelayMemory::Allocate() {
    if (allocated_ || blockBytes_ == 0) return;
    buffer_.reset(new float[blockBytes_ / sizeof(float) * kBlockCount]());
    allocated_ = true;
}

float* SharedDelayMemory::Acquire(size_t floats) noexcept {
    const size_t blockFloats = blockBytes_ / sizeof(float);
    if (!allocated_) Allocate();
    if (!allocated_ || floats > blockFloats) return nullptr;
    float* block = buffer_.get() + blockFloats * nextBlock_;
    nextBlock_ = (nextBlock_ + 1) % kBlockCount;
    std::fill(block, block + floats, 0.0f);
    return block;
}

} // namespace velmar::pellux::effect

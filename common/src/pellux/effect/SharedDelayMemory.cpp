#include "pellux/effect/SharedDelayMemory.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace velmar::pellux::effect {

void SharedDelayMemory::Reserve(size_t bytes) noexcept {
    if (!allocated_ && blockBytes_ < bytes) blockBytes_ = bytes;
}

void SharedDelayMemory::Allocate() {
    if (allocated_ || blockBytes_ == 0) return;
    // Zeroed by calloc, which leaves fresh pages untouched: an instance whose effects take no
    // delay keeps none of it resident.
    buffer_.reset(static_cast<float*>(std::calloc(blockBytes_ / sizeof(float) * kBlockCount, sizeof(float))));
    if (!buffer_)
        throw std::bad_alloc();
    allocated_ = true;
}

float* SharedDelayMemory::Acquire(size_t floats) noexcept {
    const size_t blockFloats = blockBytes_ / sizeof(float);
    if (!allocated_) Allocate();
    if (!allocated_ || floats > blockFloats) return nullptr;
    float* block = buffer_.get() + blockFloats * nextBlock_;
    size_t& written = written_[nextBlock_];
    nextBlock_ = (nextBlock_ + 1) % kBlockCount;
    std::fill(block, block + std::min(floats, written), 0.0f);
    written = std::max(written, floats);
    return block;
}

} // namespace velmar::pellux::effect

// The delay memory of one effect slot: two blocks, each as large as the largest need any of
// the slot's delay effects registered, handed out in turn. Two blocks serve the effect being
// faded out and the one being switched in; a block stays with its effect until it is handed
// out again. Allocated once, on the first Acquire (which the slot's Reset makes before the
// render thread runs).
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>

namespace velmar::pellux::effect {

class SharedDelayMemory {
public:
    static constexpr unsigned kBlockCount = 2;

    // Registers a need of `bytes`; ignored once the memory is allocated.
    void Reserve(size_t bytes) noexcept;
    // Allocates the blocks now (the slot does so once its effects have registered, so that no
    // Acquire on the render thread allocates). Nothing is allocated while no need is known.
    void Allocate();
    // The next block, with its first `floats` values zeroed (only as far as an earlier user of
    // the block wrote: past that it is still zero from calloc, its pages untouched). Null when
    // the request does not fit.
    float* Acquire(size_t floats) noexcept;

    bool allocated() const noexcept { return allocated_; }
    size_t blockBytes() const noexcept { return blockBytes_; }
    size_t totalBytes() const noexcept { return allocated_ ? blockBytes_ * kBlockCount : 0; }

private:
    bool allocated_ = false;
    unsigned nextBlock_ = 0;
    size_t blockBytes_ = 0;
    size_t written_[kBlockCount] = {}; // per block: leading floats that may be non-zero
    struct Free {
        void operator()(float* p) const noexcept { std::free(p); }
    };
    std::unique_ptr<float, Free> buffer_;
};

} // namespace velmar::pellux::effect

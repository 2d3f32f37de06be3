#pragma once

// Zeroed delay memories of one size, kept ready per process so that an insert slot gets
// its memory only when a type that needs it is chosen, without allocating on the render
// thread. Memories are made on the constructing thread of a slot (which tops the spares
// up) and by one helper thread, woken whenever a spare is taken; taking one is lock-free.
// A slot keeps the memory it took until it is destroyed.

#include <array>
#include <atomic>
#include <cstdint>

namespace velmar::sorvik::plugin::cadrix::effects {

class EffectMemoryReserve {
public:
    // Spares kept per size: every slot of one instrument (two) can take its memory in the
    // same block, as a program load does.
    static constexpr int kSpares = 2;

    // The reserve of memories of `samples` 16-bit samples, made and stocked on first use.
    // Not on the render thread: it allocates and takes the registry's mutex.
    static EffectMemoryReserve& forSize(uint64_t samples);

    // Tops the spares up on this thread (not the render thread).
    void stock();
    // A zeroed memory, or null when none is ready; any thread, lock-free, never allocates.
    int16_t* take() noexcept;
    // A memory made at once on this thread (not the render thread).
    int16_t* make() const;
    // Frees a memory that was taken or made (not on the render thread).
    static void release(int16_t* memory) noexcept;

    uint64_t size() const noexcept { return samples_; }
    int spares() const noexcept;

    explicit EffectMemoryReserve(uint64_t samples) noexcept : samples_(samples) {}
    ~EffectMemoryReserve();
    EffectMemoryReserve(const EffectMemoryReserve&) = delete;
    EffectMemoryReserve& operator=(const EffectMemoryReserve&) = delete;

private:
    uint64_t samples_;
    std::array<std::atomic<int16_t*>, kSpares> spares_{};
};

} // namespace velmar::sorvik::plugin::cadrix::effects

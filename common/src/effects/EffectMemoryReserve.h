#pragma once

// Zeroed delay memories of one size, kept ready per process so that an insert slot gets
// its memory only when a type that needs it is chosen, without allocating on the render
// thread. Memories are made on the constructing thread of a slot (which tops the spares
// up) and by one helper thread, woken whenever a spare is taken; taking one is lock-free.
// A slot keeps the memory it took until it is destroyed. A type chosen off the render
// thread has its memory made before the change is published (EffectMemoryClaim), so only
// changes made while rendering draw on the spares.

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

    // Test hook: while held, the helper thread makes no memories; on release it catches up.
    // Holding waits for a refill under way to end.
    static void holdRefills(bool hold);
    // The samples made by make() in this process so far, on any thread.
    static uint64_t samplesMade() noexcept;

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

// One owner's claim on a memory of a reserve: the render thread takes a spare when the
// memory is first needed, but a thread that may allocate makes it beforehand (prepare),
// so that a change it publishes never waits for the reserve's helper. The memory acquired
// belongs to the owner from then on; one prepared but never acquired goes with the claim.
class EffectMemoryClaim {
public:
    EffectMemoryClaim() = default;
    ~EffectMemoryClaim();
    EffectMemoryClaim(const EffectMemoryClaim&) = delete;
    EffectMemoryClaim& operator=(const EffectMemoryClaim&) = delete;

    // The reserve whose size the memory has (not on the render thread).
    void setReserve(EffectMemoryReserve& reserve) noexcept { reserve_ = &reserve; }
    bool hasReserve() const noexcept { return reserve_ != nullptr; }
    // Makes the memory at once unless it was acquired or prepared already (not on the
    // render thread).
    void prepare();
    // The prepared memory, or else a spare of the reserve; null while there is neither.
    // Lock-free and never allocates; called by the owner until it has the memory.
    int16_t* acquire() noexcept;

private:
    EffectMemoryReserve* reserve_ = nullptr;
    std::atomic<int16_t*> prepared_ = nullptr;
    std::atomic<bool> acquired_ = false;
};

} // namespace velmar::sorvik::plugin::cadrix::effects

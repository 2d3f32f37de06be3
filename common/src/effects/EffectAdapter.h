#pragma once

// Turns a plain event-driven 16-bit kernel into a slot effect. The slot's
// Edit1 and Edit2 (ids 2 and 3) become kernel parameters 0 and 1; the tempo
// reaches the kernels that follow it in beats per minute. EffectAdapter2 adds
// the memory-user part for a kernel whose delay lines live in the slot host's
// shared memory.

#include "effects/CadrixFx.h"
#include "effects/CadrixFxMemoryAssigner.h"
#include "effects/CadrixFxMemoryUser.h"

#include <cstdint>

namespace velmar::sorvik::plugin::cadrix::effects {

template <class T> class EffectAdapter : public CadrixFx {
public:
    EffectAdapter() = default;
    ~EffectAdapter() override = default;

    void Process(int16_t** io, uint32_t frames) noexcept override { kernel_.process(io, frames); }

    int32_t SetParameter(uint64_t id, int32_t value) override {
        if (id < 2)
            return value;
        return kernel_.setParameter(static_cast<unsigned long>(id - 2), value);
    }

    void SetTempo(int32_t tempo) override {
        if constexpr (requires(T& k) { k.setTempo(1.0f); })
            kernel_.setTempo(static_cast<float>(tempo * 0.1));
    }

    void Reset() noexcept override { kernel_.reset(); }

    void UpdateTimeConstants(bool fast) noexcept override { kernel_.setFast(fast); }

    void Trigger(ETriggerType kind) noexcept override {
        if (kind == ETriggerType::kReset)
            Reset();
        else if (kind == ETriggerType::kSequenceRestart && restartsWithSequence())
            kernel_.reset();
    }

    void ProcessEvents(velmar::pelk::SorvikDspEvent* events) noexcept override {
        kernel_.processEvents(events);
    }

    T& kernel() noexcept { return kernel_; }
    const T& kernel() const noexcept { return kernel_; }

private:
    // Kernels whose reset restarts a tempo-synced cycle (pump, slicer) also
    // restart when the sequence does.
    static constexpr bool restartsWithSequence() noexcept {
        if constexpr (requires { T::kResetsOnRestart; })
            return T::kResetsOnRestart;
        else
            return false;
    }

    T kernel_;
};

// The kernel lays its delay lines into one block of the slot host's memory
// (kDelayLineCount lines of delayLength() words) and takes a fresh block at
// every Reset.
template <class T> class EffectAdapter2 : public EffectAdapter<T>, public CadrixFxMemoryUser {
public:
    EffectAdapter2() = default;
    ~EffectAdapter2() override = default;

    uint64_t GetMemorySize() const override {
        return static_cast<uint64_t>(T::kDelayLineCount) * this->kernel().delayLength();
    }

    void Reset() noexcept override {
        if (CadrixFxMemoryAssigner* assigner = GetMemoryAssigner())
            this->kernel().setDelayMemory(assigner->allocMemoryBlock());
        this->kernel().reset();
    }
};

} // namespace velmar::sorvik::plugin::cadrix::effects

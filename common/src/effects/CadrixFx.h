#pragma once

// The interface every insert-slot effect implements. The slot host hands an
// effect 16-bit stereo blocks to process in place (Q15, at most 4096 frames,
// 44.1 kHz), the two edit values as parameter ids 2 and 3, the tempo in tenths
// of a beat per minute and lists of timed events. The base keeps a ring of 256
// event slots in which an effect holds the current block's events until it
// reaches their frame (DecodeEvents).

#include "effects/SorvikDspEvent.h"

#include <cstdint>
#include <vector>

namespace velmar::sorvik::plugin::cadrix::effects {

class CadrixFx {
public:
    enum class ETriggerType : int32_t {
        kLfoRestart = 2,
        kReset = 5,
        kSequenceRestart = 6,
    };

    struct EventSlot {
        int32_t dueFrame = 0;
        velmar::pelk::SorvikDspEvent event{};
        bool inUse = false;
    };

    static constexpr uint32_t kMaxFrames = 4096;
    static constexpr uint64_t kEventSlotCount = 256;

    CadrixFx();
    virtual ~CadrixFx();
    CadrixFx(const CadrixFx&) = delete;
    CadrixFx& operator=(const CadrixFx&) = delete;

    // Processes both channels in place.
    virtual void Process(int16_t** io, uint32_t frames) noexcept = 0;
    // Ids 2 and 3 carry Edit1 and Edit2 (0..127).
    virtual int32_t SetParameter(uint64_t id, int32_t value) = 0;
    // Tempo in tenths of a beat per minute.
    virtual void SetTempo(int32_t tempo);
    virtual void ResetSequenceRelatedLFO() noexcept;
    // Back to the initial audio state; parameters are kept.
    virtual void Reset() noexcept = 0;
    // Makes sure the effect's own work memory is there before it sounds; false while it
    // cannot be had yet (the slot then waits to apply it). Render thread, never allocates.
    virtual bool AcquireMemory() noexcept { return true; }
    virtual void Resume() noexcept;
    virtual void Suspend() noexcept;
    virtual bool IsActive() const noexcept;
    // True lets smoothed values jump to their targets; false restores smoothing.
    virtual void UpdateTimeConstants(bool fast) noexcept = 0;
    virtual void Trigger(ETriggerType kind) noexcept = 0;
    // Discards the events not yet reached and queues the given list (may be null).
    virtual void ProcessEvents(velmar::pelk::SorvikDspEvent* events) noexcept;

    bool HasPendingEvents() const noexcept { return readCount_ != writeCount_; }
    uint64_t GetWriteCount() const noexcept { return writeCount_; }
    uint64_t GetReadCount() const noexcept { return readCount_; }
    const std::vector<EventSlot>& GetEventSlots() const noexcept { return eventSlots_; }

protected:
    // The event step at the start of frame i of a Process call: every queued
    // event due by then is consumed in order; a reset event triggers kind 5.
    void DecodeEvents(uint32_t frame) noexcept {
        if (readCount_ != writeCount_)
            DecodeDueEvents_(frame);
    }

private:
    void DecodeDueEvents_(uint32_t frame) noexcept;

    int32_t frameOrigin_ = 0;
    std::vector<EventSlot> eventSlots_;
    uint64_t writeCount_ = 0;
    uint64_t readCount_ = 0;
    uint64_t slotMask_ = kEventSlotCount - 1;
};

} // namespace velmar::sorvik::plugin::cadrix::effects

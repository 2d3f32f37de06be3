#pragma once

// The interface every insert-slot effect implements. The slot host hands an
// effect 16-bit stereo blocks to process in place (Q15, at most 4096 frames,
// 44.1 kHz), the two edit values as parameter ids 2 and 3, the tempo in tenths
// of a beat per minute and lists of timed events. The base reads the latest list
// in place, at most 256 of its events, each consumed when the effect reaches its
// frame (DecodeEvents); it copies nothing, so an effect holds no event memory.

#include "effects/SorvikDspEvent.h"

#include <cstdint>

namespace velmar::sorvik::plugin::cadrix::effects {

class CadrixFx {
public:
    enum class ETriggerType : int32_t {
        kLfoRestart = 2,
        kReset = 5,
        kSequenceRestart = 6,
    };

    static constexpr uint32_t kMaxFrames = 4096;
    // Events of one list an effect takes; the rest of a longer list is left out.
    static constexpr uint64_t kMaxPendingEvents = 256;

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
    // Makes that memory at once, for the next AcquireMemory (not on the render thread).
    virtual void PrepareMemory() {}
    virtual void Resume() noexcept;
    virtual void Suspend() noexcept;
    virtual bool IsActive() const noexcept;
    // True lets smoothed values jump to their targets; false restores smoothing.
    virtual void UpdateTimeConstants(bool fast) noexcept = 0;
    virtual void Trigger(ETriggerType kind) noexcept = 0;
    // Discards the events not yet reached and takes the given list (may be null), which
    // the caller keeps unchanged until it hands over the next one.
    virtual void ProcessEvents(velmar::pelk::SorvikDspEvent* events) noexcept;

    bool HasPendingEvents() const noexcept { return pendingCount_ != 0; }
    // The events not yet reached: the first, followed through `next` for the count.
    const velmar::pelk::SorvikDspEvent* PendingEvents() const noexcept { return pending_; }
    uint64_t PendingEventCount() const noexcept { return pendingCount_; }

protected:
    // The event step at the start of frame i of a Process call: every queued
    // event due by then is consumed in order; a reset event triggers kind 5.
    void DecodeEvents(uint32_t frame) noexcept {
        if (pendingCount_ != 0)
            DecodeDueEvents_(frame);
    }

private:
    void DecodeDueEvents_(uint32_t frame) noexcept;

    const velmar::pelk::SorvikDspEvent* pending_ = nullptr;
    uint64_t pendingCount_ = 0;
};

} // namespace velmar::sorvik::plugin::cadrix::effects

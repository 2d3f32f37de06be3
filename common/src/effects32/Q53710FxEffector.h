#pragma once

// Abstract base of every effect type of the slot. Effects process 16-bit
// stereo blocks in place at 44.1 kHz (at most 2048 frames), take 7-bit style
// integer parameters numbered from 1 and a tempo in BPM x 10, and keep a fixed
// queue of timed events that each Process consumes at the top of every frame:
// a sequencer event (status 0xF4) with info 3 resets the effect at its frame.
// SetParameter and SetTempo may run on any thread; Process, Reset,
// UpdateTimeConstants, Triger and the event queue belong to the render thread.

#include "effects32/IParameter.h"
#include "effects32/Q53710FxMemoryUser.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace velmar::VstXEffect {

struct EffectEvent {
    int32_t sampleOffset = 0;
    uint8_t status = 0;
    uint8_t info = 0;
};

class Q53710FxEffector : public IParameter, public Q53710FxMemoryUser {
public:
    enum ETrigerType : int32_t {
        kTrigerReset = 0,
        kTrigerRetrigger = 1,
    };
    static constexpr size_t kEventCapacity = 128;
    static constexpr uint8_t kSequencerEventStatus = 0xF4;
    static constexpr uint8_t kSequencerResetInfo = 3;
    static constexpr uint32_t kMaxFrames = 2048;

    Q53710FxEffector();
    ~Q53710FxEffector() override;
    Q53710FxEffector(const Q53710FxEffector&) = delete;
    Q53710FxEffector& operator=(const Q53710FxEffector&) = delete;

    int32_t getNumParameter() override;
    // Calls SetParameter; the referenced value is left unchanged.
    int32_t setParameter(int32_t id, int32_t& value) override;
    int32_t getParameter(int32_t id) override;
    std::string getValueExpression(int32_t id, int32_t value) override;
    // Rows "Param1" and "Param2"; "INVALID" outside 1..2.
    const ParameterDescription* getParameterDescription(int32_t id) override;
    int32_t getIdFromName(const char* name) override;

    // Processes io[0] (left) and io[1] (right) in place.
    virtual void Process(int16_t** io, uint32_t frames) noexcept = 0;
    // Applies a value; returns the value kept after clamping, 0 for an unknown id.
    virtual int32_t SetParameter(int32_t id, int32_t value) = 0;
    // Host tempo in BPM x 10.
    virtual void SetTempo(int32_t tempo);
    // True: smoothed values jump to their targets; false: normal smoothing.
    virtual void UpdateTimeConstants(bool immediate) = 0;
    virtual const char* getName();
    // 0 resets, 1 calls OnTriger, anything else does nothing.
    virtual void Triger(ETrigerType type);
    virtual bool needRetrigger();
    virtual void OnTriger();
    // Clears the signal state; memory users take their next memory half here.
    virtual void Reset() = 0;
    uint64_t getMemorySize() override = 0;

    // Appends a timed event; false when the queue is full.
    bool pushEvent(const EffectEvent& event) noexcept;
    void clearEvents() noexcept { eventCount_ = 0; eventRead_ = 0; }
    size_t getEventCount() const noexcept { return eventCount_; }

    // The description row every effect answers for an id it does not have.
    static const ParameterDescription kInvalidDescription;

protected:
    // The event step at the top of frame i of a Process call.
    void takeEvents_(uint32_t frame) noexcept {
        if (eventCount_ != 0)
            takeDueEvents_(frame);
    }
    // Sequencer event infos that reset this effect (3; the grain shifters add 2).
    virtual bool resetsOnInfo_(uint8_t info) const noexcept { return info == kSequencerResetInfo; }

    // The row id of a table of count rows, or the "INVALID" row.
    static const ParameterDescription* describe_(const ParameterDescription* table, int32_t count,
                                                 int32_t id) noexcept {
        return id >= 1 && id <= count ? &table[id - 1] : &kInvalidDescription;
    }

private:
    void takeDueEvents_(uint32_t frame) noexcept;

    std::array<EffectEvent, kEventCapacity> events_{};
    size_t eventRead_ = 0;
    size_t eventCount_ = 0;
};

} // namespace velmar::VstXEffect

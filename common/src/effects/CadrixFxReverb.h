#pragma once

// "Room Reverb": the small comb and all-pass network summed from mono and
// added as a stereo wet signal to the untouched dry input. Edit1 sets the
// decay (comb gain 0.625..0.94), Edit2 the wet level, which also raises the
// network's input gain. The lines live in the slot host's shared memory.

#include "effects/CadrixFx.h"
#include "effects/CadrixFxMemoryUser.h"
#include "effects/Fx16GlidePair.h"
#include "effects/Fx16PendingBlock.h"
#include "effects/RoomReverbNetwork.h"

#include <cstdint>

namespace velmar::sorvik::plugin::cadrix::effects {

class CadrixFxReverb : public CadrixFx, public CadrixFxMemoryUser {
public:
    struct Targets {
        int32_t decay = 0; // Q15
        int32_t level = 0; // Q15
    };

    CadrixFxReverb();
    ~CadrixFxReverb() override;

    void Process(int16_t** io, uint32_t frames) noexcept override;
    int32_t SetParameter(uint64_t id, int32_t value) override;
    void Reset() noexcept override;
    void UpdateTimeConstants(bool fast) noexcept override;
    void Trigger(ETriggerType kind) noexcept override;
    uint64_t GetMemorySize() const override;

    static Targets ComputeTargets(int32_t decay, int32_t level) noexcept;
    const Targets& GetLiveTargets() const noexcept { return live_; }

private:
    RoomReverbNetwork network_{};
    int32_t decayValue_ = 0;
    int32_t levelValue_ = 0;
    Targets live_{};
    Fx16GlidePair glides_{}; // decay, level
    int32_t inputGain_ = 4096;
    Fx16PendingBlock<Targets> pending_{};
    bool fast_ = false;
};

} // namespace velmar::sorvik::plugin::cadrix::effects

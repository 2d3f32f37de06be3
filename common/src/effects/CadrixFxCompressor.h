#pragma once

// A stereo-linked compressor that works as an automatic gain control: a
// high-pass input stage, a peak detector, a smoothed envelope and a feedback
// gain that falls with the envelope and recovers by a fixed step per frame.
// Edit1 (sensitivity) sets how fast the gain recovers, Edit2 the attack.

#include "effects/CadrixFx.h"
#include "effects/Fx16Glide.h"
#include "effects/Fx16PendingBlock.h"

#include <array>
#include <cstdint>

namespace velmar::sorvik::plugin::cadrix::effects {

class CadrixFxCompressor : public CadrixFx {
public:
    CadrixFxCompressor();

    void Process(int16_t** io, uint32_t frames) noexcept override;
    int32_t SetParameter(uint64_t id, int32_t value) override;
    void Reset() noexcept override;
    void UpdateTimeConstants(bool fast) noexcept override { fast_ = fast; }
    void Trigger(ETriggerType kind) noexcept override;

private:
    struct Targets {
        int32_t sensitivity = 0; // S, Q15
        int32_t attack = 0;      // R, Q15
    };
    struct Channel {
        int64_t previousInput = 0;
        int64_t previousOutput = 0;
    };

    int32_t edit1_ = 0;
    int32_t edit2_ = 0;
    Targets live_;
    Fx16PendingBlock<Targets> pending_;
    Fx16Glide sensitivity_;
    std::array<Channel, 2> channels_{};
    int64_t peak_ = 0;
    int64_t envelope_ = 0;
    int64_t gain_ = 0;
    bool fast_ = false;
};

} // namespace velmar::sorvik::plugin::cadrix::effects

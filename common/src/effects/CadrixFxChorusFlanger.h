#pragma once

// A 16-bit chorus that turns into a flanger: one triangle LFO sweeps a short
// interpolated delay (3 to 336 samples), the right channel's LFO running about
// 17.5 degrees ahead. Edit1 sets the LFO rate; Edit2 first raises the wet mix
// (0..31) and then, at full mix, an inverted feedback (33..127).

#include "effects/CadrixFx.h"
#include "effects/Fx16Glide.h"
#include "effects/Fx16PendingBlock.h"

#include <array>
#include <cstdint>

namespace velmar::sorvik::plugin::cadrix::effects {

class CadrixFxChorusFlanger : public CadrixFx {
public:
    static constexpr int32_t kLineLength = 1024;

    CadrixFxChorusFlanger();

    void Process(int16_t** io, uint32_t frames) noexcept override;
    int32_t SetParameter(uint64_t id, int32_t value) override;
    void Reset() noexcept override;
    void UpdateTimeConstants(bool fast) noexcept override { fast_ = fast; }
    void Trigger(ETriggerType kind) noexcept override;

private:
    struct Targets {
        uint32_t increment = 0;
        int32_t feedback = 0; // Q15
        int32_t mix = 0;      // Q15
    };

    int32_t tap_(const std::array<int16_t, kLineLength>& line, int32_t triangle) const noexcept;

    std::array<std::array<int16_t, kLineLength>, 2> lines_{};
    int32_t write_ = 0;
    uint32_t phase_ = 0;
    std::array<int32_t, 2> triangle_{};
    int32_t edit1_ = 0;
    int32_t edit2_ = 0;
    Targets live_;
    Fx16Glide feedback_;
    Fx16Glide mix_;
    Fx16PendingBlock<Targets> pending_;
    bool fast_ = false;
};

} // namespace velmar::sorvik::plugin::cadrix::effects

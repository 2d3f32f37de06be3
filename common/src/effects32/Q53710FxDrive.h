#pragma once

// Mono drive: the sum is boosted with feedback of the previous input and
// output, then soft-clipped above a threshold that falls as the drive rises.
// Both channels carry the result.

#include "effects/Fx16Glide.h"
#include "effects32/Q53710FxEffector.h"
#include "effects32/Q53710FxParameterStore.h"

namespace velmar::VstXEffect {

class Q53710FxDrive : public Q53710FxEffector {
public:
    Q53710FxDrive();

    int32_t getNumParameter() override;
    int32_t getParameter(int32_t id) override;
    const ParameterDescription* getParameterDescription(int32_t id) override;

    void Process(int16_t** io, uint32_t frames) noexcept override;
    // 1 Drive, 2 Output Level (0..127, clamped).
    int32_t SetParameter(int32_t id, int32_t value) override;
    void UpdateTimeConstants(bool immediate) override;
    const char* getName() override;
    void Reset() override;
    uint64_t getMemorySize() override;

    // One sample of the drive on a mono input; the filters with envelope run it inline.
    int32_t processSample(int32_t x) noexcept;
    // Output gain of an Output Level value: 1279 (about -28 dB) to 32767.
    static int32_t outputGain(int32_t level) noexcept;
    // The clipper alone at full drive (bias 0): s - 0.8 s |s| / 32768.
    static int32_t shape(int32_t s, int32_t bias) noexcept;

private:
    using Glide = velmar::sorvik::plugin::cadrix::effects::Fx16Glide;
    void applyParameters_() noexcept;

    Q53710FxParameterStore<2> parameters_{{63, 100}};
    Glide drive_{};
    Glide output_{};
    Glide bias_{};
    int32_t previousProduct_ = 0;
    int32_t previousOutput_ = 0;
    bool immediate_ = false;
};

} // namespace velmar::VstXEffect

#pragma once

// The master compressor kernel: the same automatic-gain design as the slot
// compressor, with a gentler recovery range and an output level (parameter 2,
// unity at 100). Parameter 0 is the sensitivity, 1 the attack.

#include "effects/Fx16Glide.h"
#include "effects/Fx16Kernel.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace velmar::sorvik::plugin::cadrix::effects::StereoCompressorImpl {

class CadrixFxStereoCompressor : public Fx16Kernel<CadrixFxStereoCompressor> {
public:
    CadrixFxStereoCompressor();

    int32_t setParameter(unsigned long index, int32_t value);
    void reset() noexcept;
    void process(int16_t** io, uint32_t frames) noexcept;

private:
    struct Channel {
        int64_t previousInput = 0;
        int64_t previousOutput = 0;
    };

    void updateTargets_() noexcept;

    std::atomic<int32_t> sensitivityTarget_ = 0; // S
    std::atomic<int32_t> attack_ = 0;            // R
    std::atomic<int32_t> outputTarget_ = 0;
    Fx16Glide sensitivity_;
    Fx16Glide output_;
    std::array<Channel, 2> channels_{};
    int64_t peak_ = 0;
    int64_t envelope_ = 0;
    int64_t gain_ = 0;
};

} // namespace velmar::sorvik::plugin::cadrix::effects::StereoCompressorImpl

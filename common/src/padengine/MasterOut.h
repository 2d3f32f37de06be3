// The pad engine's master stage: one Q15 gain from the master level table, ramped.
#pragma once

#include <cstdint>

#include "padengine/Q15Ramp.h"

namespace velmar::sorvik::plugin::corvo {

class MasterOut {
public:
    static constexpr int32_t kRampFactor = 256;

    MasterOut();
    void reset() noexcept;
    void setLevel(int level) noexcept;
    int level() const noexcept { return level_; }
    int32_t gain() const noexcept { return ramp_.current; }
    void processReplacing(int16_t** channels, int frames) noexcept;

private:
    int32_t level_ = 101;
    Q15Ramp ramp_;
};

} // namespace velmar::sorvik::plugin::corvo

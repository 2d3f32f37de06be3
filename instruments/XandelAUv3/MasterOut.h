// The drum machine's master level: a gain from a 128-step level table (101 = unity, 127
// about +6 dB) that glides to a new level by 2^-7 of the distance per sample.
#pragma once

#include <cstdint>

namespace velmar::sorvik::plugin::xandel {

class MasterOut {
public:
    static constexpr float kGlide = 0.0078127384f;

    MasterOut();
    void reset() noexcept;
    void setLevel(int level) noexcept;
    void processReplacing(float** io, int frames) noexcept;

    int level() const noexcept { return level_; }
    float gain() const noexcept { return gain_; }

private:
    int32_t level_ = 101;
    float target_ = 1.0f;
    float gain_ = 1.0f;
    bool smoothing_ = false;
};

} // namespace velmar::sorvik::plugin::xandel

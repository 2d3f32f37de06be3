// The keyboard's tremolo: a free-running LFO of five shapes (ramps, triangle, squares), a
// right-channel phase offset, smoothed depth and shape; a sequence start restarts the LFO at
// its frame. The auto-pan (Q52600Autopan) is the same algorithm with a tempo-synced rate.
#pragma once

#include <cstdint>

#include "pellux/effect/EffectEventList.h"

namespace velmar::pellux::effect {

class Q52600Tremolo {
public:
    Q52600Tremolo() noexcept : Q52600Tremolo(0.003f, 0) {}
    // 0 "Freq", 1 "Depth", 2 "LFO Type" (0..4), 3 "Spread", 4 "Lfo Coef".
    int setParameter(int index, int value) noexcept;
    void reset() noexcept;
    void process(float** stereo, unsigned frames, EffectEventList& events) noexcept;
    void setImmediate(bool immediate) noexcept { immediate_ = immediate; }

    int32_t increment() const noexcept { return inc_; }

protected:
    Q52600Tremolo(float depthGlide, int spreadDefault) noexcept;
    // The increment for the "Freq" value.
    virtual int32_t rateIncrement(int value) const noexcept;
    void updateRate_() noexcept { inc_ = rateIncrement(params_[0]); }

    int params_[5] = {};

private:
    float shape_(int32_t p, int32_t q) const noexcept;
    void restart_() noexcept;

    float depthGlide_;
    int32_t inc_ = 0, offset_ = 0;
    float depthTarget_ = 0, depth_ = 0, coef_ = 0, sL_ = 0, sR_ = 0;
    int32_t p_ = 0, q_ = 0;
    bool restart_flag_ = true;
    bool immediate_ = false;
};

// The tempo-synced auto-pan: "Freq" picks a note value from 1/64 to a whole note; the right
// channel runs half a cycle behind by default.
class Q52600Autopan : public Q52600Tremolo {
public:
    Q52600Autopan() noexcept : Q52600Tremolo(0.003112887f, 127) { updateRate_(); }
    void setTempo(float bpm) noexcept {
        tempo_ = bpm;
        updateRate_();
    }
    // Frames per LFO cycle at the current tempo.
    int32_t period() const noexcept;

protected:
    int32_t rateIncrement(int value) const noexcept override;

private:
    float tempo_ = 120.0f;
};

} // namespace velmar::pellux::effect

#pragma once

// Auto-pan: the tremolo's LFO and gain law with a tempo-synced rate (Edit1
// picks a division) and the right channel half a cycle apart, so the level
// moves between the channels.

#include "effects/Fx16Kernel.h"
#include "effects/Q52600Tremolo.h"

#include <atomic>
#include <cstdint>

namespace velmar::sorvik::plugin::cadrix::effects {

class Q52600Autopan : public Fx16Kernel<Q52600Autopan> {
public:
    Q52600Autopan();

    int setParameter(unsigned long index, int value) noexcept;
    // Beats per minute; recomputes the increment of the current division.
    void setTempo(float bpm) noexcept;
    void reset() noexcept { lfo_.reset(); }
    void process(short** io, unsigned int frames) noexcept;

    float getTempo() const noexcept { return tempo_.load(std::memory_order_relaxed); }
    const TremoloLfo& lfo() const noexcept { return lfo_; }

private:
    void updateIncrement_() noexcept;

    static constexpr float kSampleRate = 44100.0f;
    std::atomic<float> tempo_ = 120.0f;
    std::atomic<int32_t> division_ = 0;
    TremoloLfo lfo_;
};

} // namespace velmar::sorvik::plugin::cadrix::effects

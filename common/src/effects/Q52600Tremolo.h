#pragma once

// Tremolo: a cubed, smoothed LFO drives the gain of the mono sum between a
// depth floor and twice unity. Parameters: 0 rate (free running), 1 depth,
// 2 waveform, 3 stereo phase offset, 4 LFO smoothing. The auto-pan runs the
// same code (TremoloLfo) with a tempo-synced rate and half a cycle of offset.

#include "effects/Fx16Glide.h"
#include "effects/Fx16Kernel.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace velmar::sorvik::plugin::cadrix::effects {

// The LFO, gain law and state shared by the tremolo and the auto-pan kernels.
class TremoloLfo {
public:
    enum class Waveform : int32_t { RisingSaw = 0, Triangle, Square, FallingSaw, InvertedSquare };

    void setIncrement(uint32_t increment) noexcept { increment_.store(increment, std::memory_order_relaxed); }
    uint32_t increment() const noexcept { return increment_.load(std::memory_order_relaxed); }
    // Parameters 1 to 4 of both kernels.
    void setParameter(unsigned long index, int value) noexcept;
    int32_t floorTarget() const noexcept { return floorTarget_.load(std::memory_order_relaxed); }
    int32_t offset() const noexcept { return offset_.load(std::memory_order_relaxed); }
    int32_t smoothing() const noexcept { return smoothing_.load(std::memory_order_relaxed); }

    void reset() noexcept;
    // decode(i) runs the owner's event step at the start of frame i.
    template <class Decode> void process(short** io, unsigned int frames, bool fast, Decode&& decode) noexcept {
        for (unsigned int i = 0; i < frames; ++i) {
            decode(i);
            processFrame_(io[0][i], io[1][i], fast);
        }
    }

private:
    void processFrame_(short& left, short& right, bool fast) noexcept;

    std::atomic<uint32_t> increment_ = 0;
    std::atomic<int32_t> floorTarget_ = 0;
    std::atomic<int32_t> waveform_ = 1;
    std::atomic<int32_t> offset_ = 0;
    std::atomic<int32_t> smoothing_ = 0;
    Fx16Glide floor_;
    uint32_t up_ = 0;
    uint32_t down_ = 0;
    bool restart_ = true;
    int64_t smoothedLeft_ = 0;
    int64_t smoothedRight_ = 0;
};

class Q52600Tremolo : public Fx16Kernel<Q52600Tremolo> {
public:
    Q52600Tremolo();

    int setParameter(unsigned long index, int value) noexcept;
    // The rate runs free of the tempo.
    void setTempo(float bpm) noexcept { tempo_.store(bpm, std::memory_order_relaxed); }
    float getTempo() const noexcept { return tempo_.load(std::memory_order_relaxed); }
    void reset() noexcept { lfo_.reset(); }
    void process(short** io, unsigned int frames) noexcept;

    // Display text of a rate value: the value itself.
    static std::string getTimeValueExpression(int value);
    // LFO phase increment of a rate value (2205 frames a cycle at 127).
    static uint32_t incrementOf(int value) noexcept;

    const TremoloLfo& lfo() const noexcept { return lfo_; }

private:
    static constexpr float kSampleRate = 44100.0f;
    std::atomic<float> tempo_ = 120.0f;
    TremoloLfo lfo_;
};

} // namespace velmar::sorvik::plugin::cadrix::effects

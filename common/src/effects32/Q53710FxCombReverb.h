#pragma once

// The reverb of two parallel combs (opposite feedback polarity) and two series
// all-passes on the mono sum, with a delayed copy for the right output; the
// reverberated signal is added to the unchanged dry input. The Reverb and the
// Room Reverb are this network with different delays, all-pass gain and trim.

#include "effects/Fx16Glide.h"
#include "effects32/Q53710FxEffector.h"
#include "effects32/Q53710FxParameterStore.h"

#include <array>

namespace velmar::VstXEffect {

class Q53710FxCombReverb : public Q53710FxEffector {
public:
    static constexpr uint64_t kLineLength = 4096;
    static constexpr int32_t kLineMask = 4095;

    int32_t getNumParameter() override;
    int32_t getParameter(int32_t id) override;
    const ParameterDescription* getParameterDescription(int32_t id) override;

    void Process(int16_t** io, uint32_t frames) noexcept override;
    // Values are clamped to 0..127: 1 Input Trim, 2 Reverb Time, 3 Wet Level.
    int32_t SetParameter(int32_t id, int32_t value) override;
    void UpdateTimeConstants(bool immediate) override;
    // Takes the next memory half, clears the five lines and settles the smoothers.
    void Reset() override;
    uint64_t getMemorySize() override;

    // Comb feedback of a Reverb Time value: 20480 (0.625) to 30719 (0.9375).
    static int32_t feedback(int32_t reverbTime) noexcept;
    int32_t getWritePosition() const noexcept { return position_; }

protected:
    struct Network {
        std::array<int32_t, 5> delays; // comb 1, comb 2, all-pass 1, all-pass 2, right line
        int32_t allPassGain;
        bool roomTrim; // trim = square * 16383 >> 15 instead of square >> 2
        const ParameterDescription* descriptions;
    };
    explicit Q53710FxCombReverb(const Network& network);

private:
    using Glide = velmar::sorvik::plugin::cadrix::effects::Fx16Glide;
    void applyParameters_() noexcept;

    Network network_;
    Q53710FxParameterStore<3> parameters_;
    Glide feedback_{};
    Glide wet_{};
    Glide trim_{};
    int32_t position_ = 0;
    std::array<int16_t*, 5> lines_{};
    bool immediate_ = false;
};

class Q53710FxReverb : public Q53710FxCombReverb {
public:
    Q53710FxReverb();
    const char* getName() override;
};

class Q53710FxRoomReverb : public Q53710FxCombReverb {
public:
    Q53710FxRoomReverb();
    const char* getName() override;
};

} // namespace velmar::VstXEffect

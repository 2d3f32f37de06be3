#pragma once

// Two-band shelving equaliser: a first-order high shelf followed by a
// first-order low shelf, +-16 dB in half-decibel steps. The mono type filters
// the sum and writes both channels; the stereo type filters each channel.

#include "effects32/Q53710FxEffector.h"
#include "effects32/Q53710FxParameterStore.h"

#include <array>

namespace velmar::VstXEffect {

class Q53710Fx2BandEQ : public Q53710FxEffector {
public:
    static const std::array<const char*, 34> loFcStr_;
    static const std::array<const char*, 26> hiFcStr_;

    // Quantised shelf: c0, c1 and -a (Q14 for the low shelf, Q13 for the high shelf).
    struct Shelf {
        int32_t c0 = 0;
        int32_t c1 = 0;
        int32_t negA = 0;
    };

    int32_t getNumParameter() override;
    int32_t getParameter(int32_t id) override;
    // 1: low frequency text; 3: high frequency text; others: the value.
    std::string getValueExpression(int32_t id, int32_t value) override;
    const ParameterDescription* getParameterDescription(int32_t id) override;

    void Process(int16_t** io, uint32_t frames) noexcept override;
    // 1 Low Freq 0..33, 2 Low Gain -32..32, 3 High Freq 0..25, 4 High Gain -32..32; clamped.
    int32_t SetParameter(int32_t id, int32_t value) override;
    void UpdateTimeConstants(bool immediate) override;
    void Reset() override;
    uint64_t getMemorySize() override;

    static Shelf lowShelf(int32_t freq, int32_t gain) noexcept;
    static Shelf highShelf(int32_t freq, int32_t gain) noexcept;

protected:
    explicit Q53710Fx2BandEQ(bool stereo);

private:
    struct ChannelState {
        int32_t previousInput = 0;
        int32_t previousHigh = 0;
        int32_t previousLow = 0;
    };
    int32_t processChannel_(ChannelState& state, int32_t x) const noexcept;

    bool stereo_;
    Q53710FxParameterStore<4> parameters_{{24, 0, 14, 0}};
    Shelf low_{};
    Shelf high_{};
    std::array<ChannelState, 2> channels_{};
};

class Q53710FxMono2BandEQ : public Q53710Fx2BandEQ {
public:
    Q53710FxMono2BandEQ();
    const char* getName() override;
};

class Q53710FxStereo2BandEQ : public Q53710Fx2BandEQ {
public:
    Q53710FxStereo2BandEQ();
    const char* getName() override;
};

} // namespace velmar::VstXEffect

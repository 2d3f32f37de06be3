#pragma once

// Distortion chain: first-order high-pass, gain (with a shift of up to 48 dB),
// fold-back quadratic shaper, output level and a peaking post-equaliser. The
// mono Distortion takes the left input and writes both channels; the Stereo
// Distortion runs the chain on each channel with shared coefficients.

#include "effects/Fx16Glide.h"
#include "effects32/Q53710FxEffector.h"
#include "effects32/Q53710FxParameterStore.h"

#include <array>

namespace velmar::VstXEffect {

class Q53710FxDistortionChain : public Q53710FxEffector {
public:
    static const std::array<const char*, 35> hpfStr_;
    static const std::array<std::array<int32_t, 2>, 35> hpfCoefTbl_;
    static const std::array<const char*, 59> eqStr_;

    int32_t getNumParameter() override;
    int32_t getParameter(int32_t id) override;
    // 3: the high-pass frequency; 5: the equaliser frequency; 7: Q with one decimal.
    std::string getValueExpression(int32_t id, int32_t value) override;
    const ParameterDescription* getParameterDescription(int32_t id) override;

    void Process(int16_t** io, uint32_t frames) noexcept override;
    // 1 Gain, 2 Level, 3 Hpf, 4 Gain Shift, 5 PostEQ Fc, 6 PostEQ Gain, 7 PostEQ Q; clamped.
    int32_t SetParameter(int32_t id, int32_t value) override;
    void UpdateTimeConstants(bool immediate) override;
    void Reset() override;
    uint64_t getMemorySize() override;

    // Gain of a Gain value: 1489 to 32767; of a Level value: 1279 to 32767.
    static int32_t gain(int32_t value) noexcept;
    static int32_t level(int32_t value) noexcept;
    // Equaliser coefficients (b0, b1, b2, a1, a2, each times 2^29) of the three PostEQ values.
    static std::array<int64_t, 5> equaliser(int32_t fc, int32_t gain, int32_t q) noexcept;
    // The shaper on a 32-bit value: t (1 - |t| / 2^31) with t = 0.8125 d.
    static int64_t shape(int64_t d) noexcept;

protected:
    explicit Q53710FxDistortionChain(bool stereo);

private:
    using Glide = velmar::sorvik::plugin::cadrix::effects::Fx16Glide;
    struct ChannelState {
        int64_t previousInput = 0;
        int64_t previousHighPass = 0;
        std::array<int64_t, 2> eqIn{};
        std::array<int64_t, 2> eqOut{};
    };
    void applyParameters_() noexcept;
    int32_t processChannel_(ChannelState& state, int64_t x, int32_t g, int32_t v, int32_t shift) noexcept;

    bool stereo_;
    Q53710FxParameterStore<7> parameters_{};
    int32_t c0_ = 32744;
    int32_t c1_ = 32721;
    Glide gain_{};
    Glide level_{};
    std::array<int64_t, 5> eq_{};
    std::array<ChannelState, 2> channels_{};
    bool immediate_ = false;
};

class Q53710FxDistortion : public Q53710FxDistortionChain {
public:
    Q53710FxDistortion();
    const char* getName() override;
};

class Q53710FxStereoDistortion : public Q53710FxDistortionChain {
public:
    Q53710FxStereoDistortion();
    const char* getName() override;
};

} // namespace velmar::VstXEffect

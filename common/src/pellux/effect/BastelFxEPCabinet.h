// The amplifier and speaker of an electric piano: a soft-clipping drive, a 64-tap speaker
// response, a DC blocker and two fixed equaliser sections per type, mixed with the dry input.
// The second stage of the "EP Effect" composite. It always glides and ignores sequence starts.
#pragma once

#include <array>

#include "pellux/effect/BastelDsp.h"
#include "pellux/effect/BastelEffect.h"

namespace velmar::pellux::effect::EPCabinetImpl {

class BastelFxEPCabinet : public BastelEffect {
public:
    static constexpr int kTaps = 64;
    using Response = std::array<float, kTaps>;

    BastelFxEPCabinet() noexcept;
    void Process(float** stereo, unsigned frames) noexcept override;
    // Id 2 type (three steps), 3 drive, 4 dry/wet.
    int SetParameter(int id, int value) noexcept override;
    void Reset() noexcept override;
    void SetImmediate(bool) noexcept override {}
    void Notify(int) noexcept override {}

    // The speaker response of a type (0..2), computed once.
    static const Response& SpeakerResponse(int type) noexcept;

    int parameter(int index) const noexcept { return params_[index]; }
    float preGainTarget() const noexcept { return target_[kPre]; }
    float shapeTarget() const noexcept { return target_[kShape]; }
    float postGainTarget() const noexcept { return target_[kPost]; }

private:
    enum { kPre, kShape, kPost, kMix, kCount };
    void update_() noexcept;

    int params_[3] = {2, 64, 127};
    const Response* taps_ = nullptr;
    dsp::Biquad eq1_, eq2_;
    float target_[kCount] = {}, value_[kCount] = {};
    float history_[2][2 * kTaps] = {};
    unsigned position_ = 0;
    float dcX_[2] = {}, dcY_[2] = {};
    dsp::BiquadState eq1State_[2], eq2State_[2];
};

} // namespace velmar::pellux::effect::EPCabinetImpl

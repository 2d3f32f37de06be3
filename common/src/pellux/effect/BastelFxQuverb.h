// A plate-style reverb in three variations (room, chamber, hall): mono input through two
// equalisers, a roll-off and a pre-delay, four series diffusers, then two cross-coupled tank
// halves whose taps make the two outputs. After 44,100 frames of input and tail at or below
// 1e-10 it outputs exact zeros and stops computing until input returns. Its memory comes from
// the slot's shared delay memory at Reset.
#pragma once

#include <cstdint>

#include "pellux/effect/BastelDsp.h"
#include "pellux/effect/BastelEffect.h"
#include "pellux/effect/SharedDelayMemory.h"

namespace velmar::pellux::effect::QuverbImpl {

class BastelFxQuverb : public BastelGlidingEffect {
public:
    static constexpr unsigned kMemoryFloats = 73728;
    static constexpr int kParameterCount = 23;

    BastelFxQuverb(int variation, SharedDelayMemory& memory) noexcept;
    void Process(float** stereo, unsigned frames) noexcept override;
    // Id 2 "Reverb Time", id 3 "Dry/Wet" (value modulo 128).
    int SetParameter(int id, int value) noexcept override;
    void Reset() noexcept override;

    // The cutoff and crossover frequency mapping.
    static float Frequency(int x) noexcept;
    float decayTarget() const noexcept { return target_[kDecay]; }
    float preDelayTarget() const noexcept { return target_[kPreDelay]; }
    float shelfGainAtDc() const noexcept;
    int countdown() const noexcept { return countdown_; }

private:
    enum {
        kDry, kWetGain, kTrim, kRolloff, kEq1, kEq2 = kEq1 + 5, kPreDelay = kEq2 + 5, kDamping, kDecay, kShelfA1,
        kShelfB0, kShelfB1, kG1, kG2, kG3, kModDepth, kLengthA, kLengthB, kTaps, kCount = kTaps + 20
    };
    void update_() noexcept;

    SharedDelayMemory& memory_;
    float* memory32_ = nullptr;
    int params_[kParameterCount] = {};
    float target_[kCount] = {}, value_[kCount] = {};
    int32_t modIncrement_ = 0, modPhase_ = 0;
    dsp::BiquadState eq1_, eq2_;
    float rolloff_ = 0, diffuser_[3] = {}, damp_[2] = {}, shelfIn_[2] = {}, shelfOut_[2] = {}, feedback_[2] = {};
    unsigned c_ = 0;
    int countdown_ = 0;
};

} // namespace velmar::pellux::effect::QuverbImpl

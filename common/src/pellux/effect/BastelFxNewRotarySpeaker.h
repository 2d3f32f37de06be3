// A rotating-horn and rotating-drum speaker with an optional overdrive in front: the mono sum
// is driven and filtered, split into a horn and a drum path, written into delay lines and read
// at two moving microphone positions, mixed with the dry input. The second stage of the
// "Organ Effect" composite; its lines come from the slot's shared delay memory at Reset.
#pragma once

#include <cstdint>

#include "pellux/effect/BastelDsp.h"
#include "pellux/effect/BastelEffect.h"
#include "pellux/effect/SharedDelayMemory.h"

namespace velmar::pellux::effect {

class BastelFxNewRotarySpeaker : public BastelGlidingEffect {
public:
    static constexpr int kParameterCount = 29;
    static constexpr unsigned kLineFrames = 4096;
    static constexpr int32_t kCreep = 7925;

    struct ParameterRow {
        const char* name;
        int maximum;
        int defaultValue;
    };
    static const ParameterRow kParameters[kParameterCount];

    explicit BastelFxNewRotarySpeaker(SharedDelayMemory& memory) noexcept;
    void Process(float** stereo, unsigned frames) noexcept override;
    // Id 2 "Drive SW", 3 "Drive Gain", 6 "Speaker Simulator", 7 "Speed".
    int SetParameter(int id, int value) noexcept override;
    void Reset() noexcept override;

    int parameter(int index) const noexcept { return params_[index]; }
    float dryGain() const noexcept { return target_[kDry]; }
    float wetGain() const noexcept { return target_[kWet]; }
    int32_t hornPhase() const noexcept { return hornPhase_; }
    int32_t rotorPhase() const noexcept { return rotorPhase_; }
    int32_t hornSpread() const noexcept { return hornSpread_; }
    float hornSpeed() const noexcept { return horn_[1]; }
    float hornTargetSpeed() const noexcept { return hornTarget_; }
    float hornSmoothing() const noexcept { return kHorn_; }
    float rotorSmoothing() const noexcept { return kRotor_; }

private:
    enum { kTrim, kPre, kPost, kToneA1, kToneA2, kToneB0, kToneB1, kToneB2, kSwitch, kHornDist, kRotorDist,
           kHornGain, kRotorGain, kDry, kWet, kCount };
    void update_() noexcept;
    float read_(const float* line, float delay) const noexcept;
    void rotate_(int32_t& phase, float speed, int32_t spread) const noexcept;

    SharedDelayMemory& memory_;
    float* lines_[3] = {};
    int params_[kParameterCount] = {};
    float target_[kCount] = {}, value_[kCount] = {};
    int32_t hornSpread_ = 0, rotorSpread_ = 0;
    bool speakerSimulator_ = true;
    float hornTarget_ = 0, rotorTarget_ = 0, kHorn_ = 0, kRotor_ = 0;
    dsp::BiquadState tone_, horn7_[7], rotor3_[3];
    float hpX_ = 0, hpY_ = 0;
    int32_t slowPhase_ = 0, hornPhase_ = 0, rotorPhase_ = 0;
    float horn_[2] = {}, rotor_[3] = {};
    float hornUnits_ = 0;
    unsigned write_ = 0;
};

} // namespace velmar::pellux::effect

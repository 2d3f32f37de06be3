#pragma once

// The Varnel voice-group record: four voices side by side, one per lane, so the per-sample
// kernels run the same arithmetic over the four lanes. Control values are prepared by the
// control update at 690 ticks a second and reach the kernels as per-sample linear ramps.

#include <cstdint>
#include <limits>

namespace velmar::quenrel {

constexpr int kLanes = 4;
constexpr int kVcos = 4;
constexpr int kVoiceGroups = 32;
constexpr int kVoices = kLanes * kVoiceGroups;

// current += step each sample while active; it lands on target when it passes it.
struct LaneRamp {
    float current[kLanes]{};
    float target[kLanes]{};
    float step[kLanes]{};
    int32_t active[kLanes]{};

    void Set(int lane, float value) noexcept
    {
        current[lane] = target[lane] = value;
        step[lane] = 0.0f;
        active[lane] = 0;
    }
    // Aims the lane at `value` over `samples` samples.
    void Aim(int lane, float value, float samples) noexcept
    {
        target[lane] = value;
        step[lane] = samples > 0.0f ? (value - current[lane]) / samples : value - current[lane];
        active[lane] = step[lane] != 0.0f;
    }
    void Advance(int lane) noexcept
    {
        if (!active[lane])
            return;
        current[lane] += step[lane];
        if (step[lane] > 0.0f ? current[lane] > target[lane] : current[lane] < target[lane]) {
            current[lane] = target[lane];
            active[lane] = 0;
        }
    }
};

struct LaneMg {
    float phase[kLanes]{};
    float unipolar[kLanes]{};
    float bipolar[kLanes]{};
    float held[kLanes]{};
    uint32_t noise[kLanes]{};
    int32_t wrap[kLanes]{};
};

struct VOICE_PARAM {
    static constexpr float kNoPitch = std::numeric_limits<float>::quiet_NaN();

    uint32_t activeLanes = 0;
    int32_t note[kLanes]{};
    int32_t velocity[kLanes]{};
    int32_t gate[kLanes]{};
    int32_t triggerWord[kLanes]{};
    float unisonOffset[kLanes]{};
    float analogOffset[kLanes]{};

    // The note to start once a stolen voice has faded.
    int32_t pendingNote[kLanes]{};
    int32_t pendingVelocity[kLanes]{};
    int32_t pendingTriggerWord[kLanes]{};
    float pendingUnisonOffset[kLanes]{};
    int32_t pendingVcoMask[kLanes]{};
    int32_t pendingVcoNote[kVcos][kLanes]{};

    float crossModDepth[kLanes]{};
    int32_t levelHold[kVcos][kLanes]{};
    float pitchTarget[kVcos][kLanes]{};
    float glidePitch[kVcos][kLanes]{};
    // The pitch tableIncrement and tableRow were made from; NaN until the first update.
    float finalPitch[kVcos][kLanes]{{kNoPitch, kNoPitch, kNoPitch, kNoPitch},
                                    {kNoPitch, kNoPitch, kNoPitch, kNoPitch},
                                    {kNoPitch, kNoPitch, kNoPitch, kNoPitch},
                                    {kNoPitch, kNoPitch, kNoPitch, kNoPitch}};
    float tableIncrement[kVcos][kLanes]{};
    float tablePhase[kVcos][kLanes]{};
    float pulseOffset[kVcos][kLanes]{};
    int32_t pulseFlag[kVcos][kLanes]{};
    LaneRamp vcoLevel[kVcos];

    float oscMix[kLanes]{};
    uint32_t noiseRegister[kLanes]{};
    LaneRamp noiseLevel;
    LaneRamp cutoff;
    LaneRamp resonance;
    float filter[5][kLanes]{};
    LaneRamp leftGain;
    LaneRamp rightGain;

    int32_t vcfEgState[kLanes]{};
    float vcfEgLevel[kLanes]{};
    float vcfEgBipolar[kLanes]{};
    int32_t vcaEgState[kLanes]{};
    float vcaEgLevel[kLanes]{};
    float vcaEgBipolar[kLanes]{};
    LaneMg mg1;
    LaneMg mg2;
    float noiseSample[kLanes]{};
    const float* pwmSource[kLanes]{};
    int32_t tickAccumulator[kLanes]{};

    float driveGain[kLanes]{};
    LaneRamp trim; // state-variable input trim, or the SR4 feedback all-pass coefficient
    float vq40Feedback[kLanes]{};
    float vq40FeedbackLimit[kLanes]{};

    int32_t tableRow[kVcos][kLanes]{};
    const float* table[kVcos][kLanes]{};
    int32_t windowRow[kVcos][kLanes]{};   // slaves VCO 2-4 (entry 0 unused)
    float windowAmount[kVcos][kLanes]{};
    float syncRatio[kVcos][kLanes]{};
};

} // namespace velmar::quenrel

// Type 47, "Pitch Shifter": a detuner. The input is written into a stereo line read by two
// taps per channel whose delays follow a sawtooth LFO half a cycle apart, cross-faded by a
// triangle so each tap is silent where its delay jumps. The left delays shrink (pitch up)
// and the right ones grow (pitch down) by an amount the Shift rate sets. The common
// Dry/Wet works in eleven steps.
#pragma once

#include "BrenikFxFamilyDsp.h"

// The effect area (24 words).
struct BrenikFx047Ram {
    float sweep[4];   // sweep lengths of the four reads, 512 samples
    int32_t baseA[2]; // base delays of read A, left and right
    int32_t baseB[2];
    int32_t mask[4];
    int32_t unused[4];
    float fracScale; // 1/8192
    uint32_t phase;
    int32_t increment;
    uint32_t write; // counts down
    float* buffer;
    const float* lfo;
};
static_assert(sizeof(BrenikFx047Ram) == 96);

class BrenikFx047Dsp : public BrenikFxFamilyRamDsp<BrenikFx047Dsp, BrenikFx047Ram> {
    friend class BrenikFxFamilyRamDsp<BrenikFx047Dsp, BrenikFx047Ram>;

public:
    static constexpr int kNumParams = 3;
    // Room for the longest delay (500 ms, 22,051 samples) and the sweep beyond it.
    static constexpr int kFrames = 32768;

    BrenikFx047Dsp(void* ram, int capacity);
    float RegulateParameter(int index, int step) override;
    int QuantizeParameter(int index, float value) override;
    float SetParameter(int index, float value, int offset) override;
    void GetParameterDisplay(int index, char* text, float value) override;
    void Reset() override;

    static const char sm_aParamName[kNumParams + 1][32];
    static const char sm_aParamLabel[kNumParams + 1][32];
    static const int sm_aParamSettings[kNumParams + 1][3];
    static const BrenikFx047Ram sm_mInitRamFx;

private:
    void PointBuffers(unsigned char* after) noexcept;
    template <bool Adding> void Render(float** in, float** out, int count, int channel) noexcept;
};

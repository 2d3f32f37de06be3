// Delay beside phaser (type 45 "Delay/Phaser"): the left input through a feedback delay; the
// right input through a twelve-stage phaser swept by a triangle LFO, with feedback, mixed
// half and half with its own dry signal.
#pragma once

#include "BrenikFxSideDelayDsp.h"

// The type's state record at the start of the effect area (34 words).
struct BrenikFx045Ram {
    float sideWet;  // 0
    float phaseWet; // 1: 0.5
    float unused0[2];
    float sideFb;  // 4
    float phaseFb; // 5
    float unused1[2];
    float stage[12];    // 8..19: all-pass states, three groups of four
    float phaseGain;    // 20: 8.0
    float last;         // 21: last phaser output (feedback source)
    float centre;       // 22: -c
    float negDepth;     // 23
    int32_t sideLength; // 24
    float phaseScale;   // 25
    uint32_t phase;     // 26
    int32_t increment;  // 27
    uint32_t n;         // 28
    int32_t unused2;
    float* line;        // 30, 31
    const float* table; // 32, 33
};
static_assert(sizeof(BrenikFx045Ram) == 136);

class BrenikFx045Dsp : public BrenikFxSideDelayDsp<BrenikFx045Dsp, BrenikFx045Ram> {
    friend class BrenikFxFamilyRamDsp<BrenikFx045Dsp, BrenikFx045Ram>;
    friend class BrenikFxSideDelayDsp<BrenikFx045Dsp, BrenikFx045Ram>;

public:
    static constexpr int kNumParams = 7;

    BrenikFx045Dsp(void* ram, int capacity);

    void GetParameterDisplay(int index, char* text, float value) override;
    void Reset() override;

    static const char sm_aParamName[kNumParams][32];
    static const char sm_aParamLabel[kNumParams][32];
    static const int sm_aParamSettings[kNumParams + 1][3];
    static const BrenikFx045Ram sm_mInitRamFx;

private:
    void PointBuffers(unsigned char* after) noexcept;
    void SetEffectParameter(int index, int v, int offset);
    void InitOwnParameters();
    void UpdateCenter(int offset);
    template <bool Adding> void Render(float** in, float** out, int count, int channel) noexcept;

    int m_iCenter = 35;
    float m_fDepth = 0.30f;
};

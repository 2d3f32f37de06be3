// Delay beside rotary speaker (type 46 "Delay/Rotary"): the left input through a feedback
// delay; the right input through a mono rotary speaker whose two horn reads, a quarter
// cycle apart, are summed into the right output.
#pragma once

#include "BrenikFxRotor.h"
#include "BrenikFxSideDelayDsp.h"

// The type's state record at the start of the effect area (78 words).
struct BrenikFx046Ram {
    float xPrev, unused0, horn, drum;              // 0, 2, 3
    float hornA, drumA, hornB, drumB;              // 4..7
    float lineFb, unused1, prevHornCoeff, unused2; // 8, 10
    float hornG, drumG, unused3[2];                // 12, 13
    float dop[2], unused4[2];                      // 16, 17: reads A and B
    float reflTap, unused5, reflPrev[2];           // 20, 22, 23
    float reflGain, unused6;                       // 24
    float bright[2];                               // 26, 27
    float dopDepth[2], unused7[2];                 // 28, 29
    float hornGain[2], unused8[2];                 // 32, 33
    float brightState[2], unused9[2];              // 36, 37
    int32_t unused10[4];                           // 40..43
    int32_t lineOffset[3], unused11;               // 44..46: next, write, reflection
    int32_t dopBase[2], unused12[2];               // 48, 49
    int32_t mask[4];                               // 52..55
    float drumGain;                                // 56
    float sideWet;                                 // 57
    float sideFb;                                  // 58
    int32_t sideLength;                            // 59
    int32_t unused13[2];
    int32_t speed;     // 62: rotor speed offset, 16.16
    int32_t accelStep; // 63
    int32_t target;    // 64
    int32_t counter;   // 65
    int32_t period;    // 66
    int32_t unused14;
    float phaseScale;   // 68
    uint32_t phase;     // 69
    int32_t slowInc;    // 70
    uint32_t n;         // 71: shared by both lines
    float* rotor;       // 72, 73: 128 floats
    float* line;        // 74, 75: the side delay's line
    const float* table; // 76, 77
};
static_assert(sizeof(BrenikFx046Ram) == 312);

class BrenikFx046Dsp : public BrenikFxSideDelayDsp<BrenikFx046Dsp, BrenikFx046Ram> {
    friend class BrenikFxFamilyRamDsp<BrenikFx046Dsp, BrenikFx046Ram>;
    friend class BrenikFxSideDelayDsp<BrenikFx046Dsp, BrenikFx046Ram>;

public:
    static constexpr int kNumParams = 6;
    static constexpr int kRotorFrames = 128;

    BrenikFx046Dsp(void* ram, int capacity);

    void GetParameterDisplay(int index, char* text, float value) override;
    void GetParameterName(int index, char* text) override;
    void Reset() override;

    static const char sm_aParamName[kNumParams][32];
    static const char sm_aParamLabel[kNumParams][32];
    static const int sm_aParamSettings[kNumParams][3];
    static const char sm_aDModParamName[2][24];
    static const int sm_aDModSrcDefaults[2];
    static const BrenikFx046Ram sm_mInitRamFx;

private:
    void PointBuffers(unsigned char* after) noexcept;
    void OnCommonParameter(int index, int offset);
    void SetEffectParameter(int index, int v, int offset);
    void InitOwnParameters();
    template <bool Adding> void Render(float** in, float** out, int count, int channel) noexcept;

    BrenikFxRotor::Speeds m_speeds;
};

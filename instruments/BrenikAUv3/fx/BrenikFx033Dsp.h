// Stereo rotary speaker (type 33): the mono sum split into a static drum part and a horn
// part that passes a short line read at LFO-modulated delays (Doppler), an LFO-modulated
// low-pass (brightness) and two reflections; left and right use the LFO a quarter cycle
// apart. D-mod slot 1 chooses between the slow and the fast rotor speed, reached at the set
// acceleration.
#pragma once

#include "BrenikFxFamilyDsp.h"
#include "BrenikFxRotor.h"

// The type's state record at the start of the effect area (80 words).
struct BrenikFx033Ram {
    float wet[2], unused0[2];                      // 0 (1 copy)
    float xPrev, unused1, horn, drum;              // 4, 6, 7
    float hornA, drumA, hornB, drumB;              // 8..11
    float lineFb, unused2, prevHornCoeff, unused3; // 12, 14
    float hornG, drumG, unused4[2];                // 16, 17
    float dop[2], unused5[2];                      // 20, 21
    float reflTap[2], reflFb[2];                   // 24..27
    float reflDepth[2], bright[2];                 // 28..31
    float dopDepth[2], unused6[2];                 // 32, 33
    float drumGain[2], unused7[2];                 // 36, 37
    float unused8[4];                              // 40..43
    float brightState[2], unused9[2];              // 44, 45
    int32_t unused10[4];                           // 48..51
    int32_t lineOffset[4];                         // 52..55: next, write, left and right reflections
    int32_t dopBase[2], unused11[2];               // 56, 57
    int32_t mask[4];                               // 60..63
    int32_t unused12[2];
    int32_t speed;     // 66: rotor speed offset, 16.16
    int32_t accelStep; // 67
    int32_t target;    // 68
    int32_t counter;   // 69
    int32_t period;    // 70
    int32_t unused13;
    float phaseScale;   // 72
    uint32_t phase;     // 73
    int32_t slowInc;    // 74
    uint32_t n;         // 75
    float* line;        // 76, 77: 128 floats
    const float* table; // 78, 79
};
static_assert(sizeof(BrenikFx033Ram) == 320);

class BrenikFx033Dsp : public BrenikFxFamilyRamDsp<BrenikFx033Dsp, BrenikFx033Ram> {
    friend class BrenikFxFamilyRamDsp<BrenikFx033Dsp, BrenikFx033Ram>;

public:
    static constexpr int kNumParams = 6;
    static constexpr int kLineFrames = 128;

    float SetParameter(int index, float value, int offset) override;
    void GetParameterDisplay(int index, char* text, float value) override;
    void GetParameterName(int index, char* text) override;
    void Reset() override;

    static const char sm_aParamName[kNumParams][32];
    static const char sm_aParamLabel[kNumParams][32];
    static const char sm_aDModParamName[2][24];
    static const int sm_aDModSrcDefaults[2];
    static const int sm_aParamSettings[kNumParams][3];
    static const BrenikFx033Ram sm_mInitRamFx;

    BrenikFx033Dsp(void* ram, int capacity);

private:
    void InitOwnParameters();
    void PointBuffers(unsigned char* after) noexcept;
    template <bool Adding> void Render(float** in, float** out, int count, int channel) noexcept;

    BrenikFxRotor::Speeds m_speeds;
    int m_iFootswitch = 0;
};

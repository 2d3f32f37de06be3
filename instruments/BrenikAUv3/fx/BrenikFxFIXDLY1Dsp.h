// Fixed-delay family (types 15..17): two feedback delay lines over one two-lane buffer,
// stereo shelves in front, a slowly modulated read position and the family's own mix.
// Stereo delay reads each side's own lane, ping-pong the other side's, dual mono runs
// the two lines with separate times, feedback and mix.
#pragma once

#include "BrenikFxFamilyDsp.h"
#include "BrenikFxStereoShelves.h"

// The family's state record at the start of the effect area (256 bytes).
struct BrenikFxFIXDLY1Ram {
    BrenikFxShelfCoeffs eq;
    BrenikFxShelfState eqState;
    float fb[2], unused3[2], w[2], unused4[2];
    int32_t d[2], unused5[4];
    int32_t mask[4];
    float depth[4];
    float k;         // modulation smoothing coefficient
    float v;         // smoothed modulation
    int32_t target;  // modulation target 0..511
    int32_t c;       // rate-limited modulation
    int32_t maxStep; // largest step of c
    int32_t counter;
    int32_t period; // counter period minus one
    int32_t stepMask;
    int32_t unused6;
    uint32_t n;
    float* buffer;
    float* laneA;
    float* laneB;
    int32_t pad[2]; // the template's full 256 bytes
};
static_assert(sizeof(BrenikFxFIXDLY1Ram) == 256);

class BrenikFxFIXDLY1Dsp : public BrenikFxFamilyRamDsp<BrenikFxFIXDLY1Dsp, BrenikFxFIXDLY1Ram> {
    friend class BrenikFxFamilyRamDsp<BrenikFxFIXDLY1Dsp, BrenikFxFIXDLY1Ram>;

public:
    static constexpr int kNumParams = 10;
    // Room for the longest delay (500 ms, 22,051 samples) and the modulation beyond it.
    static constexpr int kFrames = 32768;

    float SetParameter(int index, float value, int offset) override;
    void GetParameterDisplay(int index, char* text, float value) override;
    void GetParameterName(int index, char* text) override;
    void Reset() override;
    // Points lines A and B at the lanes they read.
    virtual void SetDelayPtr() = 0;

    static const char sm_aParamName[kNumParams][32];
    static const char sm_aParamLabel[kNumParams][32];
    static const char sm_aDModParamName[4][24];
    static const int32_t sm_aiDelayFactorTable[43][2];

protected:
    BrenikFxFIXDLY1Dsp(void* ram, int capacity, const int (*settings)[3], const BrenikFxFIXDLY1Ram* init);
    void InitOwnParameters();
    void UpdateDelayTimes(int offset);
    void UpdateFeedback(int step, int line, int offset);
    // Sets an own parameter, returning its quantised normalised value.
    float SetOwnParameter(int index, float value, int offset);
    // Whether a parameter is shown as "(Reserved)" / "N/A" by this type.
    virtual bool IsReserved(int index) const = 0;

    // An ignored parameter: its stored value becomes 0, nothing else changes.
    void StoreZero(int index) noexcept { m_afParam[index - kFirstParam] = 0.0f; }

    int m_iDelayTime = 0;

private:
    void PointBuffers(unsigned char* after) noexcept;
    void AfterPointAtRam() { SetDelayPtr(); }
    void UpdateModulationTarget(int offset);
    template <bool Adding> void Render(float** in, float** out, int count, int channel) noexcept;

    int m_iDryWetMix = 0;
    int m_iFeedback = 0;
    float m_fFactorL = 1.0f, m_fFactorR = 1.0f;
};

class BrenikFx015Dsp : public BrenikFxFIXDLY1Dsp {
public:
    BrenikFx015Dsp(void* ram, int capacity);
    float SetParameter(int index, float value, int offset) override;
    // One Delay Time and one Feedback serve both lines: 23 and 26 drop the "[A]".
    void GetParameterName(int index, char* text) override;
    void SetDelayPtr() override;
    static const int sm_aParamSettings015[kNumParams][3];
    static const BrenikFxFIXDLY1Ram sm_mInitRamFx015;

protected:
    BrenikFx015Dsp(void* ram, int capacity, const int (*settings)[3], const BrenikFxFIXDLY1Ram* init);
    bool IsReserved(int index) const override;
};

class BrenikFx016Dsp : public BrenikFx015Dsp {
public:
    BrenikFx016Dsp(void* ram, int capacity);
    void SetDelayPtr() override;
    static const int sm_aParamSettings016[kNumParams][3];
    static const BrenikFxFIXDLY1Ram sm_mInitRamFx016;
};

class BrenikFx017Dsp : public BrenikFxFIXDLY1Dsp {
public:
    BrenikFx017Dsp(void* ram, int capacity);
    float SetParameter(int index, float value, int offset) override;
    void SetDelayPtr() override;
    static const int sm_aParamSettings017[kNumParams][3];
    static const BrenikFxFIXDLY1Ram sm_mInitRamFx017;

protected:
    bool IsReserved(int index) const override;
};

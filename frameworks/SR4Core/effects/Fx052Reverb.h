// The reverb family: mono input through four filter sections (two fixed voicing sections
// per variant, a user low and high shelf), a pre-delay with an undelayed share, two
// diffusers in series, four damped combs with alternating feedback signs, eight fixed
// taps and one more diffuser per output channel. The four variants differ in constants.
#pragma once

#include "effects/Q7240FxAlgo.h"

struct SQ7240ReverbVariant {
    int32_t id;
    uint32_t combLength[4];
    float timeConstant[4]; // seconds: (comb length - 1) / 48000
    uint32_t diffuserLength[4];
    int32_t diffuserCoeff[4]; // x 1/32768
    uint32_t leftTap[4];
    uint32_t rightTap[4];
    // Section 0: peak filter (frequency > 0) or pass-through; section 1: shelf or pass-through.
    float peakHz, peakGain;
    int shelfType; // -1 pass-through, 0 low, 1 high
    float shelfHz, shelfGain;
    const SQ7240FxParamSetting* settings;
};

class CFxReverbDsp : public CQ7240FxAlgo {
public:
    struct State {
        uint32_t preMask[4];
        uint32_t diffMask[4];
        uint32_t combMask[4];
        float trim;
        float secIn[4];
        float secOut[4];
        float b0[4];
        float b1[4];
        float a1[4];
        float dampCoeff[4];
        float dampState[4];
        float combGain[4];
        uint32_t combLength[4];
        uint32_t leftTap[4];
        uint32_t rightTap[4];
        uint32_t diffLength[4];
        float diffCoeff[4];
        float diffIn[3];
        float diffOut[4];
        uint32_t diffRegion;
        uint32_t combRegion;
        float sec0History[2];
        float a2, b2;
        float thru;
        uint32_t preLength;
        int32_t counter;
        float* line;
    };
    static constexpr uint32_t kPreFrames = 65536, kDiffFrames = 16384, kCombFrames = 32768;

    CFxReverbDsp(void* ram, int capacity, const SQ7240ReverbVariant& variant);

    Q7240_FX_PROCESS
    void CalcDryWetCoeffs(int time) override { CalcDelayDryWet(time, 0, true); }
    void SetSampleRate(float rate) override;
    void Reset() override;
    void OnFxChanged() override;

    const State& GetState() { return *StateArea<State>(); }

protected:
    float OnOwnParameter(int index, float x, int time) override;
    std::string OwnDisplay(int index, float x) override;
    void InitParameters() override;
    void BindState() override;
    void UpdateHighDamp(int time);
    void UpdateEQCoeffs(int shelf, int time);
    void UpdateCombGains(int time);
    void InitImage();

    template <bool Accumulate> void Run(float** in, float** out, int frames);

    const SQ7240ReverbVariant& m_rVariant;
    State* m_pState = nullptr;
    float m_fLowBeta = 0.0f, m_fHighBeta = 0.0f;
    float m_fLowGainDb = 0.0f, m_fHighGainDb = 0.0f;
    float m_fPreDelayMs = 60.0f;
    float m_fPeakGain = 1.0f, m_fShelfGain = 1.0f;
    float m_fHighDampHz = 9198.0f;
};

class CFx052Dsp : public CFxReverbDsp {
public:
    static const SQ7240ReverbVariant sm_mVariant;
    CFx052Dsp(void* ram, int capacity) : CFxReverbDsp(ram, capacity, sm_mVariant) {}
};
class CFx053Dsp : public CFxReverbDsp {
public:
    static const SQ7240ReverbVariant sm_mVariant;
    CFx053Dsp(void* ram, int capacity) : CFxReverbDsp(ram, capacity, sm_mVariant) {}
};
class CFx054Dsp : public CFxReverbDsp {
public:
    static const SQ7240ReverbVariant sm_mVariant;
    CFx054Dsp(void* ram, int capacity) : CFxReverbDsp(ram, capacity, sm_mVariant) {}
};
class CFx055Dsp : public CFxReverbDsp {
public:
    static const SQ7240ReverbVariant sm_mVariant;
    CFx055Dsp(void* ram, int capacity) : CFxReverbDsp(ram, capacity, sm_mVariant) {}
};

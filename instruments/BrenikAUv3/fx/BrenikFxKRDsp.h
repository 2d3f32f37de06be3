// Gated-reverb family (types 13 and 14): the 25-reflection network of the early
// reflections without their shelves, with a gate in front of the reflection line and
// again in front of the output all-passes. The gate is keyed by D-mod slot 1 ("Key
// Source"/"Key Value"): it opens when the key reaches the threshold and closes a hold
// time after it falls below, counted across blocks.
#pragma once

#include "BrenikFxERDsp.h"

// The family's state record at the start of the effect area (320 bytes).
struct BrenikFxKRRam {
    float c[4];
    float w[25], unused0[3];
    int32_t maskA[4], maskB[4];
    int32_t t[25], unused1[3];
    int32_t D[4];
    float gateIn; // 0 closed, 0.03125 open
    float pole;   // 0.9375
    float G;      // gate gain
    uint32_t n;
    float* pA;
    float* pB;
};
static_assert(sizeof(BrenikFxKRRam) == 320);

class BrenikFxKRDsp : public BrenikFxFamilyRamDsp<BrenikFxKRDsp, BrenikFxKRRam> {
    friend class BrenikFxFamilyRamDsp<BrenikFxKRDsp, BrenikFxKRRam>;

public:
    static constexpr int kNumParams = 4;

    float SetParameter(int index, float value, int offset) override;
    float GetParameterDefault(int index) override;
    void GetParameterDisplay(int index, char* text, float value) override;
    void GetParameterName(int index, char* text) override;
    void Reset() override;

    bool IsGateOpen() const noexcept { return m_bGateOpen; }
    int PendingClose() const noexcept { return m_iPendingClose; }

    static const char sm_aParamName[kNumParams][32];
    static const char sm_aParamLabel[kNumParams][32];
    static constexpr const float (&sm_afPreDelayTable)[25] = BrenikFxReflections::sm_afPreDelayTable;
    static const int32_t sm_aDModSrcDefaults[4];

protected:
    BrenikFxKRDsp(void* ram, int capacity, const int (*settings)[3], const BrenikFxKRRam* init);
    void InitOwnParameters();

private:
    void PointBuffers(unsigned char* after) noexcept;
    void GateCheck(int offset);
    void StartBlock(int count) noexcept;
    template <bool Adding> void Render(float** in, float** out, int count, int channel) noexcept;

    float m_fPreDelay = 0.0f;
    float m_fDecay = 30.0f;
    float m_fHold = 10.0f;
    float m_fThreshold = 0.5f;
    int m_iPendingClose = -1;
    bool m_bGateOpen = false;
};

class BrenikFx013Dsp : public BrenikFxKRDsp {
public:
    BrenikFx013Dsp(void* ram, int capacity);
    static const int sm_aParamSettings013[kNumParams][3];
    static const BrenikFxKRRam sm_mInitRamFx013;
};

class BrenikFx014Dsp : public BrenikFxKRDsp {
public:
    BrenikFx014Dsp(void* ram, int capacity);
    static const int sm_aParamSettings014[kNumParams][3];
    static const BrenikFxKRRam sm_mInitRamFx014;
};

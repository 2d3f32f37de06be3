#pragma once

// Effect type 34: a stereo compressor with look-ahead. The clamped input is scaled,
// equalised by a low shelf (500 Hz) and a high shelf (1,500 Hz) and delayed a little; a
// peak detector per channel (optionally linked) drives a smoothed envelope, and a
// feedback gain law turns it into the gain applied to the delayed signal with a make-up
// gain and an output level.

#include <cstdint>

#include "fx/CQ9fxFamilyDsp.h"

namespace velmar::q9app {

// Pairs are left then right. The look-ahead ring follows the state.
struct tagQ9fx034State {
    float inLevel[2];
    float weightLL, weightRR, weightLR, weightRL; // detector <- input: LL left from left, LR right from left
    float peak[2], release[2];
    float envelope[2], attack[2];
    float X[2], makeUp[2];
    float gain[2];
    float lowC0[2], highC0[2], lowC1[2], highC1[2], lowD1[2], highD1[2];
    float copyLowC0[2], copyHighC0[2], copyLowC1[2], copyHighC1[2], copyLowD1[2], copyHighD1[2];
    float prevIn[2], lowTwoBack[2], lowPrev[2], highPrev[2];
    float outLevel[2];
    int32_t writeIndex, mask, lookAhead;
    float fill; // scales what the delay lines take: 0 after a reset, gliding to 1
    float* ring;
    int32_t zero1[22];
};
static_assert(sizeof(tagQ9fx034State) == 328);

class CQ9fx034Dsp : public CQ9fxFamilyDsp {
public:
    static constexpr int kRing = 256;

    CQ9fx034Dsp(void* memory, long eventCapacity);

    void SetParameter(int id, float normalised, int sampleOffset) override;
    float GetParameterDefault(int id) override;
    void SetSampleRate(float rate) override;
    void Reset() override;
    void OnFxChanged() override;
    void SetRam(tagQ9fxDspRam* ram) override;
    void processReplacingCPP(float** in, float** out, long count, int channelIndex) override;

    void UpdateAttack(int sampleOffset) noexcept;
    void UpdateLEQCoeffs(int sampleOffset) noexcept;
    void UpdateHEQCoeffs(int sampleOffset) noexcept;

    // Attack time in ms of attack step v (0..255).
    static float AttackTime(int v) noexcept;
    static const tagQ9fxParamSettings sm_aParamSettings[8];
    static const tagQ9fx034State& InitRamFx() noexcept;

protected:
    void ApplyStep(int id, int step, int sampleOffset) override;

private:
    tagQ9fx034State* State() const noexcept { return reinterpret_cast<tagQ9fx034State*>(WorkArea()); }
    float* Ring() const noexcept { return reinterpret_cast<float*>(WorkArea() + sizeof(tagQ9fx034State)); }
    void UpdateShelf(bool high, int sampleOffset) noexcept;

    float m_fLowBeta = 0.0f, m_fHighBeta = 0.0f;
    float m_fLowGain = 1.0f, m_fHighGain = 1.0f; // linear
    float m_fAttackTime = 2.0f;                  // ms
};

static_assert(sizeof(tagQ9fx034State) + sizeof(float) * 2 * CQ9fx034Dsp::kRing <= tagQ9fxDspRam::kWorkSize);

} // namespace velmar::q9app

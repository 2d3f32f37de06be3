#pragma once

// Early reflections behind effect types 7 to 9: the stereo input summed to mono, the
// reverb's two shelving stages, a long tap line read by 25 taps whose times follow one
// shared pattern scaled by the reflection time and shifted by the pre-delay, then two
// allpasses in series and one per output channel. The types differ in their tap gains
// and parameter defaults.

#include <cstdint>

#include "fx/CQ9fxFamilyDsp.h"

namespace velmar::q9app {

// The family's state at the start of the slot's work area; the rings follow it.
struct tagQ9fxERState {
    float a[4]; // allpass coefficients
    float G[25];
    int32_t zero0[3];
    int32_t tapMask[4], apMask[4];
    int32_t T[25]; // tap delays, samples
    int32_t zero1[3];
    int32_t d[4]; // allpass delays
    float lowB, lowA, highB, highA, lowC, highC;
    int32_t zero2[2];
    float prevIn, prevLow;
    int32_t zero3[2];
    int32_t writeIndex;
    float fill; // scales what the delay lines take: 0 after a reset, gliding to 1
    float* tapLine;
    float* apRing;
};
static_assert(sizeof(tagQ9fxERState) == 360);

class CQ9fxERDsp : public CQ9fxFamilyDsp {
public:
    static constexpr int kTaps = 25;
    static constexpr int kTapLine = 32768;
    static constexpr int kAllpass = 1024;

    // type 7..9
    CQ9fxERDsp(void* memory, long eventCapacity, int type);

    float GetParameterDefault(int id) override;
    void Reset() override;
    void OnFxChanged() override;
    void SetRam(tagQ9fxDspRam* ram) override;
    void processReplacingCPP(float** in, float** out, long count, int channelIndex) override;

    // Tap times of the pattern in milliseconds per unit of reflection time.
    static const float sm_afPreDelayTable[kTaps];
    // Samples of tap k for a reflection time (scale) and a pre-delay in ms.
    static int32_t TapDelay(int k, float time, float preDelay) noexcept;
    static const tagQ9fxERState& InitRamFx(int type) noexcept;
    static const tagQ9fxParamSettings* ParamSettings(int type) noexcept;

protected:
    void ApplyStep(int id, int step, int sampleOffset) override;

private:
    tagQ9fxERState* State() const noexcept { return reinterpret_cast<tagQ9fxERState*>(WorkArea()); }
    float* TapLine() const noexcept { return reinterpret_cast<float*>(WorkArea() + sizeof(tagQ9fxERState)); }
    float* ApRing() const noexcept { return TapLine() + kTapLine; }
    void InitParameters() noexcept;
    void CalcPreDelay(int sampleOffset) noexcept;

    float m_fPreDelay = 0.0f; // pre-delay step, ms
    float m_fTime = 1.0f;     // reflection-time step
    const tagQ9fxERState* m_pImage = nullptr;
};

static_assert(sizeof(tagQ9fxERState) + sizeof(float) * (CQ9fxERDsp::kTapLine + 4 * CQ9fxERDsp::kAllpass) <=
              tagQ9fxDspRam::kWorkSize);

template <int N> class CQ9fxERTypeDsp final : public CQ9fxERDsp {
public:
    CQ9fxERTypeDsp(void* memory, long eventCapacity) : CQ9fxERDsp(memory, eventCapacity, N) {}
};
using CQ9fx007Dsp = CQ9fxERTypeDsp<7>;
using CQ9fx008Dsp = CQ9fxERTypeDsp<8>;
using CQ9fx009Dsp = CQ9fxERTypeDsp<9>;

} // namespace velmar::q9app

#pragma once

// The dual effect behind types 26 and 27: the left input through a damped feedback
// delay, the right input through a reverb made of the reverb family's parts (fixed
// shelving stages, pre-delay line with early taps, allpasses, four damped feedback
// lines). Parameter 3 is the delay's level and 4 the reverb's, both kept in the work
// area and switched by parameter 5.

#include <cstdint>

#include "fx/CQ9fxTwoLevelDsp.h"

namespace velmar::q9app {

struct tagQ9fxDLYRVBState {
    float a[4]; // allpass coefficients (the fourth is not read)
    float E2, E3;
    int32_t zero0[2];
    float M[4]; // feedback-line mix into the right output allpass
    int32_t prevOffset;
    int32_t P0, P2, P3; // pre-delay taps
    int32_t d[4];       // allpass delays (the fourth is not read)
    int32_t D[4];       // feedback delays
    int32_t T[4];       // mix taps into the feedback lines
    int32_t preMask[4], apMask[4], fbMask[4], dlyMask[4];
    float h[4], e[4]; // feedback-line damping poles and gains
    float dampPole;
    int32_t zero1[3];
    float dampGain;
    int32_t zero2[3];
    float f[4]; // feedback gains
    float lowB, lowA, highB, highA, lowC, highC;
    int32_t zero3[2];
    float prevIn, prevLow;
    int32_t zero4[2];
    float level[2];      // delay, reverb
    float levelGlide[2]; // the levels as they glide, 0 in the image
    float feedback;
    float tap0Gain;
    int32_t delayTime;
    int32_t writeIndex;
    int32_t delayIndex;
    float fill; // scales what the delay lines take: 0 after a reset, gliding to 1
    float* preRing;
    float* apRing;
    float* fbRing;
    float* delayLine;
    int32_t zero6[6];
};
static_assert(sizeof(tagQ9fxDLYRVBState) == 400);

class CQ9fxDLYRVBDsp : public CQ9fxTwoLevelDsp {
public:
    static constexpr int kPreDelay = 16384;
    static constexpr int kAllpass = 1024;
    static constexpr int kFeedback = 4096;
    static constexpr int kDelay = 16384;

    // type 26 or 27
    CQ9fxDLYRVBDsp(void* memory, long eventCapacity, int type);

    void Reset() override;
    void OnFxChanged() override;
    void processReplacingCPP(float** in, float** out, long count, int channelIndex) override;

    // Column k, row r at r + 98k (reverb time) and r + 100k (reverb high damp).
    static const float* RTTable(int type) noexcept;
    static const float* HDTable(int type) noexcept;
    static const tagQ9fxDLYRVBState& InitRamFx(int type) noexcept;
    static const tagQ9fxParamSettings* ParamSettings(int type) noexcept;

protected:
    void ApplyStep(int id, int step, int sampleOffset) override;
    float* LevelTarget(int id) noexcept override { return &State()->level[id - 3]; }

private:
    tagQ9fxDLYRVBState* State() const noexcept { return reinterpret_cast<tagQ9fxDLYRVBState*>(WorkArea()); }
    float* PreRing() const noexcept { return reinterpret_cast<float*>(WorkArea() + sizeof(tagQ9fxDLYRVBState)); }
    float* ApRing() const noexcept { return PreRing() + kPreDelay; }
    float* FbRing() const noexcept { return ApRing() + 4 * kAllpass; }
    float* DelayLine() const noexcept { return FbRing() + 4 * kFeedback; }

    int m_iType = 26;
    const tagQ9fxDLYRVBState* m_pImage = nullptr;
};

static_assert(sizeof(tagQ9fxDLYRVBState) + sizeof(float) * (CQ9fxDLYRVBDsp::kPreDelay + 4 * CQ9fxDLYRVBDsp::kAllpass +
                                                             4 * CQ9fxDLYRVBDsp::kFeedback + CQ9fxDLYRVBDsp::kDelay) <=
              tagQ9fxDspRam::kWorkSize);

template <int N> class CQ9fxDLYRVBTypeDsp final : public CQ9fxDLYRVBDsp {
public:
    CQ9fxDLYRVBTypeDsp(void* memory, long eventCapacity) : CQ9fxDLYRVBDsp(memory, eventCapacity, N) {}
};
using CQ9fx026Dsp = CQ9fxDLYRVBTypeDsp<26>;
using CQ9fx027Dsp = CQ9fxDLYRVBTypeDsp<27>;

} // namespace velmar::q9app

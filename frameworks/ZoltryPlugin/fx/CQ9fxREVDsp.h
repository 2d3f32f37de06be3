#pragma once

// The reverb behind effect types 1 to 6: the stereo input summed to mono, two shelving
// stages, a pre-delay line with four taps, two input allpasses, four damped feedback
// lines and one output allpass per channel, with early taps from the pre-delay line.
// One signal path; each type brings its own tables and constants.

#include <cstdint>

#include "fx/CQ9fxFamilyDsp.h"

namespace velmar::q9app {

// The family's state at the start of the slot's work area (its image is copied in when
// the type becomes current); the rings follow it.
struct tagQ9fxREVState {
    float a[4];               // allpass coefficients
    float g1, g1Copy, g2, g3; // early-tap gains: tap 1 both channels, tap 2 left, tap 3 right
    float M[8];               // output mixing, interleaved M2[k], M3[k]
    int32_t d[4];             // allpass delays
    int32_t D[4];             // feedback delays
    int32_t T2[4], T3[4];     // output taps into the feedback lines
    int32_t preMask[4], apMask[4], fbMask[4];
    float lowB, lowA, highB, highA;
    float lowC, highC;
    int32_t zero0[2];
    float h[4], e[4], f[4]; // damping poles, damping input gains, feedback gains
    int32_t P[4];           // pre-delay taps
    float prevIn, prevLow;
    int32_t zero1[2];
    float tap0Gain;
    int32_t writeIndex;
    float* preRing;
    float* apRing;
    float* fbRing;
    int32_t zero2[6];
};
static_assert(sizeof(tagQ9fxREVState) == 344);

// What one reverb type brings.
struct tagQ9fxREVType {
    tagQ9fxParamSettings settings[8];
    float param3Default;
    float tapOffset[4]; // taps 0..3 in samples (tap 1 is 0 for every type)
    float v, u, w;      // early gains of taps 2, 3 and 1
    float a[4];
    float M2[4], M3[4];
    int32_t d[4], D[4], T2[4], T3[4];
    // Reverb time at the first and last row of the reverb-time table, seconds, and the
    // damping pole of each line at the last high-damp row: the tables are built from them.
    float rtFirst, rtLast;
    float hdLast[4];
};

class CQ9fxREVDsp : public CQ9fxFamilyDsp {
public:
    static constexpr int kPreDelay = 16384;
    static constexpr int kAllpass = 4096;
    static constexpr int kFeedback = 8192;
    static constexpr int kRTRows = 98;
    static constexpr int kHDRows = 100;

    // type 1..6
    CQ9fxREVDsp(void* memory, long eventCapacity, int type);

    void Reset() override;
    void OnFxChanged() override;
    void processReplacingCPP(float** in, float** out, long count, int channelIndex) override;

    // Column k, row r of a type's tables at r + 98k (reverb time) and r + 100k (high damp).
    static const float* RTTable(int type) noexcept;
    static const float* HDTable(int type) noexcept;
    static const tagQ9fxREVState& InitRamFx(int type) noexcept;
    static const tagQ9fxREVType& TypeData(int type) noexcept;

protected:
    void ApplyStep(int id, int step, int sampleOffset) override;

private:
    tagQ9fxREVState* State() const noexcept { return reinterpret_cast<tagQ9fxREVState*>(WorkArea()); }
    float* PreRing() const noexcept { return reinterpret_cast<float*>(WorkArea() + sizeof(tagQ9fxREVState)); }
    float* ApRing() const noexcept { return PreRing() + kPreDelay; }
    float* FbRing() const noexcept { return ApRing() + 4 * kAllpass; }

    const tagQ9fxREVType* m_pType = nullptr;
    const float* m_pRT = nullptr;
    const float* m_pHD = nullptr;
    const tagQ9fxREVState* m_pImage = nullptr;
};

static_assert(sizeof(tagQ9fxREVState) + sizeof(float) * (CQ9fxREVDsp::kPreDelay + 4 * CQ9fxREVDsp::kAllpass +
                                                         4 * CQ9fxREVDsp::kFeedback) <=
              tagQ9fxDspRam::kWorkSize);

template <int N> class CQ9fxREVTypeDsp final : public CQ9fxREVDsp {
public:
    CQ9fxREVTypeDsp(void* memory, long eventCapacity) : CQ9fxREVDsp(memory, eventCapacity, N) {}
};
using CQ9fx001Dsp = CQ9fxREVTypeDsp<1>;
using CQ9fx002Dsp = CQ9fxREVTypeDsp<2>;
using CQ9fx003Dsp = CQ9fxREVTypeDsp<3>;
using CQ9fx004Dsp = CQ9fxREVTypeDsp<4>;
using CQ9fx005Dsp = CQ9fxREVTypeDsp<5>;
using CQ9fx006Dsp = CQ9fxREVTypeDsp<6>;

} // namespace velmar::q9app

#pragma once

// Effect type 28: the two channels are two effects. The left is a mono feedback delay
// with damping in the loop, the right a small mono reverb: 25 early-reflection taps
// feeding three allpasses in series. Parameter 3 is the delay's level, 4 the reverb's.

#include <cstdint>

#include "fx/CQ9fxTwoLevelDsp.h"

namespace velmar::q9app {

struct tagQ9fx028State {
    float g[3]; // allpass coefficients
    float G[25];
    int32_t reflectionMask, allpassMask[3], delayMask;
    int32_t T[25]; // reflection taps, samples
    int32_t A[3];  // allpass delays
    float feedback, dampA, dampB;
    int32_t reverbIndex, delayTime, delayIndex;
    float level[2];      // delay, reverb
    float levelGlide[2]; // the levels as they glide, 0 in the image
    float fill; // scales what the delay lines take: 0 after a reset, gliding to 1
    float* reflections;
    float* allpass;
    float* delay;
    int32_t zero1[22];
};
static_assert(sizeof(tagQ9fx028State) == 400);

class CQ9fx028Dsp : public CQ9fxTwoLevelDsp {
public:
    static constexpr int kReflections = 32768;
    static constexpr int kAllpass = 1024; // records of four: s1, s2, -, s3
    static constexpr int kDelay = 16384;

    CQ9fx028Dsp(void* memory, long eventCapacity);

    void Reset() override;
    void OnFxChanged() override;
    void processReplacingCPP(float** in, float** out, long count, int channelIndex) override;
    void CalcPreDelay(int sampleOffset) noexcept;

    static const tagQ9fxParamSettings sm_aParamSettings[8];
    static const tagQ9fx028State& InitRamFx() noexcept;

protected:
    void ApplyStep(int id, int step, int sampleOffset) override;
    float* LevelTarget(int id) noexcept override { return &State()->level[id - 3]; }
    tagQ9fx028State* State() const noexcept { return reinterpret_cast<tagQ9fx028State*>(WorkArea()); }

private:
    float* Reflections() const noexcept { return reinterpret_cast<float*>(WorkArea() + sizeof(tagQ9fx028State)); }
    float* Allpass() const noexcept { return Reflections() + kReflections; }
    float* Delay() const noexcept { return Allpass() + 4 * kAllpass; }

    float m_fPreDelay = 0.0f; // ms
    float m_fSize = 0.0f;
};

static_assert(sizeof(tagQ9fx028State) + sizeof(float) * (CQ9fx028Dsp::kReflections + 4 * CQ9fx028Dsp::kAllpass +
                                                         CQ9fx028Dsp::kDelay) <=
              tagQ9fxDspRam::kWorkSize);

} // namespace velmar::q9app

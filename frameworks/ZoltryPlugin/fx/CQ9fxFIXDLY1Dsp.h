#pragma once

// The stereo feedback delay behind types 10 and 11: per channel two shelving stages,
// then a delay line whose feedback passes a damping stage; the dry part is taken after
// the shelves and the sum is multiplied by 4, which makes up for the two halving stages.
// Type 10 reads each channel from its own line, type 11 from the other channel's line
// (echoes alternate between the channels); SetDelayPtr picks the lanes.

#include <cstdint>

#include "fx/CQ9fxFamilyDsp.h"

namespace velmar::q9app {

// The family's state; pairs are left then right. The ring follows it.
struct tagQ9fxFIXDLY1State {
    float lowB[2], highB[2], lowA[2], highA[2], lowC[2];
    int32_t zero0[2];
    float highC[2];
    int32_t zero1[2];
    float prevIn[2], prevLow[2], prevHigh[2];
    int32_t zero2[22];
    float dampPole[2];
    int32_t zero3[2];
    float dampGain[2];
    int32_t zero4[2];
    float feedback[2];
    int32_t zero5[6];
    int32_t delayTime[2];
    int32_t dampOffset[2];
    int32_t delayMask[2], dampMask[2];
    int32_t writeIndex;
    float fill; // scales what the delay lines take: 0 after a reset, gliding to 1
    float* ring;
    float* readLeft;
    float* readRight;
};
static_assert(sizeof(tagQ9fxFIXDLY1State) == 304);

class CQ9fxFIXDLY1Dsp : public CQ9fxFamilyDsp {
public:
    static constexpr int kFrames = 32768;

    CQ9fxFIXDLY1Dsp(void* memory, long eventCapacity, const tagQ9fxParamSettings* settings);

    void Reset() override;
    void OnFxChanged() override;
    void SetRam(tagQ9fxDspRam* ram) override;
    void processReplacingCPP(float** in, float** out, long count, int channelIndex) override;
    // Points the two read pointers at the lanes of the ring each channel reads.
    virtual void SetDelayPtr() {}

    void UpdateDelayTime(int ms, int channel, int sampleOffset) noexcept;
    void UpdateFeedback(int value, int channel, int sampleOffset) noexcept;

    static const tagQ9fxFIXDLY1State& InitRamFx() noexcept;
    static const tagQ9fxParamSettings* ParamSettings(int type) noexcept;

protected:
    void ApplyStep(int id, int step, int sampleOffset) override;
    tagQ9fxFIXDLY1State* State() const noexcept { return reinterpret_cast<tagQ9fxFIXDLY1State*>(WorkArea()); }
    float* Ring() const noexcept { return reinterpret_cast<float*>(WorkArea() + sizeof(tagQ9fxFIXDLY1State)); }

private:
    int m_iFeedback = 0;
};

static_assert(sizeof(tagQ9fxFIXDLY1State) + sizeof(float) * 2 * CQ9fxFIXDLY1Dsp::kFrames <= tagQ9fxDspRam::kWorkSize);

// Each channel reads its own lane.
class CQ9fx010Dsp final : public CQ9fxFIXDLY1Dsp {
public:
    CQ9fx010Dsp(void* memory, long eventCapacity);
    void SetDelayPtr() override;
};

// Each channel reads the other channel's lane.
class CQ9fx011Dsp final : public CQ9fxFIXDLY1Dsp {
public:
    CQ9fx011Dsp(void* memory, long eventCapacity);
    void SetDelayPtr() override;
};

} // namespace velmar::q9app

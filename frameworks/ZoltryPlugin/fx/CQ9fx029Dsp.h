#pragma once

// Effect type 29: two independent mono feedback delays with damping in the loop, one
// per channel, each with its own time, feedback, damping and level (parameter 3 the left,
// 4 the right).

#include <cstdint>

#include "fx/CQ9fxTwoLevelDsp.h"

namespace velmar::q9app {

// Pairs are left then right; the two rings follow the state.
struct tagQ9fx029State {
    float level[2];
    float feedback[2];
    float dampA[2], dampB[2];
    int32_t mask[2];
    int32_t delayTime[2];
    int32_t writeIndex;
    float fill; // scales what the delay lines take: 0 after a reset, gliding to 1
    float* ring[2];
    float levelGlide[2]; // the levels as they glide, 0 in the image
    int32_t zero1[14];
};
static_assert(sizeof(tagQ9fx029State) == 136);

class CQ9fx029Dsp : public CQ9fxTwoLevelDsp {
public:
    static constexpr int kDelay = 16384;

    CQ9fx029Dsp(void* memory, long eventCapacity);

    void Reset() override;
    void OnFxChanged() override;
    void processReplacingCPP(float** in, float** out, long count, int channelIndex) override;

    static const tagQ9fxParamSettings sm_aParamSettings[8];
    static const tagQ9fx029State& InitRamFx() noexcept;

protected:
    void ApplyStep(int id, int step, int sampleOffset) override;
    float* LevelTarget(int id) noexcept override { return &State()->level[id - 3]; }
    tagQ9fx029State* State() const noexcept { return reinterpret_cast<tagQ9fx029State*>(WorkArea()); }
    float* Ring(int channel) const noexcept {
        return reinterpret_cast<float*>(WorkArea() + sizeof(tagQ9fx029State)) + kDelay * channel;
    }
};

static_assert(sizeof(tagQ9fx029State) + sizeof(float) * 2 * CQ9fx029Dsp::kDelay <= tagQ9fxDspRam::kWorkSize);

} // namespace velmar::q9app

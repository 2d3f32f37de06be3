#pragma once

// Effect type 23: the two shelving stages, then a symmetric three-tap comb at 0, D and
// 2D samples with weights e, 1 - 2e, e. Its response is 1 at DC and 1 - 4e at 31,250 /
// (2D) Hz and its odd multiples: a negative amount boosts a comb of bands, a positive one
// cuts them, in linear phase.

#include <cstdint>

#include "fx/CQ9fxFamilyDsp.h"
#include "fx/CQ9fxModulation.h"

namespace velmar::q9app {

struct tagQ9fx023State {
    tagQ9fxShelfEQ eq;
    tagQ9fxShelfState eqState[2]; // the second stage's previous output is read from the ring
    float zero0[2];
    float amount[4]; // e, the same in every lane
    int32_t spacing; // D
    int32_t writeIndex;
    int32_t zero1[2];
};

class CQ9fx023Dsp : public CQ9fxFamilyDsp {
public:
    static constexpr int kRecords = 32; // {y left, y right, d left, d right}

    CQ9fx023Dsp(void* memory, long eventCapacity);

    void Reset() override;
    void OnFxChanged() override;
    void processReplacingCPP(float** in, float** out, long count, int channelIndex) override;

    static const tagQ9fxParamSettings sm_aParamSettings[8];

protected:
    void ApplyStep(int id, int step, int sampleOffset) override;
    tagQ9fx023State* State() const noexcept { return reinterpret_cast<tagQ9fx023State*>(WorkArea()); }
    float* Ring() const noexcept { return reinterpret_cast<float*>(WorkArea() + sizeof(tagQ9fx023State)); }
};

static_assert(sizeof(tagQ9fx023State) + sizeof(float) * 4 * CQ9fx023Dsp::kRecords <= tagQ9fxDspRam::kWorkSize);

} // namespace velmar::q9app

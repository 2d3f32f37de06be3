#pragma once

// The three-voice ensemble behind effect type 24: the summed input, equalised, into one
// mono delay line; three voices sweep their taps with a slow LFO plus a little of a fast
// one, each at its own phase, and each output sums one tap per voice at its own base
// delays. The dry input is added with weight 1 - g.

#include <cstdint>

#include "fx/CQ9fxModulation.h"

namespace velmar::q9app {

struct tagQ9fx024State {
    float depth[4];  // voices 1..3 (lane 3 unused), samples
    float weight[4]; // share of the fast LFO per voice
    tagQ9fxShelfEQ eq;
    tagQ9fxShelfState eqState;
    float spare0;
    uint32_t left[4];  // base delays of the left output's taps, per voice
    uint32_t right[4]; // and of the right output's
    uint32_t mask[2];  // tap and its neighbour
    uint32_t spare1[2];
    float scale;
    uint32_t slowPhase, fastPhase;
    uint32_t slowIncrement, fastIncrement;
    uint32_t offset[3]; // voice phase offsets in points
    int32_t writeIndex;
    uint32_t spare2[3];
};
static_assert(sizeof(tagQ9fx024State) % 16 == 0);

class CQ9fx024Dsp final : public CQ9fxModulationDsp {
public:
    static constexpr int kRing = 16384; // mono samples
    // Reset clears this much of the ring: more than the deepest tap behind the write index.
    static constexpr int kClearedOnReset = 4096;

    CQ9fx024Dsp(void* memory, long eventCapacity);

    void Reset() override;
    void processReplacingCPP(float** in, float** out, long count, int channelIndex) override;

    // The wet sums with AVX2, eight samples at a time, where the processor has it (on from
    // construction); off, the sample-by-sample loop they equal bit for bit.
    void UseAvx2Kernels(bool on) noexcept;

    static const tagQ9fxParamSettings* Settings() noexcept;
    static tagQ9fx024State InitialImage() noexcept;

    tagQ9fx024State* State() const noexcept { return reinterpret_cast<tagQ9fx024State*>(WorkArea()); }

protected:
    void ApplyStep(int id, int step, int sampleOffset) override;
    void InitState() noexcept override;

private:
    float* Ring() const noexcept { return reinterpret_cast<float*>(WorkArea() + sizeof(tagQ9fx024State)); }
    // True when every tap of the stretch lies far enough behind the write index that the
    // stretch's writes never meet its reads: they may then be formed apart.
    bool TapsClearOfWrites_(const tagQ9fx024State& st) const noexcept;

    bool m_bAvx2Kernels = false;
    float m_fHumpPeak = 0.0f; // the largest magnitude of the double-hump table
};

static_assert(sizeof(tagQ9fx024State) + sizeof(float) * CQ9fx024Dsp::kRing <= tagQ9fxDspRam::kWorkSize);

} // namespace velmar::q9app

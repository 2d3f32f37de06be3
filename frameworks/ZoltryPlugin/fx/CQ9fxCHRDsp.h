#pragma once

// The stereo chorus behind effect types 12 and 13: the input through the two shelving
// stages into a stereo delay line, each channel read back at a base delay swept by the
// LFO with three-point interpolation, mixed with the equalised dry signal. The flanger
// (types 14 and 15) runs the same sweep with feedback and a blended waveform.

#include <cstdint>

#include "fx/CQ9fxModulation.h"

namespace velmar::q9app {

// Base waveform's table offset and the weight of the double hump blended into it, per
// channel (the chorus blends nothing); one vector, so that a change lands at once.
struct tagQ9fxShape {
    uint32_t table;
    float l, r;
    uint32_t spare;
};

// State of the swept-delay families at the start of the work area; the ring follows it.
struct tagQ9fxCHRState {
    uint32_t mask[4]; // left taps 0 and 2, right taps 0 and 2, left tap 1, right tap 1
    uint32_t straight; // nonzero: each output reads its own channel of the line; 0 crosses
    uint32_t spare0[3];
    tagQ9fxPair depth; // samples of sweep
    tagQ9fxShape shape;
    tagQ9fxPair feedback; // taps back into the line (flanger)
    tagQ9fxIntPair delay; // base delays, samples
    tagQ9fxShelfEQ eq;    // the same coefficients on both channels
    tagQ9fxShelfState eqState[2];
    float spare1[2];
    tagQ9fxLfo lfo;
    int32_t writeIndex;
    int32_t spare2[3];
};

// What one member of the family brings.
struct tagQ9fxCHRType {
    tagQ9fxParamSettings settings[8];
    float param3Default;
    uint32_t straight;
    uint32_t rightOffset;
};

class CQ9fxCHRDsp : public CQ9fxModulationDsp {
public:
    static constexpr int kRing = 16384; // stereo frames

    CQ9fxCHRDsp(void* memory, long eventCapacity, const tagQ9fxCHRType& type);

    void Reset() override;
    void processReplacingCPP(float** in, float** out, long count, int channelIndex) override;

    // Members 12 and 13.
    static const tagQ9fxCHRType& TypeData(int type) noexcept;
    // Work-area image of a member: masks, routing, LFO scale and right offset; the
    // coefficients wait for the parameters.
    static tagQ9fxCHRState InitialImage(const tagQ9fxCHRType& type) noexcept;

    tagQ9fxCHRState* State() const noexcept { return reinterpret_cast<tagQ9fxCHRState*>(WorkArea()); }
    int GetRateIndex() const noexcept { return m_iRate; }

protected:
    void ApplyStep(int id, int step, int sampleOffset) override;
    void InitState() noexcept override;
    float* Ring() const noexcept { return reinterpret_cast<float*>(WorkArea() + sizeof(tagQ9fxCHRState)); }
    // The sweep; with feedback the swept taps go back into the line.
    template <bool Feedback> void Sweep(float** in, float** out, long count, int channelIndex) noexcept;

    const tagQ9fxCHRType* m_pType = nullptr;
    tagQ9fxCHRState m_Image{};
    int m_iRate = 0;
    tagQ9fxLineFill m_Fill;
};

static_assert(sizeof(tagQ9fxCHRState) + sizeof(float) * 2 * CQ9fxCHRDsp::kRing <= tagQ9fxDspRam::kWorkSize);
static_assert(sizeof(tagQ9fxCHRState) % 16 == 0);

class CQ9fx012Dsp final : public CQ9fxCHRDsp {
public:
    CQ9fx012Dsp(void* memory, long eventCapacity) : CQ9fxCHRDsp(memory, eventCapacity, TypeData(12)) {}
};

class CQ9fx013Dsp final : public CQ9fxCHRDsp {
public:
    CQ9fx013Dsp(void* memory, long eventCapacity) : CQ9fxCHRDsp(memory, eventCapacity, TypeData(13)) {}
};

} // namespace velmar::q9app

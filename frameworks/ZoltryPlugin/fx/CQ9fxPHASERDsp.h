#pragma once

// The stereo phaser behind effect types 16 and 17: per channel three first-order
// all-pass sections share one coefficient that the LFO sweeps around a centre, with
// feedback from the chain's output to its input, mixed with the unprocessed input.
// Type 16 sweeps the right channel the other way.

#include <cstdint>

#include "fx/CQ9fxModulation.h"

namespace velmar::q9app {

// Coefficient offsets left, right and centres left, right: one vector, so that a change of
// the centre or the depth lands at once.
struct tagQ9fxPHASERSweep {
    float offsetL, offsetR, centreL, centreR;
};

struct tagQ9fxPHASERState {
    uint32_t stereo; // nonzero: the right channel's sweep is mirrored
    uint32_t table;  // waveform's table offset
    float depth;     // LFO swing of the coefficient
    uint32_t spare0;
    tagQ9fxPHASERSweep sweep;
    float chain[2][4]; // per channel: the three section states and the chain output
    tagQ9fxPair feedback;
    tagQ9fxLfo lfo;
};
static_assert(sizeof(tagQ9fxPHASERState) % 16 == 0);

struct tagQ9fxPHASERType {
    tagQ9fxParamSettings settings[8];
    float param3Default;
    uint32_t stereo;
};

class CQ9fxPHASERDsp : public CQ9fxModulationDsp {
public:
    CQ9fxPHASERDsp(void* memory, long eventCapacity, const tagQ9fxPHASERType& type);

    void Reset() override;
    void processReplacingCPP(float** in, float** out, long count, int channelIndex) override;

    // Members 16 and 17.
    static const tagQ9fxPHASERType& TypeData(int type) noexcept;
    // The chain's coefficient: -(offset + centre + m), kept inside +-0.998046875.
    static float Coefficient(float offset, float centre, float m) noexcept;
    static float Feedback(int value) noexcept;

    tagQ9fxPHASERState* State() const noexcept { return reinterpret_cast<tagQ9fxPHASERState*>(WorkArea()); }

protected:
    void ApplyStep(int id, int step, int sampleOffset) override;
    void InitState() noexcept override;

private:
    // Depth at once; offsets and centres as one timed vector.
    void RefreshDepth(int sampleOffset) noexcept;

    const tagQ9fxPHASERType* m_pType = nullptr;
    int m_iCentre = 0;
    int m_iDepth = 0;
};

class CQ9fx016Dsp final : public CQ9fxPHASERDsp {
public:
    CQ9fx016Dsp(void* memory, long eventCapacity) : CQ9fxPHASERDsp(memory, eventCapacity, TypeData(16)) {}
};

class CQ9fx017Dsp final : public CQ9fxPHASERDsp {
public:
    CQ9fx017Dsp(void* memory, long eventCapacity) : CQ9fxPHASERDsp(memory, eventCapacity, TypeData(17)) {}
};

} // namespace velmar::q9app

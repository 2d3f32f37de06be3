#pragma once

// The amplitude modulators behind effect types 18 and 19: the input through the two
// shelving stages, its level moved by the LFO, whose waveform can be bent by a blend with
// the double hump. Type 18 moves the channels in opposite phase (an auto-pan), type 19
// alike (a tremolo).

#include <cstdint>

#include "fx/CQ9fxModulation.h"

namespace velmar::q9app {

struct tagQ9fxTRMState {
    tagQ9fxShelfEQ eq; // the same coefficients on both channels
    tagQ9fxShelfState eqState[2];
    float spare0[2];
    tagQ9fxPair blend; // weight of the double hump
    tagQ9fxPair depth;
    tagQ9fxLfo lfo;
    uint32_t table; // base waveform's table offset
    uint32_t spare1[3];
};
static_assert(sizeof(tagQ9fxTRMState) % 16 == 0);

struct tagQ9fxTRMType {
    tagQ9fxParamSettings settings[8];
    float param3Default;
    uint32_t rightOffset;
};

class CQ9fxTRMDsp : public CQ9fxModulationDsp {
public:
    CQ9fxTRMDsp(void* memory, long eventCapacity, const tagQ9fxTRMType& type);

    void Reset() override;
    void processReplacingCPP(float** in, float** out, long count, int channelIndex) override;

    // Members 18 and 19.
    static const tagQ9fxTRMType& TypeData(int type) noexcept;
    // Gain on the equalised input at wet level g, depth and LFO value s (0..1), before the
    // output gain of 8.
    static float Gain(float g, float depth, float s) noexcept;

    tagQ9fxTRMState* State() const noexcept { return reinterpret_cast<tagQ9fxTRMState*>(WorkArea()); }

protected:
    void ApplyStep(int id, int step, int sampleOffset) override;
    void InitState() noexcept override;

private:

    const tagQ9fxTRMType* m_pType = nullptr;
};

class CQ9fx018Dsp final : public CQ9fxTRMDsp {
public:
    CQ9fx018Dsp(void* memory, long eventCapacity) : CQ9fxTRMDsp(memory, eventCapacity, TypeData(18)) {}
};

class CQ9fx019Dsp final : public CQ9fxTRMDsp {
public:
    CQ9fx019Dsp(void* memory, long eventCapacity) : CQ9fxTRMDsp(memory, eventCapacity, TypeData(19)) {}
};

} // namespace velmar::q9app

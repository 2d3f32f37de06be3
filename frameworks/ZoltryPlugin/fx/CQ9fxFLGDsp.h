#pragma once

// The stereo flanger behind effect types 14 and 15: the chorus sweep with a short base
// delay, the swept taps fed back into the line, and the sine-like or triangle waveform
// blended with the double hump to shape the sweep. Type 15 crosses the channels, so its
// feedback alternates between them.

#include "fx/CQ9fxCHRDsp.h"

namespace velmar::q9app {

class CQ9fxFLGDsp : public CQ9fxCHRDsp {
public:
    using CQ9fxCHRDsp::CQ9fxCHRDsp;

    void processReplacingCPP(float** in, float** out, long count, int channelIndex) override;

    // Members 14 and 15.
    static const tagQ9fxCHRType& TypeData(int type) noexcept;
    // Base waveform and double-hump weight of the shape parameter 0..7.
    static tagQ9fxShape Shape(int value) noexcept;
    static float Feedback(int value) noexcept;

protected:
    void ApplyStep(int id, int step, int sampleOffset) override;
};

class CQ9fx014Dsp final : public CQ9fxFLGDsp {
public:
    CQ9fx014Dsp(void* memory, long eventCapacity) : CQ9fxFLGDsp(memory, eventCapacity, TypeData(14)) {}
};

class CQ9fx015Dsp final : public CQ9fxFLGDsp {
public:
    CQ9fx015Dsp(void* memory, long eventCapacity) : CQ9fxFLGDsp(memory, eventCapacity, TypeData(15)) {}
};

} // namespace velmar::q9app

#pragma once

// Effect type 20: a stereo two-band equaliser, the two shelving stages with a corner to
// choose for each band, mixed with the dry input. The input is halved first and the
// path made up by 8, so both bands at 0 dB give unity.

#include "fx/CQ9fxFamilyDsp.h"
#include "fx/CQ9fxModulation.h"

namespace velmar::q9app {

struct tagQ9fx020State {
    tagQ9fxShelfEQ eq; // the same coefficients on both channels
    tagQ9fxShelfState eqState[2];
    float zero0[2];
};

class CQ9fx020Dsp : public CQ9fxFamilyDsp {
public:
    CQ9fx020Dsp(void* memory, long eventCapacity);

    void Reset() override;
    void OnFxChanged() override;
    void SetRam(tagQ9fxDspRam* ram) override;
    void processReplacingCPP(float** in, float** out, long count, int channelIndex) override;

    void UpdateLEQCoeffs(int sampleOffset) noexcept;
    void UpdateHEQCoeffs(int sampleOffset) noexcept;

    static const tagQ9fxParamSettings sm_aParamSettings[8];

protected:
    void ApplyStep(int id, int step, int sampleOffset) override;
    tagQ9fx020State* State() const noexcept { return reinterpret_cast<tagQ9fx020State*>(WorkArea()); }

private:
    void InitParameters() noexcept;

    // Before parameters 24 and 25 arrive the corners are their rows' raw defaults.
    int m_iHighIndex = 1, m_iHighGain = 0, m_iLowIndex = 1, m_iLowGain = 0;
};

} // namespace velmar::q9app

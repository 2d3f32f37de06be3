#pragma once

// What every effect family adds to the base: the eight effect parameters 20..27, each
// stored as a normalised value and described by its type's settings row (minimum,
// maximum, default), and the family's own parameter-3 default. A family turns the step
// of a parameter into its DSP values (ApplyStep) and runs its sample loop in
// processReplacingCPP.

#include <cstdint>

#include "fx/CQ9fxDsp.h"

namespace velmar::q9app {

struct tagQ9fxParamSettings {
    int32_t minimum;
    int32_t maximum;
    int32_t defaultValue;
};

class CQ9fxFamilyDsp : public CQ9fxDsp {
public:
    static constexpr int kFirstId = 20;
    static constexpr int kParams = 8;

    // inputGain: the common block's input gains, set here and on every SetRam.
    CQ9fxFamilyDsp(void* memory, long eventCapacity, const tagQ9fxParamSettings* settings,
                   float param3Default, float inputGain = 1.0f);

    float RegulateParameter(int id, int value) override;
    int QuantizeParameter(int id, float normalised) override;
    void SetParameter(int id, float normalised, int sampleOffset) override;
    float GetParameter(int id) override;
    float GetParameterDefault(int id) override;
    void SetRam(tagQ9fxDspRam* ram) override;
    // The family's sample loop over channels index and index+1.
    virtual void processReplacingCPP(float** in, float** out, long count, int channelIndex) = 0;

    const tagQ9fxParamSettings* GetParamSettings() const noexcept { return m_pSettings; }

protected:
    // Derived DSP values of parameter id (20..27) at its step, written through the events.
    virtual void ApplyStep(int id, int step, int sampleOffset) = 0;
    unsigned char* WorkArea() const noexcept { return m_pRam ? m_pRam->work : nullptr; }

    float m_afValue[kParams] = {};
    const tagQ9fxParamSettings* m_pSettings = nullptr;
    float m_fParam3Default = 100.0f;

private:
    void SetInputGains() noexcept;

    float m_fInputGain = 1.0f;
};

} // namespace velmar::q9app

#pragma once

// The wah pedal: a resonant section whose coefficients move with a control value, a low peak
// EQ that fades out as the pedal opens, and a soft clipper; the control input is high-passed.
// CQRFXPdlWahAutoWahVst drives the control value from an envelope follower.

#include "models/CQRFXGuiVst.h"

namespace velmar::tallock::pdl_wah {

class CQRFXPdlWahVst : public CQRFXGuiVst {
public:
    static constexpr int kParameters = 8;

    void Process(float**, float**, int) override {}
    void SetParameterFromGui(int index, float value) override;
    void ClearDspRam() override;
    bool MaySkipWhileOff() const noexcept override { return true; }
    virtual int32_t GetModelType() { return 0; }
    virtual void InitializeWahCommonRam() {}

    const SEQCoefficients& LowEq() const noexcept { return lowEq_; }

protected:
    CQRFXPdlWahVst(audioMasterCallback audioMaster, std::span<const CQRFXParamDesc> descriptions);

    SEQCoefficients controlHpf_;
    float hpfX1_ = 0.0f, hpfY1_ = 0.0f;
    float lowFrequency_ = 100.0f, lowGain_ = 0.0f, lowWidth_ = 0.5f;
    SEQCoefficients lowEq_;
    float eqX1_ = 0.0f, eqX2_ = 0.0f, eqY1_ = 0.0f, eqY2_ = 0.0f;
    float G_ = 0.0f, F_ = 0.0f;
    float peak_ = 0.0f, follower_ = 0.0f;
};

class CQRFXPdlWahAutoWahVst final : public CQRFXPdlWahVst {
public:
    explicit CQRFXPdlWahAutoWahVst(audioMasterCallback audioMaster);

    void ProcessReplacing(float** inputs, float** outputs, int frames) override;
    void SetParameterFromGui(int index, float value) override;
    void InitializeDspRam() override;

    float AttackTarget() const noexcept { return attackTarget_; }
    float Peak() const noexcept { return peak_; }

private:
    std::string FormatValue(int index, int value) override;
    void UpdateType();

    float decay_ = 0.999756f;
    float sensTarget_ = 0.0f, sens_ = 0.0f, attackTarget_ = 0.0f, attack_ = 0.0f;
    int polarity_ = 0;
    float h_ = 0.0f, c_ = 0.0f, d_ = 0.0f, e_ = 0.0f, gain_ = 0.2727051f;
};

} // namespace velmar::tallock::pdl_wah

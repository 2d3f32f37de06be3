#include "models/CQRFXPdlWahVst.h"

#include <cmath>

namespace velmar::tallock::pdl_wah {

namespace {

const CQRFXParamDesc kAutoWahParamDesc[CQRFXPdlWahVst::kParameters] = {
    {0, "SENS", "", 101, 1.0f, 0.0f, 100.0f, 50.0f, 1, 0, 0},
    {2, "POLARITY", "", 2, 1.0f, 0.0f, 1.0f, 0.0f, 0, 0, 0},
    {0, "ATTACK", "", 91, 1.0f, 0.0f, 90.0f, 38.0f, 1, 0, 0},
    {2, "TYPE", "", 2, 1.0f, 0.0f, 1.0f, 1.0f, 0, 0, 0},
    {8, "HPF", "", 500, 1.0f, 1.0f, 500.0f, 200.0f, 0, 0, 0},
    {8, "LowEqFc", "Hz", 14901, 1.0f, 100.0f, 15000.0f, 100.0f, 0, 0, 0},
    {13, "LowEqGain", "dB", 361, 1.0f, -180.0f, 180.0f, 30.0f, 0, 0, 0},
    {0, "LowEqQ", "", 98, 1.0f, 3.0f, 100.0f, 5.0f, 0, 0, 0},
};

// h, c (resonance at the two ends), d, e (feedback at the two ends), output gain, low EQ gain.
struct Voicing {
    float h, c, d, e, gain;
    int lowGain;
};
constexpr Voicing kVoicings[2] = {{0.9572673f, 0.9983715f, 0.86777186f, 0.9936954f, 0.2348328f, 30},
                                  {0.95282006f, 0.9984298f, 0.9299284f, 0.99515843f, 0.2727051f, 50}};

} // namespace

CQRFXPdlWahVst::CQRFXPdlWahVst(audioMasterCallback audioMaster, std::span<const CQRFXParamDesc> descriptions)
    : CQRFXGuiVst(audioMaster, descriptions, 4) {
    setNumInputs(2);
    setNumOutputs(1);
    AllocateDspRam(1100 / 4);
}

void CQRFXPdlWahVst::SetParameterFromGui(int index, float value) {
    if (!InRange(index))
        return;
    const int v = int(value);
    gui_[index] = v;
    switch (index) {
    case 4:
        CalculateHpfCoeffs(float(v), &controlHpf_);
        return;
    case 5:
        lowFrequency_ = float(v);
        break;
    case 6:
        lowGain_ = float(v) * 0.1f;
        break;
    case 7:
        lowWidth_ = float(v) * 0.1f;
        break;
    default:
        return;
    }
    CalculatePEqCoeffs(lowFrequency_, lowGain_, lowWidth_, &lowEq_);
}

void CQRFXPdlWahVst::ClearDspRam() {
    hpfX1_ = hpfY1_ = 0.0f;
    G_ = F_ = 0.0f;
    eqX1_ = eqX2_ = eqY1_ = eqY2_ = 0.0f;
    peak_ = follower_ = 0.0f;
}

CQRFXPdlWahAutoWahVst::CQRFXPdlWahAutoWahVst(audioMasterCallback audioMaster)
    : CQRFXPdlWahVst(audioMaster, kAutoWahParamDesc) {
    setUniqueID(FourCC("PWAW"));
    SetDisplayName("AUTO WAH");
    SetParameterFromGui(0, 50.0f);
    for (int k = 1; k < kParameters; ++k)
        SetParameterFromGui(k, kAutoWahParamDesc[k].defaultValue);
    SetParameterFromGui(3, kAutoWahParamDesc[3].defaultValue);
}

void CQRFXPdlWahAutoWahVst::InitializeDspRam() {
    InitializeCommonRam();
    InitializeWahCommonRam();
    decay_ = 0.999756f;
    ClearDspRam();
    CopyDescriptions(kAutoWahParamDesc);
    SetParameterFromGui(4, 200.0f);
    SetDspRamInitialized(true);
}

void CQRFXPdlWahAutoWahVst::UpdateType() {
    const Voicing& voicing = kVoicings[gui_[3] == 0 ? 0 : 1];
    h_ = voicing.h;
    c_ = voicing.c;
    d_ = voicing.d;
    e_ = voicing.e;
    gain_ = voicing.gain;
    SetParameterFromGui(5, 100.0f);
    SetParameterFromGui(6, float(voicing.lowGain));
    SetParameterFromGui(7, 5.0f);
}

void CQRFXPdlWahAutoWahVst::SetParameterFromGui(int index, float value) {
    CQRFXPdlWahVst::SetParameterFromGui(index, value);
    if (!InRange(index))
        return;
    const int v = gui_[index];
    switch (index) {
    case 0:
        AddEventFloat(0, &sensTarget_, float(v) / 100.0f);
        break;
    case 1:
        polarity_ = v;
        break;
    case 2: {
        const float r = float(v) / 90.0f;
        AddEventFloat(0, &attackTarget_,
                      3.910065e-05f + (0.0015650990f - 3.910065e-05f) * (1.0f - r) * (1.0f - r));
        break;
    }
    case 3:
        UpdateType();
        break;
    default:
        break;
    }
}

std::string CQRFXPdlWahAutoWahVst::FormatValue(int index, int v) {
    switch (index) {
    case 1:
        return v == 0 ? "UP" : "DOWN";
    case 2:
        return Format("%.1f", double(float(v) / 10.0f + 1.0f));
    case 3:
        return v == 0 ? "WR20" : "WR30";
    case 4:
    case 5:
        return Format("%d", v);
    default:
        return Format("%.1f", double(float(v) / 10.0f));
    }
}

void CQRFXPdlWahAutoWahVst::ProcessReplacing(float** inputs, float** outputs, int frames) {
    if (frames < 1)
        return;
    const float sc = SmoothingCoefficient();
    for (int i = 0; i < frames; ++i) {
        const float a = GuardInput(inputs[0][i]);
        const float b = GuardInput(inputs[1][i]);
        sens_ = sensTarget_ + (sens_ - sensTarget_) * sc;
        attack_ = attackTarget_ + (attack_ - attackTarget_) * sc;
        const float t = controlHpf_.b0 * b + controlHpf_.b1 * hpfX1_ + controlHpf_.a1 * hpfY1_;
        hpfX1_ = b;
        hpfY1_ = t;
        peak_ = std::max(peak_ * decay_, std::min(std::fabs(t * 32.0f * sens_), 1.0f));
        follower_ = follower_ + (peak_ - follower_) * attack_;
        const float x = polarity_ == 1 ? 1.0f - follower_ : follower_;
        const float E = x * x * std::fabs(x);
        const float k = E * h_ + (1.0f - E) * c_;
        const float q = E * d_ + (1.0f - E) * e_;
        const float gPrev = G_;
        G_ = a - q * (F_ + a);
        const float f = k * F_ - k * G_ + gPrev;
        F_ = f;
        const float y =
            lowEq_.b0 * f + lowEq_.b1 * eqX1_ + lowEq_.b2 * eqX2_ + lowEq_.a1 * eqY1_ + lowEq_.a2 * eqY2_;
        eqX2_ = eqX1_;
        eqX1_ = f;
        eqY2_ = eqY1_;
        eqY1_ = y;
        float w = f + (y - f) * (1.0f - E);
        w = w * 16.0f * gain_;
        outputs[0][i] = Limit((2.0f - std::fabs(w)) * w);
    }
}

} // namespace velmar::tallock::pdl_wah

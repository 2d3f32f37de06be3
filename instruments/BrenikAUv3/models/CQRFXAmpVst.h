#pragma once

// The engine of the guitar amp models: input guard, bright cap, input high-pass, two pre-EQs,
// the tone stack (before or after the pre-amp), a pre-amp soft clipper at four times the
// rate, a second gain, a pre-power high-pass, the four times oversampled power stage (valve
// curves, negative feedback with an optional resonance path, speaker-load EQ), a high shelf,
// the output level, four post-EQs and presence. Models differ in data and four knobs.

#include "models/CQRFXGuiVst.h"

namespace velmar::tallock::amp {

// Tone-stack components: capacitors in farads, resistors in ohms.
struct ToneStackComponents {
    float C1, C2, R1, Rb, Cs, Rs, C3, Rt, Rm, Rl, Rtr;
};

// The pre-amp and power kernels shared by every model.
extern const float kPreampInterpolationKernel[16];
extern const float kPowerKernelHalf[8];

// The three tone-stack sections (bass band-pass, middle and treble high-passes) at rate fs
// for regulated TREBLE, MIDDLE and BASS values; type 0, 1 or 2 as the stack is wired.
void ComputeToneStack(const ToneStackComponents& c, int type, double fs, float T, float M, float B,
                      SEQCoefficients* bass, SEQCoefficients* middle, SEQCoefficients* treble) noexcept;

// Valve curve of the power stage; PowerCls selects the set.
float ValveCurve(float u, bool powerCls) noexcept;

class CQRFXAmpVst : public CQRFXGuiVst {
public:
    static constexpr int kParameters = 40;
    static constexpr int kUserParameters = 7;

    void Process(float**, float**, int) override {}
    void ProcessReplacing(float** inputs, float** outputs, int frames) override;
    void SetParameterFromGui(int index, float value) override;
    void ClearDspRam() override;
    void SetSampleRate(float rate) override;
    virtual int32_t GetModelType() { return FourCC("TAMP"); }
    virtual void CalculateToneStackCoeffs(int type, float fs, SEQCoefficients* bass, SEQCoefficients* middle,
                                          SEQCoefficients* treble);
    virtual void InitializeAmpCommonRam();

    void CalcVelloxCoef();
    void UpdateVxSPSimEQ(int offset);
    void UpdateToneStackCoeffs(int type, int offset);

    // Read access for tests and the board's displays.
    const SEQCoefficients& BassSection() const noexcept { return s_.bass; }
    const SEQCoefficients& MiddleSection() const noexcept { return s_.middle; }
    const SEQCoefficients& TrebleSection() const noexcept { return s_.treble; }
    float MiddleWeight() const noexcept { return s_.middleWeight; }
    float TrebleWeight() const noexcept { return s_.trebleWeight; }
    float PresenceMix() const noexcept { return s_.presenceMix; }
    float DriveFactor() const noexcept { return s_.drive; }
    float Pole300() const noexcept { return pole300_; }
    float Pole3000() const noexcept { return pole3000_; }
    // Speaker-load EQ set (0..2), section (0 peak, 1 dip), coefficient c0..c3.
    float VelloxCoefficient(int set, int section, int k) const noexcept {
        return velloxSets_[set][4 * section + k];
    }
    float CurrentGain() const noexcept { return s_.gainA; }

protected:
    explicit CQRFXAmpVst(audioMasterCallback audioMaster, std::span<const CQRFXParamDesc> descriptions,
                         const ToneStackComponents& components);

    std::string FormatValue(int index, int value) override;

    // The amp state: coefficients, smoothed gains and every memory of the chain.
    struct State {
        SEQCoefficients inputHpf, preEq1, preEq2, bass, middle, treble;
        float middleWeight = 0.0f, trebleWeight = 0.0f, trim = 1.0f, gainBTarget = 0.0f;
        SEQCoefficients lowBand, band1, band2, band3;
        int32_t gainShift = 0;
        float drive = 32.0f, gainATarget = 0.0f;
        SEQCoefficients presence;
        float presenceMix = 0.0f, output = 0.0f, briteCap = 0.0f;
        SEQCoefficients prePowerHpf, vxShelf;
        int32_t tonePosition = 0;
        int32_t toneSum = 0, prePowerBypass = 0;
        float vxInputLevel = 0.0f, vxOutputLevel = 0.0f;
        int32_t powerCls = 0, powerRes = 0, powerNfb = 0;
        float gainA = 0.0f, gainB = 0.0f;

        // Memories cleared by ClearDspRam.
        double briteLow = 0.0;
        float hpfX1 = 0.0f, hpfY1 = 0.0f;
        float eq1X1 = 0.0f, eq1X2 = 0.0f, eq2X1 = 0.0f, eq2X2 = 0.0f;
        double eq1Y1 = 0.0, eq1Y2 = 0.0, eq2Y1 = 0.0, eq2Y2 = 0.0;
        float toneX1 = 0.0f, toneX2 = 0.0f;
        double bassY1 = 0.0, bassY2 = 0.0, middleY1 = 0.0, trebleY1 = 0.0;
        float preIn[4] = {};      // interpolator input, newest first
        float preShaped[16] = {}; // clipped sub-samples, newest first
        float prePowX1 = 0.0f, prePowY1 = 0.0f;
        float vxX1 = 0.0f, vxY1 = 0.0f;
        float lowX1 = 0.0f, lowX2 = 0.0f;
        double lowY1 = 0.0, lowY2 = 0.0;
        float b1Y1 = 0.0f, b1Y2 = 0.0f, b2Y1 = 0.0f, b2Y2 = 0.0f, b3Y1 = 0.0f, b3Y2 = 0.0f;
        float presX1 = 0.0f, presY1 = 0.0f;

        // The power stage, kept by ClearDspRam.
        float powerPrev = 0.0f;
        float eq[8] = {};
        float eqW[4] = {};
        float p300 = 0.0f, p3000 = 0.0f;
        float fbLow = 0.0f, resIn = 0.0f, resOut = 0.0f;
        float powIn[4] = {};   // power interpolator input, newest first
        float powOut[16] = {}; // power stage sub-samples, newest first
    };

    // The model's knob mapping hooks.
    void ResetState() noexcept;
    float Regulated(int index) const noexcept { return regulated_[index]; }

    State s_;
    ToneStackComponents components_;
    float regulated_[kParameters] = {};
    float frequency_[kParameters] = {};
    float gainDb_[kParameters] = {};
    float width_[kParameters] = {};
    float velloxSets_[3][8] = {};
    float pole300_ = 0.0f, pole3000_ = 0.0f;

private:
    void UpdatePeakSection(int firstIndex);
    float ToneStack(float z) noexcept;
    float VelloxStage(float u) noexcept;
};

} // namespace velmar::tallock::amp

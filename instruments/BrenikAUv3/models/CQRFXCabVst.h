#pragma once

// The engine of the speaker-cabinet models: input gain, a 20-tap response, two delayed taps
// of that response, a first-order high-pass and four peak sections in series, and an output
// gain of 16, limited to -1..1 after every stage. A model brings only data: its taps, its
// cabinet RAM image (tap delays and gains, input gain) and 13 parameter descriptions.

#include <array>
#include <span>

#include "models/CQRFXVst.h"

namespace velmar::tallock::cabinet {

// The part of the cabinet RAM a model's image sets.
struct CabImage {
    int32_t tap1Delay = 0; // samples
    int32_t tap2Delay = 0; // samples beyond tap 1
    float tap1Gain = 0.0f;
    float tap2Gain = 0.0f;
    float inputGain = 0.0f;
};

class CQRFXCabVst : public CQRFXVst {
public:
    static constexpr int kParameters = 13;
    static constexpr int kTaps = 20;
    static constexpr uint32_t kRingMask = 1023;

    ~CQRFXCabVst() override = default;

    void Process(float**, float**, int) override {}
    void ProcessReplacing(float** inputs, float** outputs, int frames) override;
    void SetParameterFromGui(int index, float value) override;
    void GetParameterFromGui(int index, float* out) override;
    void GetParameterDescription(int index, int field, void* out) override;
    void GetNumParameters(int group, int* out) override;
    std::string GetParameterString(int index) override;
    void ClearDspRam() override;
    void SetParameter(int index, float value, int sampleOffset) override;
    float GetParameter(int index) override;
    std::string GetParameterLabel(int index) override;
    std::string GetParameterDisplay(int index) override;
    std::string GetParameterName(int index) override;
    int32_t GetVersion() override { return kVersion; }
    virtual int32_t GetModelType() { return 0; }
    virtual void InitializeCabCommonRam();

    // Read access for tests.
    const SEQCoefficients& HighPass() const noexcept { return ram_.hpf; }
    const SEQCoefficients& Band(int band) const noexcept { return ram_.bands[band]; }
    const float* Taps() const noexcept { return taps_; }
    uint32_t WriteCounter() const noexcept { return ram_.counter; }
    float ParameterValue(int index) const noexcept {
        return IsInteger(index) ? float(ival_[index]) : fval_[index];
    }

    static bool IsInteger(int index) noexcept {
        return index == 0 || index == 1 || index == 4 || index == 7 || index == 10;
    }

protected:
    explicit CQRFXCabVst(audioMasterCallback audioMaster);

    // Set-up steps of a model: image, descriptions, taps, sample rate and defaults.
    void SetUpModel(const CabImage& image, std::span<const CQRFXParamDesc, kParameters> descriptions,
                    const float* taps);

private:
    // The cabinet RAM: coefficients, filter state and the ring's counter.
    struct Ram {
        CabImage image;
        SEQCoefficients hpf;
        float hpfX1 = 0.0f;
        SEQCoefficients bands[4];
        float state[10] = {}; // pairs of last outputs, newest first: high-pass, low band, bands 1-3
        float prevResponse = 0.0f;
        uint32_t mask = kRingMask;
        uint32_t counter = 0;
    };

    static bool OutOfRange(int index) noexcept { return unsigned(index) > unsigned(kParameters - 1); }

    Ram ram_;
    std::array<float, kRingMask + 1> ring_ = {};
    CQRFXParamDesc desc_[kParameters] = {};
    int32_t ival_[kParameters] = {};
    float fval_[kParameters] = {};
    float taps_[kTaps] = {};
    float history_[2 * kTaps] = {}; // the scaled inputs, doubled so a window reads contiguously
    int historyPos_ = 0;
};

} // namespace velmar::tallock::cabinet

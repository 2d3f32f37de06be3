#pragma once

// The base of every guitar model: a VST-2-style effect with a second, model-level interface
// (parameters as integer GUI values, parameter descriptions, DSP RAM set-up and clearing),
// the shared DSP RAM head (constants and common RAM), the 40 ms parameter smoothing and the
// coefficient functions of first- and second-order sections. The models compute as a
// fixed-point signal processor does: stages limit to -1..1 and tiny inputs become 0.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "vst/AudioEffectX.h"

namespace velmar::tallock {

// y = b0 x + b1 x1 + b2 x2 + a1 y1 + a2 y2: feedback terms carry their sign and are added.
struct SEQCoefficients {
    float b0 = 0.0f;
    float b1 = 0.0f;
    float b2 = 0.0f;
    float a1 = 0.0f;
    float a2 = 0.0f;
};

// One parameter of a model: display class, texts, integer steps and range.
struct CQRFXParamDesc {
    int32_t kind = 0; // 0 number, 1 list, 2 switch, 4 ms, 8 frequency, 13 dB
    char name[32] = {};
    char label[8] = {};
    int32_t steps = 0;
    float scale = 1.0f;
    float minimum = 0.0f;
    float maximum = 0.0f;
    float defaultValue = 0.0f;
    uint8_t flagA = 0;
    uint8_t flagB = 0;
    uint8_t flagC = 0;
};

// A four-character code, first character in the most significant byte.
constexpr int32_t FourCC(const char (&c)[5]) noexcept {
    return int32_t((uint32_t(uint8_t(c[0])) << 24) | (uint32_t(uint8_t(c[1])) << 16) |
                   (uint32_t(uint8_t(c[2])) << 8) | uint32_t(uint8_t(c[3])));
}

// Limits to -1..1; a NaN becomes -1 (the max with -1 takes the other operand).
inline float Limit(float v) noexcept {
    v = v > -1.0f ? v : -1.0f;
    return v < 1.0f ? v : 1.0f;
}
inline double Limit(double v) noexcept {
    v = v > -1.0 ? v : -1.0;
    return v < 1.0 ? v : 1.0;
}

// A sample below 2^-31 in magnitude (top three exponent bits below 3) becomes 0, in the
// caller's buffer as well.
inline float GuardInput(float& sample) noexcept {
    uint32_t bits;
    std::memcpy(&bits, &sample, sizeof bits);
    if (((bits >> 28) & 7u) < 3u)
        sample = 0.0f;
    return sample;
}
// The same over a buffer, without branches so that it vectorises.
inline void GuardInputs(float* samples, int count) noexcept {
    for (int i = 0; i < count; ++i) {
        uint32_t bits;
        std::memcpy(&bits, samples + i, sizeof bits);
        bits &= ((bits >> 28) & 7u) < 3u ? 0u : ~0u;
        std::memcpy(samples + i, &bits, sizeof bits);
    }
}

class CQRFXVst : public AudioEffectX {
public:
    // DSP RAM words of the shared head: 48 constants, then 81 words of common RAM.
    static constexpr int kRamConstantWords = 48;
    static constexpr int kCommonRamWords = 81;
    static constexpr int kHeadWords = kRamConstantWords + kCommonRamWords;
    static constexpr int32_t kVersion = 0x1000000;

    explicit CQRFXVst(audioMasterCallback audioMaster);
    ~CQRFXVst() override = default;

    // SDK entry points, mapped onto the model-level interface.
    void suspend() override { Suspend(); }
    void resume() override { Resume(); }
    void setSampleRate(float rate) override;
    void setBlockSize(int32_t frames) override { SetBlockSize(frames); }
    void processReplacing(float** inputs, float** outputs, int32_t frames) override {
        ProcessReplacing(inputs, outputs, frames);
    }
    void process(float** inputs, float** outputs, int32_t frames) override {
        Process(inputs, outputs, frames);
    }
    void setParameter(int32_t index, float value) override { SetParameter(index, value, 0); }
    float getParameter(int32_t index) override { return GetParameter(index); }
    void setProgramName(char* name) override;
    void getProgramName(char* name) override;
    void getParameterLabel(int32_t index, char* label) override;
    void getParameterDisplay(int32_t index, char* text) override;
    void getParameterName(int32_t index, char* text) override;
    bool getEffectName(char* name) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;
    int32_t getVendorVersion() override { return GetVersion(); }
    // The library's command entry: index is the opcode, value the parameter index, opt the value.
    intptr_t vendorSpecific(int32_t index, intptr_t value, void* ptr, float opt) override;

    // Model-level interface.
    virtual void Process(float** inputs, float** outputs, int frames) = 0;
    virtual void ProcessReplacing(float** inputs, float** outputs, int frames) = 0;
    virtual void SetParameterFromGui(int, float) {}
    virtual void GetParameterFromGui(int, float*) {}
    virtual void GetParameterDescription(int, int, void*) {}
    virtual void GetNumParameters(int, int*) {}
    virtual std::string GetParameterString(int) { return {}; }
    virtual std::string GetParameterValueString(int, float) { return {}; }
    virtual void GetDspValue(int, float*) {}
    virtual void GetNumDspValues(int, int*) {}
    virtual void NotifyDsp(int, void*) {}
    virtual void VendorCommand(int, int, void*, float) {}
    virtual void InitializeDspRam() {}
    virtual void ClearDspRam() {}
    virtual void SetParameter(int, float, int) {}
    virtual float GetParameter(int) { return 0.0f; }
    virtual std::string GetParameterLabel(int) { return {}; }
    virtual std::string GetParameterDisplay(int) { return {}; }
    virtual std::string GetParameterName(int) { return {}; }
    // The model's display name (empty in the base): both texts are the same.
    virtual bool GetEffectName(std::string& text) {
        text = displayName_;
        return true;
    }
    virtual bool GetProductString(std::string& text) {
        text = displayName_;
        return true;
    }
    virtual int32_t GetVersion() { return 0; }
    virtual void SetBlockSize(int) {}
    virtual void Suspend() {}
    virtual void Resume() { ClearDspRam(); }
    virtual void SetSampleRate(float) {}
    virtual float GetSampleRate() { return sampleRate; }
    virtual bool IsDspRamInitialized() { return ramReady_; }
    // Whether the board may leave the model out while its stage is off and cleared when it
    // comes back: it holds nothing but its signal and modulation state (no tempo tap
    // counting frames, no parameter its clearing would lose).
    virtual bool MaySkipWhileOff() const noexcept { return false; }
    // Whether the model keeps no state at all (its output follows from its input alone).
    virtual bool Stateless() const noexcept { return false; }
    // Clears the signal and modulation state for a fresh start, keeping every parameter.
    virtual void ClearSignal() { ClearDspRam(); }
    virtual void SetDspRamInitialized(bool ready) { ramReady_ = ready; }

    // Stores at once for an offset of 0 or below; a positive offset is ignored (no queue).
    static void AddEventFloat(int sampleOffset, float* target, float value) noexcept {
        if (sampleOffset <= 0)
            *target = value;
    }
    static void AddEventInt(int sampleOffset, int32_t* target, int32_t value) noexcept {
        if (sampleOffset <= 0)
            *target = value;
    }
    static void AddEventUInt32(int sampleOffset, uint32_t* target, uint32_t value) noexcept {
        if (sampleOffset <= 0)
            *target = value;
    }

    // Coefficients at the model's rate (GetSampleRate).
    float CalculateTimeConstantCoeff(float ms);
    void UpdateParamIntCoef();
    void CalculateHpfCoeffs(float fc, SEQCoefficients* out);
    void CalculateLpfCoeffs(float fc, SEQCoefficients* out);
    void CalculatePEqCoeffs(float f, float gainDb, float width, SEQCoefficients* out);
    void CalculateHighSEq1Coeffs(float f, float gainDb, SEQCoefficients* out);
    void CalculateHighSEq2Coeffs(float f, float gainDb, SEQCoefficients* out);
    void InitializeCommonRam();

    float* DspRam() noexcept { return dspRam_.get(); }
    // The 40 ms smoothing coefficient (common RAM entry 0).
    float SmoothingCoefficient() const noexcept { return dspRam_ ? dspRam_[kRamConstantWords] : 0.0f; }
    // The DSP rate of delay lengths and modulation rates (common RAM entry 17).
    float DspSampleRate() const noexcept { return dspRam_ ? dspRam_[kRamConstantWords + 17] : 44100.0f; }

protected:
    void SetDisplayName(const char* name) noexcept { displayName_ = name; }

    // Allocates the DSP RAM (words, at least the head), fills its head and sets entry 0.
    void AllocateDspRam(size_t words);

    // Description helpers shared by the models that keep a table of descriptions.
    static void CopyDescriptionField(const CQRFXParamDesc& desc, int field, void* out) noexcept;

private:
    std::unique_ptr<float[]> dspRam_;
    const char* displayName_ = "";
    char programName_[24] = "Default";
    bool ramReady_ = false;
};

// The pass-through model (two inputs, two outputs, unique id 10) of the board's empty slots.
std::unique_ptr<CQRFXVst> MakeBypassModel();

// Copies text into a fixed buffer of limit bytes (at most limit - 1 characters and a NUL).
void CopyLimited(char* dst, const std::string& text, size_t limit) noexcept;
// printf into a std::string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace velmar::tallock

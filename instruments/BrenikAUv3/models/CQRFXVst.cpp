#include "models/CQRFXVst.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace velmar::tallock {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Twelve groups of four equal lanes, as the signal processor's constant table.
struct RamConstants {
    float words[CQRFXVst::kRamConstantWords];
    RamConstants() noexcept {
        const float values[] = {0.0f,  1.0f, -1.0f, 0.5f,  -0.5f,         2.0f,
                                -2.0f, 0.0f, 0.0f,  0.01f, 2147483648.0f, 4.656613e-10f};
        for (int g = 0; g < 12; ++g)
            for (int l = 0; l < 4; ++l)
                words[4 * g + l] = values[g];
        const uint32_t absMask = 0x7FFFFFFFu, signMask = 0x80000000u;
        for (int l = 0; l < 4; ++l) {
            std::memcpy(&words[28 + l], &absMask, 4);
            std::memcpy(&words[32 + l], &signMask, 4);
        }
    }
};

struct CommonRam {
    float words[CQRFXVst::kCommonRamWords] = {};
    CommonRam() noexcept {
        words[0] = 0.9960917f;
        words[2] = words[5] = 1.0f;
        words[3] = words[4] = 0.7777778f;
        for (int i : {9, 10, 11, 12, 73, 74, 75, 76})
            words[i] = 0.995f;
        words[17] = 44100.0f;
        const int32_t carried = 256;
        std::memcpy(&words[18], &carried, 4);
        words[20] = 120.0f;
        for (int i : {50, 51, 57, 58, 59, 60, 61, 62, 63, 64})
            words[i] = 0.5f;
    }
};

const RamConstants kRamConstants;
const CommonRam kCommonRam;

// Copies its two inputs to its two outputs; no DSP RAM and no parameters.
class CQRFXBypassVst final : public CQRFXVst {
public:
    CQRFXBypassVst() : CQRFXVst(nullptr) {
        setUniqueID(10);
        setNumInputs(2);
        setNumOutputs(2);
    }
    void Process(float** inputs, float** outputs, int frames) override {
        ProcessReplacing(inputs, outputs, frames);
    }
    bool Stateless() const noexcept override { return true; }
    void ProcessReplacing(float** inputs, float** outputs, int frames) override {
        if (frames <= 0)
            return;
        for (int c = 0; c < 2; ++c)
            if (inputs[c] != outputs[c])
                std::memmove(outputs[c], inputs[c], size_t(frames) * sizeof(float));
    }
};

} // namespace

std::unique_ptr<CQRFXVst> MakeBypassModel() {
    return std::make_unique<CQRFXBypassVst>();
}

void CopyLimited(char* dst, const std::string& text, size_t limit) noexcept {
    const size_t n = text.size() < limit - 1 ? text.size() : limit - 1;
    std::memcpy(dst, text.data(), n);
    dst[n] = '\0';
}

std::string Format(const char* format, ...) {
    char buffer[64];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

CQRFXVst::CQRFXVst(audioMasterCallback audioMaster) : AudioEffectX(audioMaster, 1, 40) {
    canProcessReplacing(true);
}

void CQRFXVst::AllocateDspRam(size_t words) {
    dspRam_ = std::make_unique<float[]>(words < size_t(kHeadWords) ? size_t(kHeadWords) : words);
    InitializeCommonRam();
}

void CQRFXVst::InitializeCommonRam() {
    if (!dspRam_)
        return;
    std::memcpy(dspRam_.get(), kRamConstants.words, sizeof kRamConstants.words);
    std::memcpy(dspRam_.get() + kRamConstantWords, kCommonRam.words, sizeof kCommonRam.words);
    UpdateParamIntCoef();
}

void CQRFXVst::setSampleRate(float rate) {
    sampleRate = rate;
    SetSampleRate(rate);
}

void CQRFXVst::setProgramName(char* name) {
    std::strncpy(programName_, name, sizeof programName_ - 1);
    programName_[sizeof programName_ - 1] = '\0';
}

void CQRFXVst::getProgramName(char* name) {
    CopyLimited(name, programName_, sizeof programName_);
}

void CQRFXVst::getParameterLabel(int32_t index, char* label) {
    CopyLimited(label, GetParameterLabel(index), 8);
}

void CQRFXVst::getParameterDisplay(int32_t index, char* text) {
    CopyLimited(text, GetParameterDisplay(index), 8);
}

void CQRFXVst::getParameterName(int32_t index, char* text) {
    CopyLimited(text, GetParameterName(index), 32);
}

bool CQRFXVst::getEffectName(char* name) {
    std::string text;
    const bool result = GetEffectName(text);
    CopyLimited(name, text, 32);
    return result;
}

bool CQRFXVst::getVendorString(char* text) {
    CopyLimited(text, "QEL", 64);
    return true;
}

bool CQRFXVst::getProductString(char* text) {
    std::string product;
    const bool result = GetProductString(product);
    CopyLimited(text, product, 64);
    return result;
}

intptr_t CQRFXVst::vendorSpecific(int32_t opcode, intptr_t value, void* ptr, float opt) {
    const int index = int(value);
    switch (opcode) {
    case 0:
        SetParameterFromGui(index, *static_cast<float*>(ptr));
        break;
    case 1:
        GetParameterFromGui(index, static_cast<float*>(ptr));
        break;
    case 2:
        GetParameterDescription(index, int(opt), ptr);
        break;
    case 3:
        CopyLimited(static_cast<char*>(ptr), GetParameterString(index), 8);
        break;
    case 4:
        GetDspValue(index, static_cast<float*>(ptr));
        break;
    case 5:
        GetNumParameters(index, static_cast<int*>(ptr));
        break;
    case 6:
        GetNumDspValues(index, static_cast<int*>(ptr));
        break;
    case 7:
        NotifyDsp(index, ptr);
        break;
    case 8:
        VendorCommand(8, index, ptr, opt);
        break;
    case 9:
        InitializeDspRam();
        break;
    case 10:
        ClearDspRam();
        break;
    case 11:
        SetDspRamInitialized(false);
        break;
    case 12:
        CopyLimited(static_cast<char*>(ptr), GetParameterValueString(index, opt), 8);
        break;
    default:
        break;
    }
    return 0;
}

float CQRFXVst::CalculateTimeConstantCoeff(float ms) {
    return float(std::exp2(-9965.784284662088 / (double(GetSampleRate()) * double(ms))));
}

void CQRFXVst::UpdateParamIntCoef() {
    if (dspRam_)
        dspRam_[kRamConstantWords] = CalculateTimeConstantCoeff(40.0f);
}

void CQRFXVst::CalculateHpfCoeffs(float fc, SEQCoefficients* out) {
    const double a = std::exp(-kTwoPi * fc / GetSampleRate());
    out->b0 = float((1.0 + a) / 2.0);
    out->b1 = -out->b0;
    out->b2 = 0.0f;
    out->a1 = float(a);
    out->a2 = 0.0f;
}

void CQRFXVst::CalculateLpfCoeffs(float fc, SEQCoefficients* out) {
    const double a = std::exp(-kTwoPi * fc / GetSampleRate());
    out->b0 = float(1.0 - a);
    out->b1 = out->b2 = 0.0f;
    out->a1 = float(a);
    out->a2 = 0.0f;
}

void CQRFXVst::CalculatePEqCoeffs(float f, float gainDb, float width, SEQCoefficients* out) {
    if (gainDb == 0.0f) {
        *out = SEQCoefficients{1.0f, 0.0f, 0.0f, 0.0f, 0.0f};
        return;
    }
    const double A = std::pow(10.0, 0.05 * gainDb);
    const double w = kTwoPi * f / GetSampleRate();
    const double c = std::cos(w), s = std::sin(w);
    const double k = gainDb > 0.0f ? double(width) : A * width;
    const double a1 = 4.0 * k * c / (2.0 * k + s);
    const double a2 = (s - 2.0 * k) / (2.0 * k + s);
    const double u = (A - 1.0) * (1.0 + a2);
    out->b0 = float(1.0 + u / 2.0);
    out->b1 = float(-a1);
    out->b2 = float(-a2 - u / 2.0);
    out->a1 = float(a1);
    out->a2 = float(a2);
}

void CQRFXVst::CalculateHighSEq1Coeffs(float f, float gainDb, SEQCoefficients* out) {
    const double V = std::pow(10.0, -0.05 * std::fabs(gainDb));
    const double w = kTwoPi * f / GetSampleRate();
    const double g = (std::sin(w) - 1.0) / std::cos(w);
    const double d = g - 1.0;
    const double e = V * (1.0 + g);
    double b0, b1, a1;
    if (gainDb > 0.0f) {
        a1 = -g;
        b0 = ((1.0 - g) + e) / 2.0 / V;
        b1 = b0 * (e + d) / (e - d);
    } else {
        b0 = 2.0 * V / ((1.0 - g) + e);
        b1 = b0 * g;
        a1 = (e + d) / (d - e);
    }
    *out = SEQCoefficients{float(b0), float(b1), 0.0f, float(a1), 0.0f};
}

void CQRFXVst::CalculateHighSEq2Coeffs(float f, float gainDb, SEQCoefficients* out) {
    const double V = std::pow(10.0, -0.05 * std::fabs(gainDb));
    const double w = kTwoPi * f / GetSampleRate();
    const double g = (std::sin(w) - 1.0) / std::cos(w);
    const double p = g + 1.0, q = V * (g - 1.0), m = p - q;
    double b0, b1, a1;
    if (gainDb > 0.0f) {
        b0 = 2.0 * V / m;
        b1 = b0 * g;
        a1 = -(q + p) / m;
    } else {
        b0 = m / 2.0 / V;
        b1 = b0 * (q + p) / m;
        a1 = -g;
    }
    const float G = std::pow(10.0f, 0.05f * gainDb);
    *out = SEQCoefficients{float(b0) * G, float(b1) * G, 0.0f, float(a1), 0.0f};
}

void CQRFXVst::CopyDescriptionField(const CQRFXParamDesc& d, int field, void* out) noexcept {
    switch (field) {
    case 0:
        std::memcpy(out, &d.kind, 4);
        break;
    case 1:
        std::memcpy(out, d.name, 32);
        break;
    case 2:
        std::memcpy(out, d.label, 8);
        break;
    case 3:
        std::memcpy(out, &d.steps, 4);
        break;
    case 4:
        std::memcpy(out, &d.scale, 4);
        break;
    case 5:
        std::memcpy(out, &d.minimum, 4);
        break;
    case 6:
        std::memcpy(out, &d.maximum, 4);
        break;
    case 7:
        std::memcpy(out, &d.defaultValue, 4);
        break;
    case 8:
        std::memcpy(out, &d.flagA, 1);
        break;
    case 9:
        std::memcpy(out, &d.flagB, 1);
        break;
    case 10:
        std::memcpy(out, &d.flagC, 1);
        break;
    default:
        break;
    }
}

} // namespace velmar::tallock

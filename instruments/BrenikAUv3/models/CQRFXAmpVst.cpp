#include "models/CQRFXAmpVst.h"

#include <cmath>

#include "models/ModelKernels.h"
#include "plugin/CParameter.h"

namespace velmar::tallock::amp {

namespace {

constexpr double kPi = 3.141592653589793;

// The interpolation kernel divided by 4 (the decimator), and the full power kernel.
struct Kernels {
    float decimation[16];
    float power[16];
    Kernels() noexcept {
        for (int i = 0; i < 16; ++i)
            decimation[i] = kPreampInterpolationKernel[i] / 4.0f;
        for (int i = 0; i < 8; ++i)
            power[i] = power[15 - i] = kPowerKernelHalf[i];
    }
};
const Kernels kKernels;

float FirstOrder(const SEQCoefficients& c, float x, float& x1, float& y1) noexcept {
    const float y = Limit(c.b0 * x + c.b1 * x1 + c.a1 * y1);
    x1 = x;
    y1 = y;
    return y;
}

// A second-order section whose feedback terms are kept in double precision.
float WideSection(const SEQCoefficients& c, float x, float& x1, float& x2, double& y1, double& y2) noexcept {
    const float y =
        Limit(float(double(c.b0 * x + c.b1 * x1 + c.b2 * x2) + double(c.a1) * y1 + double(c.a2) * y2));
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
}

// A second-order section whose input history is the previous section's output history (x1,
// x2, as they were before that section moved on); its own outputs shift through y1 and y2.
float ChainedSection(const SEQCoefficients& c, float x, float x1, float x2, float& y1, float& y2) noexcept {
    const float y = Limit(c.b0 * x + c.b1 * x1 + c.b2 * x2 + c.a1 * y1 + c.a2 * y2);
    y2 = y1;
    y1 = y;
    return y;
}

} // namespace

const float kPreampInterpolationKernel[16] = {0.0123315081f, 0.0386969782f, 0.0872700959f, 0.158794194f,
                                              0.246955082f,  0.337946355f,  0.413545817f,  0.456564426f,
                                              0.456564426f,  0.413545817f,  0.337946355f,  0.246955082f,
                                              0.158794194f,  0.0872700959f, 0.0386969782f, 0.0123315081f};
const float kPowerKernelHalf[8] = {-0.00259865425f, -0.0108374441f, -0.0248310361f, -0.0215391722f,
                                   0.0409345888f,   0.181153268f,   0.357659221f,   0.482349813f};

float ValveCurve(float u, bool powerCls) noexcept {
    const double x = u;
    if (powerCls) {
        if (x >= 0.0)
            return float(0.8 * (1.0 - std::exp(-4.5 * (x + x * x))));
        return float(0.8325 * (std::exp(5.0 * (x - x * x)) - 1.0));
    }
    if (x >= 0.0)
        return float(0.755 * (1.0 - std::exp(-6.0 * x)));
    return float(0.765 * (std::exp(6.0 * x) - 1.0));
}

CQRFXAmpVst::CQRFXAmpVst(audioMasterCallback audioMaster, std::span<const CQRFXParamDesc> descriptions,
                         const ToneStackComponents& components)
    : CQRFXGuiVst(audioMaster, descriptions, kUserParameters), components_(components) {
    setNumInputs(1);
    setNumOutputs(1);
    AllocateDspRam(2148 / 4);
    CalcVelloxCoef();
    UpdateVxSPSimEQ(0);
}

void CQRFXAmpVst::ResetState() noexcept {
    s_ = State{};
    UpdateVxSPSimEQ(0);
}

void CQRFXAmpVst::InitializeAmpCommonRam() {
    CalcVelloxCoef();
    UpdateVxSPSimEQ(0);
}

void CQRFXAmpVst::SetSampleRate(float) {
    CalcVelloxCoef();
    UpdateVxSPSimEQ(0);
}

std::string CQRFXAmpVst::FormatValue(int index, int v) {
    switch (index) {
    case 7:
    case 8:
    case 9:
    case 11:
    case 14:
    case 18:
    case 21:
    case 24:
    case 27:
    case 30:
    case 32:
    case 33:
    case 34:
    case 35:
    case 38:
        return Format("%d", v);
    case 36:
    case 37:
        return Format("%.2f", double(float(v) / 100.0f));
    default:
        return Format("%.1f", double(float(v) / 10.0f));
    }
}

void CQRFXAmpVst::UpdatePeakSection(int first) {
    SEQCoefficients* section = nullptr;
    switch (first) {
    case 11:
        section = &s_.preEq1;
        break;
    case 14:
        section = &s_.preEq2;
        break;
    case 18:
        section = &s_.lowBand;
        break;
    case 21:
        section = &s_.band1;
        break;
    case 24:
        section = &s_.band2;
        break;
    case 27:
        section = &s_.band3;
        break;
    default:
        return;
    }
    CalculatePEqCoeffs(frequency_[first], gainDb_[first + 1], width_[first + 2], section);
}

void CQRFXAmpVst::SetParameterFromGui(int index, float value) {
    if (index < 0 || index >= kParameters)
        return;
    const int v = int(value);
    gui_[index] = v;
    const float w = CParameter::RegulateFromInt(v, desc_[index].steps, 0);
    regulated_[index] = w;
    switch (index) {
    case 0:
        AddEventFloat(0, &s_.gainATarget, (w * w + w) / 2.0f);
        break;
    case 1:
        AddEventFloat(0, &s_.gainBTarget, w * w);
        break;
    case 5:
        AddEventFloat(0, &s_.output, w * w);
        break;
    case 7:
        AddEventInt(0, &s_.tonePosition, v);
        break;
    case 8:
        CalculateHpfCoeffs(float(v), &s_.inputHpf);
        break;
    case 9: {
        AddEventInt(0, &s_.gainShift, v);
        float drive = 16.0f;
        for (int i = 0; i <= v; ++i)
            drive *= 2.0f;
        AddEventFloat(0, &s_.drive, drive);
        break;
    }
    case 10:
        AddEventFloat(0, &s_.briteCap, w);
        break;
    case 11:
    case 14:
    case 18:
    case 21:
    case 24:
    case 27:
        frequency_[index] = float(v);
        UpdatePeakSection(index);
        break;
    case 12:
    case 15:
    case 19:
    case 22:
    case 25:
    case 28:
        gainDb_[index] = float(v) / 10.0f;
        UpdatePeakSection(index - 1);
        break;
    case 13:
    case 16:
    case 20:
    case 23:
    case 26:
    case 29:
        width_[index] = float(v) / 10.0f;
        UpdatePeakSection(index - 2);
        break;
    case 17:
        AddEventFloat(0, &s_.trim, std::pow(10.0f, float(v) * 0.005f));
        break;
    case 30:
    case 31:
        if (index == 30)
            frequency_[30] = float(v);
        else
            gainDb_[31] = float(v) / 10.0f;
        CalculateHighSEq2Coeffs(frequency_[30], gainDb_[31], &s_.presence);
        break;
    case 32:
        CalculateHpfCoeffs(float(v), &s_.prePowerHpf);
        break;
    case 33:
    case 34:
        (index == 33 ? s_.powerCls : s_.powerRes) = v;
        UpdateVxSPSimEQ(0);
        break;
    case 35:
        s_.powerNfb = v;
        s_.fbLow = s_.resIn = s_.resOut = 0.0f;
        break;
    case 36:
        s_.vxInputLevel = float(v) * 0.01f;
        break;
    case 37:
        s_.vxOutputLevel = float(v) * 0.01f;
        break;
    case 38:
    case 39:
        if (index == 38)
            frequency_[38] = float(v);
        else
            gainDb_[39] = float(v) / 10.0f;
        CalculateHighSEq1Coeffs(frequency_[38], gainDb_[39], &s_.vxShelf);
        break;
    default:
        break; // 2, 3, 4, 6: the models' knobs
    }
}

void CQRFXAmpVst::CalcVelloxCoef() {
    const double F = 4.0 * double(GetSampleRate());
    const double peakA[3] = {std::pow(10.0, 0.3), std::pow(10.0, 0.125), std::pow(10.0, 0.15)};
    const double dipM[3] = {std::pow(10.0, 0.275), std::pow(10.0, 0.125), std::pow(10.0, 0.15)};
    const double dipWidth[3] = {4.999999925494195, 6.666666401757145, 6.666666401757145};
    for (int set = 0; set < 3; ++set) {
        double K = std::tan(219.9114857512855 / F);
        double r = K * 0.5714285714285714;
        double d = 1.0 + r + K * K;
        float* c = velloxSets_[set];
        c[0] = float((1.0 + K * K + peakA[set] * r) / d);
        c[1] = float((2.0 * K * K - 2.0) / d);
        c[2] = float((1.0 + K * K - peakA[set] * r) / d);
        c[3] = float((r - 1.0 - K * K) / d);
        K = std::tan(471.23889803846896 / F);
        r = K * dipWidth[set];
        d = 1.0 + K * K + dipM[set] * r;
        c[4] = float((1.0 + K * K + r) / d);
        c[5] = float((2.0 * K * K - 2.0) / d);
        c[6] = float((1.0 + K * K - r) / d);
        c[7] = float((dipM[set] * r - 1.0 - K * K) / d);
    }
    const auto pole = [F](double f) {
        const double q = 4.0 - 2.0 * std::cos(2.0 * kPi * f / F);
        return float((q - std::sqrt(q * q - 4.0)) / 2.0);
    };
    pole300_ = pole(300.0);
    pole3000_ = pole(3000.0);
}

void CQRFXAmpVst::UpdateVxSPSimEQ(int offset) {
    const int set = s_.powerCls == 0 ? 0 : (s_.powerRes == 0 ? 1 : 2);
    for (int k = 0; k < 8; ++k)
        AddEventFloat(offset, &s_.eq[k], velloxSets_[set][k]);
    AddEventFloat(offset, &s_.p300, pole300_);
    AddEventFloat(offset, &s_.p3000, pole3000_);
    for (float& w : s_.eqW)
        w = 0.0f;
    s_.fbLow = s_.resIn = s_.resOut = 0.0f;
}

void ComputeToneStack(const ToneStackComponents& c, int type, double fs, float treble, float middle,
                      float bass, SEQCoefficients* bassOut, SEQCoefficients* middleOut,
                      SEQCoefficients* trebleOut) noexcept {
    const double T = treble, M = middle, B = bass;
    const double Bp = CParameter::Convert(float(B * B), 0.000247999997f, 1.0f);
    double Tr, Rb, Rm;
    if (type == 0) {
        Tr = CParameter::Convert(float(T * T), 0.000247999997f, 1.0f);
        Rb = c.Rb * Bp;
        Rm = c.Rm * M;
    } else if (type == 1) {
        Tr = T;
        Rb = c.Rb * Bp + c.Rm * (1.0 - M);
        Rm = c.Rm * M;
    } else {
        Tr = CParameter::Convert(float(T * T), 0.000247999997f, 1.0f);
        Rb = c.Rb * Bp;
        const double x = c.Rb * (1.0 - Bp), y = c.Rm * M;
        Rm = x + y > 0.0 ? x * y / (x + y) : 0.0;
    }
    const double P = double(c.C1) * c.C2 * c.R1 * Rb;
    const double den = (double(c.C1) + c.C2) * c.R1 + c.C2 * Rb;
    const double g = c.C2 * Rb / den;
    const double Q = std::sqrt(P) / den;
    const double f0 = 1.0 / (2.0 * kPi * std::sqrt(P));
    const double omega = 2.0 * kPi * f0 / fs;
    const double a1 = 4.0 * Q * std::cos(omega) / (std::sin(omega) + 2.0 * Q);
    const double a2 = (std::sin(omega) - 2.0 * Q) / (std::sin(omega) + 2.0 * Q);
    const double b0 = g * (1.0 + a2) / 2.0;
    const double D = double(c.Rl) / (double(c.Rl) + c.Rtr * Tr);
    *bassOut = SEQCoefficients{float(b0 * D), 0.0f, float(-b0 * D), float(a1), float(a2)};
    const auto highPass = [fs](double fc, SEQCoefficients* out, double scale) {
        const double a = std::exp(-2.0 * kPi * fc / fs);
        const float b0f = float((1.0 + a) / 2.0);
        *out = SEQCoefficients{float(b0f * scale), float(-b0f * scale), 0.0f, float(a), 0.0f};
    };
    highPass(1.0 / (2.0 * kPi * double(c.Cs) * c.Rs), middleOut, D * Rm / (double(c.R1) + Rm));
    highPass(1.0 / (2.0 * kPi * double(c.C3) * c.Rt), trebleOut, Tr);
}

void CQRFXAmpVst::CalculateToneStackCoeffs(int type, float fs, SEQCoefficients* bass, SEQCoefficients* middle,
                                           SEQCoefficients* treble) {
    ComputeToneStack(components_, type, fs, regulated_[2], regulated_[3], regulated_[4], bass, middle,
                     treble);
}

void CQRFXAmpVst::UpdateToneStackCoeffs(int type, int offset) {
    SEQCoefficients bass, middle, treble;
    CalculateToneStackCoeffs(type, GetSampleRate(), &bass, &middle, &treble);
    if (offset > 0)
        return;
    s_.bass = bass;
    s_.middle.b0 = middle.b0;
    s_.middle.b1 = middle.b1;
    s_.middle.a1 = middle.a1;
    s_.treble.b0 = treble.b0;
    s_.treble.b1 = treble.b1;
    s_.treble.a1 = treble.a1;
}

void CQRFXAmpVst::ClearDspRam() {
    State& s = s_;
    s.briteLow = 0.0;
    s.hpfX1 = s.hpfY1 = 0.0f;
    s.eq1X1 = s.eq1X2 = s.eq2X1 = s.eq2X2 = 0.0f;
    s.eq1Y1 = s.eq1Y2 = s.eq2Y1 = s.eq2Y2 = 0.0;
    s.toneX1 = s.toneX2 = 0.0f;
    s.bassY1 = s.bassY2 = s.middleY1 = s.trebleY1 = 0.0;
    for (float& v : s.preIn)
        v = 0.0f;
    for (float& v : s.preShaped)
        v = 0.0f;
    s.prePowX1 = s.prePowY1 = 0.0f;
    s.vxX1 = s.vxY1 = 0.0f;
    s.lowX1 = s.lowX2 = 0.0f;
    s.lowY1 = s.lowY2 = 0.0;
    s.b1Y1 = s.b1Y2 = s.b2Y1 = s.b2Y2 = s.b3Y1 = s.b3Y2 = 0.0f;
    s.presX1 = s.presY1 = 0.0f;
}

float CQRFXAmpVst::ToneStack(float z) noexcept {
    State& s = s_;
    const double bass = Limit(double(s.bass.b0 * z + s.bass.b1 * s.toneX1 + s.bass.b2 * s.toneX2) +
                              double(s.bass.a1) * s.bassY1 + double(s.bass.a2) * s.bassY2);
    const double middle =
        Limit(double(s.middle.b0 * z + s.middle.b1 * s.toneX1) + double(s.middle.a1) * s.middleY1);
    const double treble =
        Limit(double(s.treble.b0 * z + s.treble.b1 * s.toneX1) + double(s.treble.a1) * s.trebleY1);
    s.bassY2 = s.bassY1;
    s.bassY1 = bass;
    s.middleY1 = middle;
    s.trebleY1 = treble;
    s.toneX2 = s.toneX1;
    s.toneX1 = z;
    if (s.toneSum != 0)
        return Limit(float(bass + middle + treble));
    return Limit(float(bass + s.middleWeight * middle + s.trebleWeight * treble));
}

float CQRFXAmpVst::VelloxStage(float u) noexcept {
    State& s = s_;
    u = u * 12.0f * s.vxInputLevel;
    if (s.powerNfb != 0) {
        const float f = 0.0651130006f * s.powerPrev;
        const float e = (s.fbLow - f) * s.p300;
        s.fbLow = f + e;
        float g = f + 0.82664001f * e;
        if (s.powerRes != 0) {
            const float r = s.resOut * s.p3000 + (0.5f * s.p3000 + 0.5f) * (g - s.resIn);
            s.resIn = g;
            s.resOut = r;
            g = r;
        }
        u = u - g;
    }
    const float c = ValveCurve(u, s.powerCls != 0);
    const float* k = s.eq;
    float* w = s.eqW;
    const float w0 = c - k[1] * w[0] + k[3] * w[1];
    const float y = k[0] * w0 + k[1] * w[0] + k[2] * w[1];
    w[1] = w[0];
    w[0] = w0;
    const float v0 = y - k[5] * w[2] + k[7] * w[3];
    const float o = Limit(k[4] * v0 + k[5] * w[2] + k[6] * w[3]);
    w[3] = w[2];
    w[2] = v0;
    s.powerPrev = o;
    return o;
}

void CQRFXAmpVst::ProcessReplacing(float** inputs, float** outputs, int frames) {
    if (frames < 1)
        return;
    State& s = s_;
    const float c = SmoothingCoefficient();
    float* in = inputs[0];
    float* out = outputs[0];
    for (int n = 0; n < frames; ++n) {
        const float x = GuardInput(in[n]);
        s.gainA = s.gainATarget + (s.gainA - s.gainATarget) * c;
        s.gainB = s.gainBTarget + (s.gainB - s.gainBTarget) * c;

        // Bright cap: the low part goes through the gain control, the rest passes.
        s.briteLow = Limit(double(x) + (s.briteLow - double(x)) * double(s.briteCap));
        const float p = Limit(float(0.5 * (double(x) + double(s.gainA - 1.0f) * s.briteLow)));

        const float h = FirstOrder(s.inputHpf, p, s.hpfX1, s.hpfY1);
        const float q1 = WideSection(s.preEq1, h, s.eq1X1, s.eq1X2, s.eq1Y1, s.eq1Y2);
        const float q2 = WideSection(s.preEq2, q1, s.eq2X1, s.eq2X2, s.eq2Y1, s.eq2Y2);
        float z = Limit(2.0f * q2);
        if (s.tonePosition == 0)
            z = ToneStack(z);

        // Pre-amp: four sub-samples, driven and soft-clipped, then decimated.
        s.preIn[3] = s.preIn[2];
        s.preIn[2] = s.preIn[1];
        s.preIn[1] = s.preIn[0];
        s.preIn[0] = z;
        float v[4];
        kernels::Interpolate(kPreampInterpolationKernel, s.preIn, v);
        std::memmove(s.preShaped + 4, s.preShaped, 12 * sizeof(float));
        for (int k = 0; k < 4; ++k) {
            const float sk = Limit(Limit(v[k]) * s.gainA * s.drive);
            s.preShaped[3 - k] = 2.0f * sk - sk * std::fabs(sk);
        }
        float y = Limit(Limit(kernels::Dot(kKernels.decimation, s.preShaped, 4)) * s.gainB);
        if (s.tonePosition == 1)
            y = ToneStack(y);
        if (s.prePowerBypass == 0)
            y = FirstOrder(s.prePowerHpf, y, s.prePowX1, s.prePowY1);

        // Power stage at four times the rate.
        s.powIn[3] = s.powIn[2];
        s.powIn[2] = s.powIn[1];
        s.powIn[1] = s.powIn[0];
        s.powIn[0] = y;
        float u[4];
        kernels::Interpolate(kKernels.power, s.powIn, u);
        std::memmove(s.powOut + 4, s.powOut, 12 * sizeof(float));
        for (int k = 0; k < 4; ++k)
            s.powOut[3 - k] = VelloxStage(u[k]);
        y = 0.5f * kernels::Dot(kKernels.power, s.powOut, 4);

        y = FirstOrder(s.vxShelf, y, s.vxX1, s.vxY1);
        y = Limit(0.25f * (2.0f * y) * s.vxOutputLevel * s.output * s.trim);

        const float l1 = float(s.lowY1), l2 = float(s.lowY2);
        const float l = WideSection(s.lowBand, y, s.lowX1, s.lowX2, s.lowY1, s.lowY2);
        const float o1a = s.b1Y1, o1b = s.b1Y2;
        const float o1 = ChainedSection(s.band1, l, l1, l2, s.b1Y1, s.b1Y2);
        const float o2a = s.b2Y1, o2b = s.b2Y2;
        const float o2 = ChainedSection(s.band2, o1, o1a, o1b, s.b2Y1, s.b2Y2);
        const float o3 = ChainedSection(s.band3, o2, o2a, o2b, s.b3Y1, s.b3Y2);

        const float sh = FirstOrder(s.presence, o3, s.presX1, s.presY1);
        const float yp = o3 + s.presenceMix * Limit(sh - o3);
        out[n] = Limit(4.0f * yp);
    }
}

} // namespace velmar::tallock::amp

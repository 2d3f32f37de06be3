#include "models/CQRFXRvbQuverbVst.h"

#include <algorithm>
#include <cmath>

#include "plugin/CParameter.h"

namespace velmar::tallock::quverb {

namespace {

constexpr double kPi = 3.141592653589793;

const CQRFXParamDesc kRoomParamDesc[CQRFXRvbQuverbVst::kParameters] = {
    {0, "PRE LPF", "", 101, 1.0f, 0.0f, 100.0f, 77.0f, 1, 0, 0},
    {0, "PRE DELAY", "msec", 1361, 1.0f, 0.0f, 1360.0f, 20.0f, 0, 0, 0},
    {0, "TIME", "", 101, 1.0f, 0.0f, 100.0f, 66.0f, 1, 0, 0},
    {0, "HI DAMP", "", 101, 1.0f, 0.0f, 100.0f, 65.0f, 1, 0, 0},
    {0, "LO GAIN", "dB", 181, 1.0f, -120.0f, 60.0f, -35.0f, 1, 0, 0},
    {0, "MIX", "", 101, 1.0f, 0.0f, 100.0f, 41.0f, 1, 0, 0},
    {0, "INPUT", "", 101, 1.0f, 0.0f, 100.0f, 100.0f, 1, 0, 0},
    {0, "BAND1", "", 2, 1.0f, 0.0f, 1.0f, 1.0f, 0, 0, 0},
    {0, "BAND1 Fc", "Hz", 330, 1.0f, 1.0f, 330.0f, 54.0f, 0, 0, 0},
    {0, "BAND1 Q", "", 96, 1.0f, 5.0f, 100.0f, 20.0f, 0, 0, 0},
    {0, "BAND1 GAIN", "dB", 361, 1.0f, -180.0f, 180.0f, 16.0f, 0, 0, 0},
    {0, "BAND2", "", 2, 1.0f, 0.0f, 1.0f, 1.0f, 0, 0, 0},
    {0, "BAND2 Fc", "Hz", 330, 1.0f, 1.0f, 330.0f, 250.0f, 0, 0, 0},
    {0, "BAND2 Q", "", 96, 1.0f, 5.0f, 100.0f, 19.0f, 0, 0, 0},
    {0, "BAND2 GAIN", "dB", 361, 1.0f, -180.0f, 180.0f, 18.0f, 0, 0, 0},
    {0, "DIFFUSION1", "", 101, 1.0f, 0.0f, 100.0f, 26.0f, 0, 0, 0},
    {0, "DIFFUSION2", "", 101, 1.0f, 0.0f, 100.0f, 68.0f, 0, 0, 0},
    {0, "SIZE", "", 96, 1.0f, 5.0f, 100.0f, 64.0f, 0, 0, 0},
    {0, "DIFFUSION", "", 101, 1.0f, 0.0f, 100.0f, 19.0f, 0, 0, 0},
    {0, "BASS CROSSOVER", "Hz", 330, 1.0f, 1.0f, 330.0f, 106.0f, 0, 0, 0},
    {0, "RATE", "Hz", 230, 1.0f, 1.0f, 230.0f, 1.0f, 0, 0, 0},
    {0, "DEPTH", "", 101, 1.0f, 0.0f, 100.0f, 0.0f, 0, 0, 0},
};

constexpr uint32_t kPreDelayWords = 65536, kDiffuserWords = 1024, kTankWords = 8192;
// Multiples of x (rate * size / 48000) for the tank: A delay 1, B delay 1, A delay 2,
// B delay 2, A all-pass 2, B all-pass 2; the modulated all-passes; the output taps.
constexpr int kTankN[6] = {7199, 6817, 5999, 5087, 2904, 3999};
constexpr int kModN[2] = {1084, 1464};
constexpr int kTapN[14] = {429, 4797, 3219, 3210, 1719, 3085, 302, 569, 5850, 4311, 3405, 195, 1981, 540};

} // namespace

float CQRFXRvbQuverbVst::FrequencyMap(int v) noexcept {
    if (v <= 49)
        return 20.0f * float(v);
    if (v <= 229)
        return 1000.0f + 50.0f * float(v - 50);
    if (v <= 329)
        return 10000.0f + 100.0f * float(v - 230);
    return 20000.0f;
}

float CQRFXRvbQuverbVst::RateMap(int v) noexcept {
    if (v <= 99)
        return 0.02f * float(v);
    if (v <= 159)
        return 2.0f + 0.05f * float(v - 100);
    if (v <= 209)
        return 5.0f + 0.1f * float(v - 160);
    return 10.0f + 0.5f * float(v - 210);
}

CQRFXRvbQuverbVst::CQRFXRvbQuverbVst(audioMasterCallback audioMaster,
                                     std::span<const CQRFXParamDesc> descriptions)
    : CQRFXGuiVst(audioMaster, descriptions, 6),
      memory_(size_t(kPreDelayWords) + 4 * kDiffuserWords + 8 * kTankWords) {
    setNumInputs(2);
    setNumOutputs(2);
    AllocateDspRam(size_t(kHeadWords) + 200);
    setUniqueID(FourCC("RQUB"));
    SetDisplayName("QUVERB");
    float* p = memory_.data();
    const auto take = [&p](Line& line, uint32_t words) {
        line.data = p;
        line.mask = words - 1;
        p += words;
    };
    take(preDelayLine_, kPreDelayWords);
    for (Line& d : diffuser_)
        take(d, kDiffuserWords);
    for (Tank& t : tank_) {
        take(t.modAllPass, kTankWords);
        take(t.delay1, kTankWords);
        take(t.allPass2, kTankWords);
        take(t.delay2, kTankWords);
    }
    SetSampleRate(getSampleRate());
}

void CQRFXRvbQuverbVst::SetSampleRate(float rate) {
    const double fs = rate;
    const double factors[4] = {0.0093125, 0.012729167, 0.0036041667, 0.0047708335};
    for (int k = 0; k < 4; ++k)
        diffuserLength_[k] = uint32_t(std::trunc(fs * factors[k]));
}

std::string CQRFXRvbQuverbVst::FormatValue(int index, int v) {
    switch (index) {
    case 1:
    case 15:
    case 16:
    case 17:
    case 18:
    case 21:
        return Format("%d", v);
    case 7:
    case 11:
        return v != 0 ? "ON" : "OFF";
    case 8:
    case 12:
    case 19:
        return Format("%d", int(FrequencyMap(v)));
    case 20:
        return Format("%.2f", double(RateMap(v)));
    default:
        return Format("%.1f", double(float(v) / 10.0f));
    }
}

void CQRFXRvbQuverbVst::UpdateBand(int band) noexcept {
    SEQCoefficients& c = band_[band];
    if (!bandOn_[band]) {
        c = SEQCoefficients{1.0f, 0.0f, 0.0f, 0.0f, 0.0f};
        return;
    }
    const double w = 2.0 * kPi * bandFrequency_[band] / DspSampleRate();
    const double t = std::tan(std::min(w / (2.0 * bandQ_[band]), 1.49225652217865));
    const double A = std::pow(10.0, 0.05 * bandGain_[band]);
    double u, b0, b2, a2;
    if (A >= 1.0) {
        u = 1.0 / (t + 1.0);
        b0 = u * (1.0 + t * A);
        b2 = u * (1.0 - t * A);
        a2 = u * (t - 1.0);
    } else {
        u = 1.0 / (t / A + 1.0);
        b0 = u * (1.0 + t);
        b2 = u * (1.0 - t);
        a2 = u * (t / A - 1.0);
    }
    const double b1 = -2.0 * std::cos(w) * u;
    c = SEQCoefficients{float(b0), float(b1), float(b2), float(-b1), float(a2)};
}

void CQRFXRvbQuverbVst::UpdateBassCoeffs() noexcept {
    const double g = decay_, t = crossoverT_;
    const double G = std::pow(10.0, 0.05 * lowGain_);
    const double e = g * G > 0.99 ? 0.99 / g : G;
    if (e >= 1.0) {
        const double f = 1.0 / (t + 1.0);
        shelfB0_ = float(g * f * (1.0 + e * t));
        shelfB1_ = float(-g * f * (1.0 - e * t));
        shelfA1_ = float(f * (1.0 - t));
    } else {
        const double h = 1.0 / (t / e + 1.0);
        shelfB0_ = float(g * h * (1.0 + t));
        shelfB1_ = float(-g * h * (1.0 - t));
        shelfA1_ = float(h * (1.0 - t / e));
    }
}

void CQRFXRvbQuverbVst::UpdateTankDelayTime() noexcept {
    const float x = DspSampleRate() * size_ / 48000.0f;
    for (int k = 0; k < 6; ++k)
        tankLength_[k] = uint32_t(std::trunc(x * float(kTankN[k])));
    for (int k = 0; k < 2; ++k)
        modBase_[k] = x * float(kModN[k]) - 0.015625f;
    for (int k = 0; k < 14; ++k)
        taps_[k] = uint32_t(std::trunc(x * float(kTapN[k])));
}

void CQRFXRvbQuverbVst::SetParameterFromGui(int index, float value) {
    if (!InRange(index))
        return;
    const CQRFXParamDesc& d = desc_[index];
    int v = int(value);
    v = std::clamp(v, int(d.minimum), int(d.maximum));
    gui_[index] = v;
    const float r = CParameter::RegulateFromInt(v, d.steps, 0);
    const float rate = DspSampleRate();
    switch (index) {
    case 0: {
        SEQCoefficients lpf;
        CalculateLpfCoeffs(50.0f, &lpf);
        AddEventFloat(0, &preLpfTarget_, lpf.b0 + (0.99f - lpf.b0) * r * r);
        break;
    }
    case 1:
        preDelay_ = uint32_t(float(v) * 0.001f * rate);
        break;
    case 2:
        decay_ = 0.98f * r + 0.01f;
        k2_ = std::clamp(0.98f * r + 0.16f, 0.25f, 0.5f);
        UpdateBassCoeffs();
        break;
    case 3:
        AddEventFloat(0, &dampTarget_, 0.99f * r);
        break;
    case 4:
        lowGain_ = float(v) * 0.1f;
        UpdateBassCoeffs();
        break;
    case 5: {
        const float m = r * r;
        AddEventFloat(0, &wetTarget_, m < 0.5f ? 1.5f * m : 0.5f * m + 0.5f);
        AddEventFloat(0, &dryTarget_, m < 0.5f ? 1.0f - 0.5f * m : 1.5f - 1.5f * m);
        break;
    }
    case 6:
        AddEventFloat(0, &inputTarget_, r);
        break;
    case 7:
    case 11:
        bandOn_[index == 7 ? 0 : 1] = v != 0;
        UpdateBand(index == 7 ? 0 : 1);
        break;
    case 8:
    case 12:
        bandFrequency_[index == 8 ? 0 : 1] = FrequencyMap(v);
        UpdateBand(index == 8 ? 0 : 1);
        break;
    case 9:
    case 13:
        bandQ_[index == 9 ? 0 : 1] = float(v) * 0.1f;
        UpdateBand(index == 9 ? 0 : 1);
        break;
    case 10:
    case 14:
        bandGain_[index == 10 ? 0 : 1] = float(v) * 0.1f;
        UpdateBand(index == 10 ? 0 : 1);
        break;
    case 15:
        d1_ = 0.8f * r;
        break;
    case 16:
        d2_ = 0.8f * r;
        break;
    case 17:
        size_ = float(v) * 0.01f;
        UpdateTankDelayTime();
        break;
    case 18:
        k1_ = -0.8f * r;
        break;
    case 19:
        crossoverT_ = float(std::tan(kPi * FrequencyMap(v) / rate));
        UpdateBassCoeffs();
        break;
    case 20:
        lfoIncrement_ = int32_t(double(RateMap(v)) * 4294967296.0 / rate);
        break;
    case 21:
        depth_ = r * 0.00041666668f * rate;
        break;
    default:
        break;
    }
}

void CQRFXRvbQuverbVst::ClearDspRam() {
    x1_ = x2_ = y1_ = y2_ = z1_ = z2_ = 0.0f;
    preState_ = 0.0f;
    for (float& v : diffuserOut_)
        v = 0.0f;
    cross_[0] = cross_[1] = 0.0f;
    for (Tank& t : tank_)
        t.interpolation = t.damping = t.shelfX1 = t.shelfY1 = t.held = 0.0f;
    lfoPhase_ = 0;
    counter_ = 0;
    memory_.clear();
}

float CQRFXRvbQuverbVst::TankStep(Tank& t, float input, float L, float& cross) noexcept {
    const uint32_t n0 = counter_;
    const int which = &t == &tank_[0] ? 0 : 1;
    // Modulated all-pass with first-order all-pass interpolation of the read.
    const float n = std::trunc(std::max(L, 0.0f));
    const float f = L - n;
    const uint32_t ni = uint32_t(n);
    const float v = (1.0f - f) / (1.0f + f) * (t.modAllPass.Read(n0, ni) - t.interpolation) +
                    t.modAllPass.Read(n0, ni + 1);
    t.interpolation = v;
    const float w = input + k1_ * v;
    t.modAllPass.Write(n0, w);
    t.delay1.Write(n0, v - k1_ * w);
    // All-pass 2 on the shelf output held from the previous sample.
    const float r = t.allPass2.Read(n0, tankLength_[4 + which]);
    const float w2 = t.held + k2_ * r;
    t.allPass2.Write(n0, w2);
    t.delay2.Write(n0, r - k2_ * w2);
    // Delay 1 end: damping, then the low shelf with the decay gain.
    const float end = t.delay1.Read(n0, tankLength_[which]);
    t.damping = (1.0f - damp_) * end + damp_ * t.damping;
    const float shelf = shelfB0_ * t.damping + shelfB1_ * t.shelfX1 + shelfA1_ * t.shelfY1;
    t.shelfX1 = t.damping;
    t.shelfY1 = shelf;
    t.held = shelf;
    cross = decay_ * t.delay2.Read(n0, tankLength_[2 + which]);
    return v;
}

void CQRFXRvbQuverbVst::ProcessReplacing(float** inputs, float** outputs, int frames) {
    if (frames < 1)
        return;
    memory_.markWritten();
    const float c = SmoothingCoefficient();
    for (int i = 0; i < frames; ++i) {
        preLpf_ = preLpfTarget_ + (preLpf_ - preLpfTarget_) * c;
        damp_ = dampTarget_ + (damp_ - dampTarget_) * c;
        dry_ = dryTarget_ + (dry_ - dryTarget_) * c;
        wet_ = wetTarget_ + (wet_ - wetTarget_) * c;
        input_ = inputTarget_ + (input_ - inputTarget_) * c;
        const float inL = GuardInput(inputs[0][i]);
        const float inR = GuardInput(inputs[1][i]);
        const float x = input_ * (inL + inR) / 2.0f;

        // Band 1 then band 2; band 2's input history is band 1's output history.
        const SEQCoefficients& e1 = band_[0];
        const SEQCoefficients& e2 = band_[1];
        const float y = e1.b0 * x + e1.b1 * x1_ + e1.b2 * x2_ + e1.a1 * y1_ + e1.a2 * y2_;
        const float z = e2.b0 * y + e2.b1 * y1_ + e2.b2 * y2_ + e2.a1 * z1_ + e2.a2 * z2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        z2_ = z1_;
        z1_ = z;

        preState_ = preState_ + (z - preState_) * preLpf_;
        preDelayLine_.Write(counter_, preState_);
        const float pre = preDelayLine_.Read(counter_, preDelay_);

        // Four diffusers, each one sample behind the one before it.
        const float diffuserIn[4] = {pre, diffuserOut_[0], diffuserOut_[1], diffuserOut_[2]};
        float diffused[4];
        for (int k = 0; k < 4; ++k) {
            const float coeff = k < 2 ? d1_ : d2_;
            const float r = diffuser_[k].Read(counter_, diffuserLength_[k]);
            const float w = diffuserIn[k] + coeff * r;
            diffuser_[k].Write(counter_, w);
            diffused[k] = r - coeff * w;
        }
        diffuserOut_[0] = diffused[0];
        diffuserOut_[1] = diffused[1];
        diffuserOut_[2] = diffused[2];

        lfoPhase_ += uint32_t(lfoIncrement_);
        const float q1 = float(int32_t(lfoPhase_)) / 2147483648.0f;
        const float q2 = float(int32_t(lfoPhase_ - 0x40000000u)) / 2147483648.0f;
        const float lfo1 = q1 * (std::fabs(q1) - 1.0f), lfo2 = q2 * (std::fabs(q2) - 1.0f);

        const float crossA = cross_[1], crossB = cross_[0];
        TankStep(tank_[0], diffused[3] + crossA, modBase_[0] + 2.0f * depth_ * lfo1 - 0.015625f, cross_[0]);
        TankStep(tank_[1], diffused[3] + crossB, modBase_[1] + 2.0f * depth_ * lfo2 - 0.015625f, cross_[1]);

        const Tank& A = tank_[0];
        const Tank& B = tank_[1];
        const uint32_t n = counter_;
        const float yL = B.delay1.Read(n, taps_[0]) + B.delay1.Read(n, taps_[1]) +
                         B.delay2.Read(n, taps_[2]) - A.delay1.Read(n, taps_[3]) -
                         A.allPass2.Read(n, taps_[6]) - A.delay2.Read(n, taps_[4]) -
                         B.allPass2.Read(n, taps_[5]);
        const float yR = A.delay1.Read(n, taps_[7]) + A.delay1.Read(n, taps_[8]) +
                         A.delay2.Read(n, taps_[9]) - A.allPass2.Read(n, taps_[12]) -
                         B.delay1.Read(n, taps_[10]) - B.allPass2.Read(n, taps_[13]) -
                         B.delay2.Read(n, taps_[11]);
        outputs[0][i] = Limit(dry_ * inL + 0.6f * wet_ * yL);
        outputs[1][i] = Limit(dry_ * inR + 0.6f * wet_ * yR);
        ++counter_;
    }
}

CQRFXRvbQuverbRoomVst::CQRFXRvbQuverbRoomVst(audioMasterCallback audioMaster)
    : CQRFXRvbQuverbVst(audioMaster, kRoomParamDesc) {
    setUniqueID(FourCC("RQRM"));
    SetDisplayName("HD-ROOM");
    SetParameterFromGui(0, 77.0f);
    for (int k = 1; k < kParameters; ++k)
        SetParameterFromGui(k, kRoomParamDesc[k].defaultValue);
}

} // namespace velmar::tallock::quverb

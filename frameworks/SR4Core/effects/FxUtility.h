// Value conversions, parameter tapers, filter coefficients and tempo conversions shared
// by the effect plug-in, its algorithms and the tone generator. This framework's own
// CParameter: its QuantizeToInt truncates (the runtime's rounds), so the two never mix.
#pragma once

namespace Q7240 {

class CParameter {
public:
    static float Regulate(float value, float min, float max) noexcept { return (value - min) / (max - min); }
    static float Convert(float x, float min, float max) noexcept { return min + (max - min) * x; }
    // offset + clamp(trunc(n x), 0, n - 1)
    static int Quantize(float x, int n, int offset) noexcept;
    // offset + clamp(trunc(n x - 1/(2n)), 0, n - 1): step k/(n-1) maps back to k
    static int QuantizeToInt(float x, int n, int offset) noexcept;
    // clamp(v - offset, 0, n - 1) / (n - 1)
    static float RegulateFromInt(int v, int n, int offset) noexcept;
    static bool SwitchOn(float x) noexcept { return x >= 0.5f; }
};

class CTaper {
public:
    static float LFOFreq1Taper(float x) noexcept;
    static float LFOFreq1DModAmountTaper(float x) noexcept;
    static float PiecewiseLinear1Taper(float x) noexcept;
    static float DelayTime1Taper(float x) noexcept;
};

// y[n] = b0 x[n] + b1 x[n-1] + b2 x[n-2] + a1 y[n-1] + a2 y[n-2]
struct SEQCoefficients {
    float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
};

enum eEQShelvingType : int { kLowShelf = 0, kHighShelf = 1 };

class CEqualizer {
public:
    static float CalculateLowShelfBeta(float f, float fs) noexcept;
    static float CalculateHighShelfBeta(float f, float fs) noexcept;
    static float CalculatePeakingBeta(float f, float q, float* omega, float fs) noexcept;
    static void CalculateShelvingCoefficients(float g, float beta, int type, SEQCoefficients* c) noexcept;
    static void CalculatePeakingCoefficients(float g, float t, float w, SEQCoefficients* c) noexcept;
};

class CSidechainEQ {
public:
    static void CalculateLowPassCoefficients(float f, SEQCoefficients* c, float fs) noexcept;
    static void CalculateHighPassCoefficients(float f, SEQCoefficients* c, float fs) noexcept;
    static void CalculateBandPassCoefficients(float f, float q, SEQCoefficients* c, float fs) noexcept;
    static void CalculateBandRejectCoefficients(float f, float q, SEQCoefficients* c, float fs) noexcept;
};

class CTempo {
public:
    static const float sNoteDivTable[10];
    static float ConvertBPMToTime(float bpm, int noteLength, float scale) noexcept;
};

class CEffectBPM {
public:
    static float ConvertBPMToFreq(float bpm, int noteLength, float scale) noexcept;
};

} // namespace Q7240

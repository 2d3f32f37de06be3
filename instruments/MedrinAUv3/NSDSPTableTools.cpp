/*
 * Fills the one static set of DSP tables. InitializeTables writes the level curve, which does not
 * depend on the sample rate, and CalculateTables writes the envelope, filter, pitch and LFO tables
 * for a given rate. EnsureTables runs both, once.
 */
#include "NSDSPTableTools.h"

#include <cmath>

const int32_t kLFOSyncRates[16] = {559240,   745654,   1118481,  1278264, 1491308, 1789569,
                                   2236962,  2982616,  4473924,  5965232, 8947848, 11930464,
                                   17895697, 26843545, 35791394, 71582788};

namespace NSDSPTableTools {

VEngineDSPTables& GetEngineDSPTables() {
    static VEngineDSPTables tables;
    return tables;
}

void InitializeTables() {
    VEngineDSPTables& t = GetEngineDSPTables();
    for (int i = 0; i < 256; ++i)
        t.levelCurve[size_t(i)] = float(std::pow(1.0218971486541166, i) * 0.06386857479810715 * i / 127.0);
    // The formula gives 0 here, so a tiny positive value replaces it.
    t.levelCurve[0] = 0.000001f;
    t.levelScale = 128.0f;
}

void CalculateTables(int sampleRate) {
    VEngineDSPTables& t = GetEngineDSPTables();
    const double R = sampleRate;
    // Length of a 64-frame block in milliseconds, about 1.45 at 44100 Hz.
    const float block = 1000.0f / (float(sampleRate) * 0.015625f);
    for (int i = 0; i < 128; ++i) {
        // Times grow from 4 ms at index 0 to about 51 s at index 127.
        const float ms = float(std::pow(1.1, (i * 0.0078125) * 100.0) * 4.0);
        t.attack[size_t(i)] = 1.0f / (ms / block);
        t.decay[size_t(i)] = std::exp2f(-2.0f * t.attack[size_t(i)]);
    }
    t.attack[0] = 1.1f;
    t.decay[127] = 1.0f;

    const float base = float(float(17640.0 / R) / 1613.8043853905185);
    constexpr double kTwoPi = 6.2831854820251465;
    for (int r = 0; r < 32; ++r) {
        const float qr = float(std::pow(1.4142, r / 2.0) * 0.5);
        for (int c = 0; c < 1024; ++c) {
            // Cutoff as a fraction of the sample rate, from about 10.9 Hz in column 0 to 17640 Hz
            // in column 1023. The cap matters at low rates: at 32000 Hz the last column would
            // reach 0.55.
            float w = float(std::pow(1.007246412223704, c) * base);
            if (w > 0.49f)
                w = 0.49f;
            const float q = (1.0f - float(c) / 1024.0f) * 0.5f + (float(c) / 1024.0f) * qr;
            const float a = float(2.0 * std::cos(kTwoPi * w) * std::exp(float(-M_PI * w / q)));
            const float b = float(std::exp(-kTwoPi * w / q));
            const float k = 4.25f / (q + 8.0f) + 0.5f;
            VEngineDSPTables::FilterCoefficients& e = t.filterCoefficients[size_t(r * 1024 + c)];
            e.a = a;
            e.b = b;
            e.gLP = float(k * (1.0 - double(a) + double(b)));
            e.gBP = 2.0f * k * std::cos(float(M_PI) * w) * std::sqrt(1.0f - a + b);
        }
    }

    // Entries are one cent apart, in fractions of 2^32 per sample. The base lies five octaves
    // below MIDI note 0, so entry 6000 is 8.176 Hz.
    const double pitchBase = 8.175798915643725 * 4294967296.0 / R / 31.999999999997993;
    for (int c = 0; c < 19200; ++c)
        t.pitch[size_t(c)] = uint32_t(std::trunc(std::pow(1.0005777895065548, c) * pitchBase));

    // Index 64 gives 3 Hz, as 2^(64/12) cancels the divisor; twelve steps double the rate.
    const double lfoBase = 12884901888.0 / (R / 64.0) / 40.31747359663605;
    for (int i = 0; i < 128; ++i)
        t.lfoRate[size_t(i)] = int32_t(std::trunc(std::pow(1.0594630943592953, i) * lfoBase));
}

} // namespace NSDSPTableTools

#include <mutex>

namespace NSDSPTableTools {
void EnsureTables() {
    static std::once_flag once;
    std::call_once(once, [] {
        InitializeTables();
        CalculateTables(44100);
    });
}
} // namespace NSDSPTableTools

/*
 * Computes pitch increments and filter coefficients for a sample rate, in double precision and
 * stored as float. ForRate builds a set on the first request and holds the lock meanwhile, so
 * other callers wait. Entries are not erased, which keeps returned references valid.
 */
#include "synth/SynthToneTables.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <numbers>

namespace velmar::sorvik::plugin::synth {

const SynthToneTables& SynthToneTables::ForRate(int sampleRate) {
    static std::mutex mutex;
    static std::map<int, std::unique_ptr<const SynthToneTables>> tables;
    std::lock_guard<std::mutex> lock(mutex);
    auto& entry = tables[sampleRate];
    if (!entry)
        entry.reset(new SynthToneTables(sampleRate));
    return *entry;
}

SynthToneTables::SynthToneTables(int sampleRate) {
    const double rate = sampleRate > 0 ? double(sampleRate) : 44100.0;
    const double pi = std::numbers::pi;
    // The cap of 1024 is half of the 2048 that make one cycle.
    for (int n = 0; n < int(fSemiTBL.size()); ++n)
        fSemiTBL[size_t(n)] = float(std::min(2048.0 * 440.0 * std::exp2((n - 69) / 12.0) / rate, 1024.0));
    for (int k = 0; k < int(fCentTBL.size()); ++k)
        fCentTBL[size_t(k)] = float(std::exp2(k / 1536.0));

    for (int i = -8192; i <= 8192; ++i) {
        const double f = std::min(523.2511 * std::exp2(i / 1536.0) / rate, 0.5);
        const double w = 2.0 * pi * f;
        const double d = 2.0 - std::cos(w);
        // Pole of a one-pole lowpass that is 3 dB down at f. At f = 0.5, d is 3 and p about
        // 0.1716, the floor.
        const double p = std::max(d - std::sqrt(d * d - 1.0), 0.17157399);
        fVcfLpfTBL[size_t(i + 8192)] = float(p);

        // Allpass whose phase at w equals that of four one-pole sections.
        const double phi = -4.0 * std::atan2(p * std::sin(w), 1.0 - p * std::cos(w));
        const double t = std::tan(phi + pi / 2.0);
        const double u = std::sin(w) * t - std::cos(w);
        double a = 0.0;
        if (std::fabs(u) > 1e-12) {
            const double root = 4.0 + 4.0 * (std::sin(w) * t + std::cos(w)) * u;
            a = (2.0 - std::sqrt(std::max(root, 0.0))) / (-2.0 * u);
        }
        // Falls back on the coefficient one step lower, so the loop has to run upwards.
        if (!std::isfinite(a))
            a = i > -8192 ? double(fVcfApfTBL[size_t(i + 8191)]) : 0.0;
        fVcfApfTBL[size_t(i + 8192)] = float(a);
    }
}

} // namespace velmar::sorvik::plugin::synth

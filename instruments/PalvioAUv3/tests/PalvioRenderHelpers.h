#pragma once

// Rendering and pitch measurement shared by the tone generator's sound tests.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <vector>

#include "MultiSoundGenerator.h"
#include "PalvioAUv3/PalvioParameterTables.h"
#include "PalvioAUv3/PalvioTG.h"
#include "foundation/Bundle.h"

namespace palvio_render {

using velmar::sorvik::plugin::palvio::PalvioParameterTables;
using velmar::sorvik::plugin::palvio::PalvioTG;
namespace palvio = velmar::sorvik::plugin::palvio;

constexpr double kRate = 44100.0;

inline float normalised(const palvio::PARAM_DESC& d) {
    return d.max > d.min ? (d.def - d.min) / (d.max - d.min) : 0.0f;
}

// The instrument's program and global defaults, then VCO 1 alone with the given waveform.
inline void programDefaults(PalvioTG& tg, int waveform, int filterType, float cutoff) {
    for (int i = 0; i < PalvioTG::kProgParams; ++i)
        if (i < 97 || i > 100)
            tg.SetProgParameter(i, normalised(PalvioParameterTables::sm_amProgParamDesc[i]), false);
    for (int i = 0; i < PalvioTG::kGlobalParams; ++i)
        tg.SetGlobalParameter(i, normalised(PalvioParameterTables::sm_amGlobalParamDesc[i]), false);
    tg.SetProgParameter(1, float(waveform) / 4.0f, false);
    for (int row : {7, 11, 15})
        tg.SetProgParameter(row, 0.0f, false);
    tg.SetProgParameter(101, float(filterType) / 5.0f, false);
    tg.SetProgParameter(24, cutoff, false);
}

inline std::vector<float> render(PalvioTG& tg, int note, double seconds) {
    // Voice-count changes take effect at the start of a block; let them settle first.
    float scratch[2][64];
    float* settle[2] = {scratch[0], scratch[1]};
    tg.ProcessReplacing(nullptr, settle, 64);
    tg.NoteOn(note, 100);
    const int frames = int(seconds * kRate);
    std::vector<float> left(static_cast<size_t>(frames));
    std::vector<float> right(static_cast<size_t>(frames));
    for (int at = 0; at < frames; at += 512) {
        const int n = std::min(512, frames - at);
        float* outs[2] = {left.data() + at, right.data() + at};
        tg.ProcessReplacing(nullptr, outs, n);
    }
    return left;
}

// Complex amplitude of frequency f over [start, start + n) with a Hann window.
inline std::complex<double> component(const std::vector<float>& x, size_t start, size_t n, double f) {
    std::complex<double> sum;
    for (size_t i = 0; i < n; ++i) {
        const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * double(i) / double(n));
        sum += double(x[start + i]) * w * std::polar(1.0, -2.0 * std::numbers::pi * f * double(start + i) / kRate);
    }
    return sum;
}

// The frequency near f0 from the phase advance of its component between two windows.
inline double measuredFrequency(const std::vector<float>& x, double f0) {
    const size_t n = 8192;
    const size_t start = size_t(0.1 * kRate);
    const double advance = std::arg(component(x, start + n, n, f0) / component(x, start, n, f0));
    return f0 + advance * kRate / (2.0 * std::numbers::pi * double(n));
}

inline double energy(const std::vector<float>& x, double f) {
    return std::norm(component(x, size_t(0.1 * kRate), 16384, f));
}

inline void expectSoundingAndFinite(const std::vector<float>& x) {
    double sum = 0.0;
    for (float v : x) {
        ASSERT_TRUE(std::isfinite(v));
        sum += double(v) * v;
    }
    EXPECT_GT(std::sqrt(sum / double(x.size())), 1e-3) << "a held note sounds";
}

// Writes the generated multisound bank into folder's resources and makes folder the main
// bundle, whose multisounds a tone generator reads when it is made.
inline bool bundleGeneratedMultisounds(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "Resources");
    velmar::sorvik::plugin::multisound::MultiSoundWriter writer;
    if (!velmar::sorvik::tools::MultiSoundGenerator::generate(writer) ||
        !writer.writeTo(folder / "Resources", "Palvio"))
        return false;
    fnd::Bundle::setMain(folder.string());
    return true;
}

// The first sample whose bits differ between two renders (the shorter one's size if none).
inline size_t firstDifference(const std::vector<float>& a, const std::vector<float>& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (std::memcmp(&a[i], &b[i], sizeof(float)) != 0)
            return i;
    return n;
}

inline double cents(double f, double f0) {
    return 1200.0 * std::log2(f / f0);
}

inline double noteFrequency(int note) {
    return 440.0 * std::exp2((note - 69) / 12.0);
}

} // namespace palvio_render

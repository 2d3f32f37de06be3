#pragma once

// What the Lurvik, Pendro and Rillet tests share: the Init program on a tone generator,
// notes rendered through a tone generator or an instrument, and the pitch and level of
// the result.

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <vector>

#include "HespaAUv3/HespaParameterTables.h"
#include "HespaAUv3/HespaTG.h"
#include "HespaAUv3/HespaVst.h"

namespace familytest {

using velmar::sorvik::plugin::hespa::HespaParameterTables;
using velmar::sorvik::plugin::hespa::HespaTG;
using velmar::sorvik::plugin::hespa::HespaVst;

constexpr double kRate = 44100.0;

inline float normalisedDefault(int row) {
    const auto d = HespaParameterTables::ProgRow(row);
    return d.max > d.min ? (d.def - d.min) / (d.max - d.min) : 0.0f;
}

// A program row set in display units ("VCF Cutoff" 0..10, a semitone -24..24, ...).
inline void setRow(HespaTG& tg, int row, float value) {
    const auto d = HespaParameterTables::ProgRow(row);
    tg.SetProgParameter(row, d.max > d.min ? (value - d.min) / (d.max - d.min) : 0.0f, false);
}

// The description table's defaults (the Init program), then the given filter type.
inline void initProgram(HespaTG& tg, int filterType) {
    for (int i = 0; i < HespaTG::kProgParams; ++i)
        tg.SetProgParameter(i, normalisedDefault(i), false);
    for (int i = 0; i < HespaTG::kGlobalParams; ++i) {
        const auto& d = HespaParameterTables::sm_amGlobalParamDesc[i];
        tg.SetGlobalParameter(i, d.max > d.min ? (d.def - d.min) / (d.max - d.min) : 0.0f, false);
    }
    tg.SetProgParameter(101, float(filterType) / 5.0f, false);
}

inline void renderInto(HespaTG& tg, std::vector<float>& left, std::vector<float>& right, int block = 512) {
    const int frames = int(left.size());
    for (int at = 0; at < frames; at += block) {
        const int n = std::min(block, frames - at);
        float* outs[2] = {left.data() + at, right.data() + at};
        tg.ProcessReplacing(nullptr, outs, n);
    }
}

// Left channel of `seconds` after a note-on (velocity 100) following a short settle.
inline std::vector<float> render(HespaTG& tg, int note, double seconds, std::vector<float>* right = nullptr) {
    std::vector<float> l(64), r(64);
    renderInto(tg, l, r);
    if (note >= 0)
        tg.NoteOn(note, 100);
    const size_t frames = size_t(seconds * kRate);
    std::vector<float> left(frames), rightOut(frames);
    renderInto(tg, left, rightOut);
    if (right != nullptr)
        *right = rightOut;
    return left;
}

inline void send(HespaVst& vst, uint8_t status, uint8_t data1, uint8_t data2) {
    VstMidiEvent event;
    event.midiData[0] = status;
    event.midiData[1] = data1;
    event.midiData[2] = data2;
    VstEvent* list[1] = {&event};
    VstEvents events;
    events.numEvents = 1;
    events.events = list;
    vst.processEvents(&events);
}

inline std::vector<float> render(HespaVst& vst, int frames, int block = 512,
                                 std::vector<float>* right = nullptr) {
    std::vector<float> left(static_cast<size_t>(frames));
    std::vector<float> r(static_cast<size_t>(frames));
    for (int at = 0; at < frames; at += block) {
        const int n = std::min(block, frames - at);
        float* outs[2] = {left.data() + at, r.data() + at};
        vst.processReplacing(nullptr, outs, n);
    }
    if (right != nullptr)
        *right = r;
    return left;
}

inline std::complex<double> component(const std::vector<float>& x, size_t start, size_t n, double f) {
    std::complex<double> sum;
    for (size_t i = 0; i < n; ++i) {
        const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * double(i) / double(n));
        sum += double(x[start + i]) * w *
               std::polar(1.0, -2.0 * std::numbers::pi * f * double(start + i) / kRate);
    }
    return sum;
}

// Frequency near f0 from the phase advance of its component between two windows.
inline double measuredFrequency(const std::vector<float>& x, double f0, double from = 0.2) {
    const size_t n = 8192;
    const size_t start = size_t(from * kRate);
    const double advance = std::arg(component(x, start + n, n, f0) / component(x, start, n, f0));
    return f0 + advance * kRate / (2.0 * std::numbers::pi * double(n));
}

inline double rms(const std::vector<float>& x, size_t from = 0, size_t to = SIZE_MAX) {
    to = std::min(to, x.size());
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += double(x[i]) * double(x[i]);
    return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

} // namespace familytest

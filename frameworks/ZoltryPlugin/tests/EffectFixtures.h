#pragma once

// Helpers of the effect tests: an effect made current as a section makes it, blocks of
// four channels, and measures of a rendered signal.

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "fx/CQ9fx.h"
#include "fx/CQ9fxDsp.h"
#include "fx/Q9fxTypes.h"

namespace zoltry_fx_test {

// Sets parameter `id` to the value of its step `step`.
inline void SetStep(velmar::q9app::CQ9fxDsp& dsp, int id, int step) {
    dsp.SetParameter(id, dsp.RegulateParameter(id, step), 0);
}

using velmar::q9app::CQ9fx;
using velmar::q9app::CQ9fxDsp;

// An instance of a type on a memory of its own, made current with its defaults, the
// switch on and the given level (0..100; 100 = wet only).
inline std::unique_ptr<CQ9fxDsp> MakeCurrent(int type, int level = 100) {
    std::unique_ptr<CQ9fxDsp> dsp(velmar::q9app::Q9fxType(type).create(nullptr, 1));
    dsp->SetRam(dsp->GetRam());
    dsp->Reset();
    dsp->OnFxChanged();
    for (int id = 3; id < 32; ++id)
        dsp->SetParameter(id, dsp->GetParameterDefault(id), 0);
    dsp->SetParameter(3, float(level) / 100.0f, 0);
    dsp->SetParameter(5, 1.0f, 0);
    return dsp;
}

// Runs a stereo signal through a DSP in place, 32 samples at a time.
inline void RunStereo(CQ9fxDsp& dsp, std::vector<float>& l, std::vector<float>& r) {
    for (size_t at = 0; at < l.size(); at += 32) {
        const long n = long(std::min<size_t>(32, l.size() - at));
        float* ch[2] = {l.data() + at, r.data() + at};
        dsp.processReplacing(ch, ch, n, 0);
        dsp.ClearAllEvents();
    }
}

// Lets the wet gain settle at the level before a measurement starts.
inline void Settle(CQ9fxDsp& dsp, int samples = 4096) {
    std::vector<float> l(static_cast<size_t>(samples)), r(static_cast<size_t>(samples));
    RunStereo(dsp, l, r);
}

// Four channels of one block, inputs and outputs.
struct Quad {
    explicit Quad(int n = 32) : in(4, std::vector<float>(size_t(n))), out(4, std::vector<float>(size_t(n))) {
        for (int c = 0; c < 4; ++c) {
            inPtr[c] = in[c].data();
            outPtr[c] = out[c].data();
        }
    }
    void Fill(float v) {
        for (auto& c : in)
            std::fill(c.begin(), c.end(), v);
    }
    void Run(CQ9fx& fx, int effectsOn = 1) {
        fx.processReplacing(inPtr, outPtr, int(in[0].size()), effectsOn);
    }
    std::vector<std::vector<float>> in, out;
    float* inPtr[4];
    float* outPtr[4];
};

inline float Peak(const std::vector<float>& v, size_t from = 0, size_t to = size_t(-1)) {
    float p = 0.0f;
    for (size_t i = from; i < std::min(to, v.size()); ++i)
        p = std::max(p, std::fabs(v[i]));
    return p;
}

// Largest second difference: a smooth signal has small ones, a step a large one.
inline float MaxBend(const std::vector<float>& v, size_t from, size_t to) {
    float m = 0.0f;
    for (size_t i = std::max<size_t>(from, 1); i + 1 < std::min(to, v.size()); ++i)
        m = std::max(m, std::fabs(v[i + 1] - 2.0f * v[i] + v[i - 1]));
    return m;
}

} // namespace zoltry_fx_test

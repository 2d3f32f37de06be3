// One effect algorithm on its own work memory, set up as the rack sets up a new type (the
// type's image, then every parameter at its default), and the buffers the rack hands it
// (eight input channels: 0..3 the effect's inputs, 4..7 the raw buses; two outputs), for
// the family and type tests.
#pragma once

#include "fx/BrenikFxDsp.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace brenikfxtest {

// footswitch: common parameter 2 (1 = on, as after loading).
template <class T> std::unique_ptr<T> Make(float footswitch = 1.0f) {
    auto fx = std::make_unique<T>(nullptr, 1024);
    fx->OnFxChanged();
    fx->SetParameter(2, footswitch, 0);
    for (int p = 3; p < 32; ++p)
        fx->SetParameter(p, fx->GetParameterDefault(p), 0);
    return fx;
}

// Every parameter from 3 at its default, the footswitch as the constructor leaves it.
template <class T> std::unique_ptr<T> MakeAsConstructed() {
    auto fx = std::make_unique<T>(nullptr, 1024);
    fx->OnFxChanged();
    for (int p = 3; p < 32; ++p)
        fx->SetParameter(p, fx->GetParameterDefault(p), 0);
    return fx;
}

inline void SetStep(BrenikFxDsp& fx, int index, int step, int offset = 0) {
    fx.SetParameter(index, fx.RegulateParameter(index, step), offset);
}

inline std::string Display(BrenikFxDsp& fx, int index, int step) {
    char text[32] = {};
    fx.GetParameterDisplay(index, text, fx.RegulateParameter(index, step));
    return text;
}

inline std::string Name(BrenikFxDsp& fx, int index) {
    char text[32] = {};
    fx.GetParameterName(index, text);
    return text;
}

struct Frames {
    explicit Frames(int frames) : frames(frames) {
        for (int c = 0; c < 8; ++c) {
            inBuf[c].assign(size_t(frames), 0.0f);
            in[c] = inBuf[c].data();
        }
        for (int c = 0; c < 2; ++c) {
            outBuf[c].assign(size_t(frames), 0.0f);
            out[c] = outBuf[c].data();
        }
    }
    // Fills input channel c from f(frame).
    void Fill(int c, const std::function<float(int)>& f) {
        for (int n = 0; n < frames; ++n)
            in[c][n] = f(n);
    }
    void Replacing(BrenikFxDsp& fx) { fx.ProcessReplacing(in.data(), out.data(), frames, 0); }
    float Out(int c, int n) const { return outBuf[size_t(c)][size_t(n)]; }

    int frames;
    std::array<std::vector<float>, 8> inBuf;
    std::array<std::vector<float>, 2> outBuf;
    std::array<float*, 8> in{};
    std::array<float*, 2> out{};
};

// Renders l and r in place (replacing), for the types reading channels 0 and 1 only.
inline void Render(BrenikFxDsp& fx, std::vector<float>& l, std::vector<float>& r) {
    float* io[2] = {l.data(), r.data()};
    fx.ProcessReplacing(io, io, int(l.size()), 0);
}

// Renders n frames of silence on every channel, so that the effect levels settle.
inline void Settle(BrenikFxDsp& fx, int n = 8192) {
    Frames f(n);
    f.Replacing(fx);
}

} // namespace brenikfxtest

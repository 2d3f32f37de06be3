// One algorithm object on its own work memory, started as the rack starts a type (defaults
// replayed), with the eight input channels the rack hands it (0..3 the effect's inputs,
// 4..7 the raw buses) and two outputs, for the type tests.
#pragma once

#include "fx/BrenikFxDsp.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

template <class T> std::unique_ptr<T> makeStartedFx() {
    auto fx = std::make_unique<T>(nullptr, 1024);
    fx->OnFxChanged();
    fx->SetParameter(2, 0.0f, 0);
    for (int p = 3; p < 32; ++p)
        fx->SetParameter(p, fx->GetParameterDefault(p), 0);
    return fx;
}

inline void setFxStep(BrenikFxDsp& fx, int index, int step, int offset = 0) {
    fx.SetParameter(index, fx.RegulateParameter(index, step), offset);
}

struct BrenikFxTestFrames {
    explicit BrenikFxTestFrames(int frames) : frames(frames) {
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

// Renders `frames` silent frames.
inline void renderSilence(BrenikFxDsp& fx, int frames) {
    BrenikFxTestFrames f(frames);
    f.Replacing(fx);
}

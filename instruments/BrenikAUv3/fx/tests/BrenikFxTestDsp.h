// One effect algorithm on its own work memory, set up as the rack sets up a new type (the
// type's image, then every parameter at its default), for the family tests.
#pragma once

#include "fx/BrenikFxDsp.h"

#include <memory>
#include <string>
#include <vector>

namespace brenikfxtest {

template <class T> std::unique_ptr<T> Make() {
    auto fx = std::make_unique<T>(nullptr, 1024);
    fx->OnFxChanged();
    fx->SetParameter(2, 1.0f, 0); // the footswitch on, as after loading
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

// Renders l and r in place (replacing).
inline void Render(BrenikFxDsp& fx, std::vector<float>& l, std::vector<float>& r) {
    float* io[2] = {l.data(), r.data()};
    fx.ProcessReplacing(io, io, int(l.size()), 0);
}

// Renders n samples of silence, so that the effect levels settle.
inline void Settle(BrenikFxDsp& fx, int n = 8192) {
    std::vector<float> l(size_t(n), 0.0f), r(size_t(n), 0.0f);
    Render(fx, l, r);
}

} // namespace brenikfxtest

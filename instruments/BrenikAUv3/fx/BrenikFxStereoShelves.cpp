#include "BrenikFxStereoShelves.h"

#include "effects/CShelvingEQ.h"

void BrenikFxStereoShelves::Write(BrenikFxDsp& fx, int offset, BrenikFxShelfCoeffs& k, bool low, int gain,
                                  int step) noexcept {
    float p, q, r;
    if (low)
        CShelvingEQ::CalculateLEQCoeffs(&p, &q, &r, gain, step);
    else
        CShelvingEQ::CalculateHEQCoeffs(&p, &q, &r, gain, step);
    float* a = low ? k.aL : k.aH;
    float* b = low ? k.bL : k.bH;
    float* g = low ? k.gL : k.gH;
    for (int ch = 0; ch < 2; ++ch) {
        fx.AddEventFloat(offset, &a[ch], q);
        fx.AddEventFloat(offset, &b[ch], p * -0.966796875f);
        fx.AddEventFloat(offset, &g[ch], r + 1.0f);
    }
}

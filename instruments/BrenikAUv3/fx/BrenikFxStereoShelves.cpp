/*
 * Turns a shelf's gain and corner step into the three words its recursion runs on, and posts them
 * as events at a sample offset. The stereo and mono writers share one calculation and differ in
 * the record they fill.
 */
#include "BrenikFxStereoShelves.h"

#include "effects/CShelvingEQ.h"

namespace {

// Feedback, previous-input and gain words of one shelf at corner step `step`.
void shelf(bool low, int gain, int step, float& a, float& b, float& g) noexcept {
    float p, q, r;
    if (low)
        CShelvingEQ::CalculateLEQCoeffs(&p, &q, &r, gain, step);
    else
        CShelvingEQ::CalculateHEQCoeffs(&p, &q, &r, gain, step);
    // In Run, a scales the previous input and b the previous output.
    a = q;
    b = p * -0.966796875f;
    g = r + 1.0f;
}

} // namespace

void BrenikFxStereoShelves::WriteMono(BrenikFxDsp& fx, int offset, BrenikFxMonoShelfCoeffs& k, bool low,
                                      int gain) noexcept {
    float a, b, g;
    shelf(low, gain, 17, a, b, g);
    fx.AddEventFloat(offset, low ? &k.aL : &k.aH, a);
    fx.AddEventFloat(offset, low ? &k.bL : &k.bH, b);
    fx.AddEventFloat(offset, low ? &k.gL : &k.gH, g);
}

void BrenikFxStereoShelves::Write(BrenikFxDsp& fx, int offset, BrenikFxShelfCoeffs& k, bool low, int gain,
                                  int step) noexcept {
    float q, p, r;
    // q, p and r receive a, b and g here, so their meaning differs from the locals in shelf.
    shelf(low, gain, step, q, p, r);
    float* a = low ? k.aL : k.aH;
    float* b = low ? k.bL : k.bH;
    float* g = low ? k.gL : k.gH;
    for (int ch = 0; ch < 2; ++ch) {
        fx.AddEventFloat(offset, &a[ch], q);
        fx.AddEventFloat(offset, &b[ch], p);
        fx.AddEventFloat(offset, &g[ch], r);
    }
}

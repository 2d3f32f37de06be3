#include "pellux/effect/BastelFxToneEQ.h"

#include <cmath>

namespace velmar::pellux::effect::ToneEQImpl {

namespace {
// A first-order shelf of `db` with the constants p, q (p + q = 2) and its fixed pole; `sign` is
// +1 for the high shelf and -1 for the low one, whose zero and pole terms turn the other way.
BastelFxToneEQ::Shelf MakeShelf(float db, float p, float q, float pole, float sign) noexcept {
    const float a = std::pow(10.0f, -std::abs(db) / 20.0f);
    const float s = p * a + q;
    BastelFxToneEQ::Shelf r;
    if (db > 0.0f) {
        r.b0 = s / (2.0f * a);
        r.b1 = sign * (p * a - q) * r.b0 / s;
        r.c1 = pole;
    } else {
        r.b0 = 2.0f * a / s;
        r.b1 = -pole * r.b0;
        r.c1 = sign * (q - p * a) / s;
    }
    return r;
}

void GlideShelf(BastelFxToneEQ::Shelf& v, const BastelFxToneEQ::Shelf& t, float u) noexcept {
    dsp::Glide(v.b0, t.b0, u);
    dsp::Glide(v.b1, t.b1, u);
    dsp::Glide(v.c1, t.c1, u);
}

inline float RunShelf(float x, const BastelFxToneEQ::Shelf& c, float& x1, float& y1) noexcept {
    const float y = c.b0 * x + c.b1 * x1 + c.c1 * y1;
    x1 = x;
    y1 = y;
    return y;
}
} // namespace

float BastelFxToneEQ::MidFrequency(int value) noexcept {
    const float x = float(value) / 127.0f;
    return std::exp((1.0f - x) * 4.60517025f + x * 9.2103405f);
}

BastelFxToneEQ::BastelFxToneEQ() noexcept {
    update_();
    Reset();
}

int BastelFxToneEQ::SetParameter(int id, int value) noexcept {
    if (id < 2 || id > 5) return value;
    params_[id - 2] = value % 128;
    update_();
    return params_[id - 2];
}

void BastelFxToneEQ::update_() noexcept {
    const float lowDb = float(params_[0] - 64) / 4.0f;
    const float midDb = float(params_[1] - 64) / 4.0f;
    const float highDb = float(params_[2] - 64) / 4.0f;
    // The high shelf's flat form is y = x - 0.0731488 x1 + 0.0731488 y1; the low shelf's pole is 0.9886664.
    target_.high = MakeShelf(highDb, 0.926851153f, 1.07314885f, 0.0731488392f, 1.0f);
    target_.low = MakeShelf(lowDb, 1.98866642f, 0.0113335848f, 0.988666415f, -1.0f);
    target_.bell = dsp::Bell(MidFrequency(params_[3]), midDb, 1.0);
}

void BastelFxToneEQ::Reset() noexcept {
    value_ = target_;
    for (int c = 0; c < 2; ++c) {
        hx_[c] = hy_[c] = lx_[c] = ly_[c] = 0.0f;
        bell_[c] = {};
    }
}

void BastelFxToneEQ::Process(float** stereo, unsigned frames) noexcept {
    const float u = dsp::GlideCoefficient(immediate);
    for (unsigned n = 0; n < frames; ++n) {
        scanEvents(n);
        GlideShelf(value_.high, target_.high, u);
        GlideShelf(value_.low, target_.low, u);
        dsp::Biquad& b = value_.bell;
        const dsp::Biquad& t = target_.bell;
        dsp::Glide(b.b0, t.b0, u), dsp::Glide(b.b1, t.b1, u), dsp::Glide(b.b2, t.b2, u);
        dsp::Glide(b.a1, t.a1, u), dsp::Glide(b.a2, t.a2, u);
        for (int c = 0; c < 2; ++c) {
            float y = RunShelf(stereo[c][n], value_.high, hx_[c], hy_[c]);
            y = bell_[c].run(y, value_.bell);
            stereo[c][n] = RunShelf(y, value_.low, lx_[c], ly_[c]);
        }
    }
}

} // namespace velmar::pellux::effect::ToneEQImpl

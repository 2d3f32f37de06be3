/*
 * Applies a preamp gain, a low cut for type 0, low and high shelves and a tremolo, in that order.
 * SetParameter stores a value and update_ recomputes the targets, which Process approaches frame
 * by frame. The LFO increment is not glided. A change of type also calls Reset, which jumps to the
 * targets, clears the filter memories and restarts the LFO.
 */
#include "pellux/effect/BastelFxEPPanel.h"

#include <algorithm>
#include <cmath>

#include "pellux/effect/BastelDsp.h"

namespace velmar::pellux::effect {

namespace {
// y = b0 x + b1 x1 - a1 y1 with the memories m = {x1, y1}.
inline float FirstOrder(float x, float b0, float b1, float a1, float (&m)[2]) noexcept {
    const float y = b0 * x + b1 * m[0] - a1 * m[1];
    m[0] = x;
    m[1] = y;
    return y;
}

// A first-order shelf of gain g: with d = min(g, 1/g), e = e0 + e1 d and q = (q0 + q1 d) / e, the
// cut or flat form keeps the fixed pole and the boost form inverts it.
void Shelf(float g, float e0, float e1, float q0, float q1, float pole, float& a1, float& b0, float& b1) noexcept {
    // Boost is the exact inverse of the cut by the same amount, so g and 1/g cancel. At g = 1 the
    // zero equals the pole and the shelf is flat.
    const float d = g <= 1.0f ? g : 1.0f / g;
    const float e = e0 + e1 * d;
    const float q = (q0 + q1 * d) / e;
    if (g <= 1.0f) {
        a1 = pole;
        b0 = e / 2.0f;
        b1 = q * e / 2.0f;
    } else {
        a1 = q;
        b0 = 2.0f / e;
        b1 = pole * 2.0f / e;
    }
}
} // namespace

BastelFxEPPanel::BastelFxEPPanel() noexcept {
    update_();
    std::copy(std::begin(target_), std::end(target_), value_);
}

int BastelFxEPPanel::SetParameter(int id, int value) noexcept {
    int index;
    int stored;
    switch (id) {
    case 2: index = 0, stored = (value >> 6) & 1; break;
    case 3: index = 2, stored = value & 127; break;
    case 4: index = 3, stored = value & 127; break;
    case 5: index = 4, stored = dsp::Quantise(value, 2); break;
    case 6: index = 6, stored = value & 127; break;
    case 7: index = 5, stored = value & 127; break;
    default: return value;
    }
    // The comparison has to precede the store, and the Reset has to follow update_ because it
    // copies the new targets.
    const bool typeChanged = index == 0 && params_[0] != stored;
    params_[index] = stored;
    update_();
    if (typeChanged) Reset();
    return stored;
}

void BastelFxEPPanel::update_() noexcept {
    const float p = float(params_[1]) / 100.0f;
    target_[kPreamp] = params_[0] == 0 ? p * p * p : p * p;
    target_[kCutB0] = 0.98872989f;
    target_[kCutB1] = -0.98872989f;
    target_[kCutA1] = -0.97745979f;
    // 0.75 dB per step around 64: 0 gives -48 dB, 64 is flat and 127 gives +47.25 dB.
    const float low = std::pow(10.0f, float(params_[2] - 64) * 0.75f / 20.0f);
    Shelf(low, 1.9719033f, 0.028096735f, -1.9719033f, 0.028096735f, -0.97190326f, target_[kLowA1], target_[kLowB0],
          target_[kLowB1]);
    const float high = std::pow(10.0f, float(params_[3] - 64) * 0.75f / 20.0f);
    Shelf(high, 0.08202934f, 1.9179707f, 0.08202934f, -1.9179707f, -0.91797066f, target_[kHighA1], target_[kHighB0],
          target_[kHighB1]);
    target_[kOne] = 1.0f;

    const double l = 2.0 * params_[5] / 127.0 - 1.0;
    // The rate runs from 0.3 at speed 0 to 14.4 at 127, and the two curves meet at 6 where l is 0.
    // The increment makes it cycles per second at 44100 frames per second, as a cycle spans 2^32.
    const double m = l > 0.0 ? 6.0 + 8.4 * l : 0.3 + 5.7 * std::pow(l + 1.0, 1.4736842);
    increment_ = int32_t(2.0 * m / 44100.0 * 2147483647.0);

    const float o = float(params_[6]) / 127.0f;
    const float r = 1.0f - 0.85f * (1.0f - o) * (1.0f - o);
    target_[kTremLift] = 1.0f + 0.23f * r;
    target_[kTremR] = r;
    target_[kTremFloor] = 1.0f - 0.6f * o;
    target_[kTremT] = o < 0.4f ? 0.625f - 0.5625f * o : 0.4f;
    // Type 0 turns the tremolo off, type 1 uses the sine gain and type 2 the follower gain. Both
    // switches glide, so changing between them crossfades.
    target_[kSine] = params_[4] == 2 ? 0.0f : 1.0f;
    target_[kOn] = params_[4] == 0 ? 0.0f : 1.0f;
}

void BastelFxEPPanel::Reset() noexcept {
    std::copy(std::begin(target_), std::end(target_), value_);
    for (int c = 0; c < 2; ++c) {
        cut_[c][0] = cut_[c][1] = low_[c][0] = low_[c][1] = high_[c][0] = high_[c][1] = 0.0f;
        follower_[c] = 0.0f;
    }
    phase_ = 0;
}

void BastelFxEPPanel::Process(float** stereo, unsigned frames) noexcept {
    const float k = dsp::GlideCoefficient(immediate);
    const float* v = value_;
    for (unsigned i = 0; i < frames; ++i) {
        scanEvents(i);
        for (int j = 0; j < kCount; ++j) value_[j] = value_[j] * (1.0f - k) + target_[j] * k;
        phase_ = dsp::WrapAdd(phase_, increment_);
        const float ps[2] = {dsp::PhaseToUnit(phase_), dsp::PhaseToUnit(dsp::WrapSub(phase_, 2147483647))};
        const float p = ps[0];
        // Two parabolas stand in for a sine between 0 and 1: p = 0 gives 0.5, p = 0.5 gives 0 and
        // p = -0.5 gives 1. Only ps[0] is used, so this tremolo moves both channels together.
        const float w = 0.5f + 2.0f * p * (std::abs(p) - 1.0f);
        // The sine gain uses the smoothed floor's depth: 0.6 o = 1 - floor.
        const float gS = 1.6f * (v[kTremT] + (1.0f - v[kTremFloor]) * w);
        for (int c = 0; c < 2; ++c) {
            float z = stereo[c][i] * v[kPreamp];
            if (params_[0] == 0) z = FirstOrder(z, v[kCutB0], v[kCutB1], v[kCutA1], cut_[c]);
            z = FirstOrder(z, v[kLowB0], v[kLowB1], v[kLowA1], low_[c]);
            z = FirstOrder(z, v[kHighB0], v[kHighB1], v[kHighA1], high_[c]);
            // The follower rises towards 1 while the phase is outside ±0.4 and decays otherwise.
            // Each channel uses its own phase, half a cycle apart, so the type 2 tremolo
            // alternates between the sides.
            follower_[c] = 0.9993161f * follower_[c] + (std::abs(ps[c]) > 0.4f ? 0.0006839037f : 0.0f);
            const float u = follower_[c];
            // The cube keeps the gain near its lift until u is high. At full depth it goes from
            // 1.23 at u = 0 to 0 at u = 1.
            const float gO = v[kTremLift] * (1.0f - v[kTremR] * u * u * u);
            stereo[c][i] = z * (1.0f - v[kOn]) + v[kOn] * z * ((1.0f - v[kSine]) * gO + v[kSine] * gS);
        }
    }
}

} // namespace velmar::pellux::effect

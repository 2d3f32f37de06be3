// The Varnel voice kernel written once for four lanes (synth/Lane4.h): one voice group per
// step. It computes what the portable kernel `TG` computes, lane by lane in the same order,
// and changes state only in the active lanes.

#include "VarnelAUv3/VASmoothPitchTG.h"

#include "synth/Lane4.h"
#include "synth/Limiter35.h"

namespace velmar::quenrel {

namespace {

using namespace velmar::sorvik::plugin::synth::lane4;

// Advances a ramp in the lanes of `on`: it lands on its target once it passes it.
inline void advance(LaneRamp& r, M4 lanes) noexcept
{
    const I4 active = Load(r.active);
    const M4 on = (active != 0) & lanes;
    const F4 step = Load(r.step);
    const F4 target = Load(r.target);
    const F4 next = Load(r.current) + step;
    const M4 passed = Select(step > 0.0f, next > target, next < target);
    Store(r.current, Select(on, Select(passed, target, next), Load(r.current)));
    Store(r.active, Select(on & passed, Splat(0), active));
}

inline F4 load(const float (&lanes)[kLanes]) noexcept { return Load(lanes); }

} // namespace

void VASmoothPitchTG::TGVector(int groups, VOICE_PARAM* const* voices, float& left, float& right) noexcept
{
    const auto& limiter = velmar::sorvik::synth::Limiter35Table();
    const int type = vcfType;
    F4 sumLeft = Splat(0.0f);
    F4 sumRight = Splat(0.0f);
    for (int g = 0; g < groups; ++g) {
        VOICE_PARAM& v = *voices[g];
        if (!v.activeLanes)
            continue;
        const M4 lanes = LaneMask(v.activeLanes);
        advance(v.cutoff, lanes);
        advance(v.trim, lanes);
        advance(v.resonance, lanes);
        for (int k = 0; k < kVcos; ++k)
            advance(v.vcoLevel[k], lanes);
        advance(v.noiseLevel, lanes);
        advance(v.leftGain, lanes);
        advance(v.rightGain, lanes);

        // Noise: bit 30 of the register picks the sample and the feedback.
        const U4 r = Load(v.noiseRegister);
        const M4 high = reinterpret_cast<M4>((r & (1u << 30)) != 0u);
        const U4 shifted = r << 1;
        Store(v.noiseRegister, Select(lanes, Select(high, shifted, shifted ^ 0x20c9u), r));
        const F4 noise = Select(high, Splat(-0.5f), Splat(0.5f));
        Store(v.noiseSample, Select(lanes, noise, load(v.noiseSample)));

        const F4 in = Clamp(load(v.driveGain) * (load(v.oscMix) + noise * load(v.noiseLevel.current)), -1.0f, 1.0f);
        Store(v.oscMix, Select(lanes, in, load(v.oscMix)));

        const F4 f = load(v.cutoff.current);
        const F4 q = load(v.resonance.current);
        const F4 a = load(v.trim.current);
        F4 s[5];
        for (int i = 0; i < 5; ++i)
            s[i] = load(v.filter[i]);
        F4 out;
        switch (type) {
        case SR4: {
            const F4 y = s[3] + a * s[4];
            const F4 fb = s[4] - a * y;
            s[4] = y;
            const F4 z = Clamp(fb, -1.0f, 1.0f);
            const F4 u = 1.0f - Abs(z);
            const F4 p = u * u * u * u * u;
            const F4 saturated = Select(z >= 0.0f, 1.0f - p, p - 1.0f);
            const F4 x = in - q * saturated;
            s[0] = x + f * (s[0] - x);
            s[1] = s[0] + f * (s[1] - s[0]);
            s[2] = s[1] + f * (s[2] - s[1]);
            s[3] = s[2] + f * (s[3] - s[2]);
            out = s[3];
            break;
        }
        case VQ40: {
            const F4 c = load(v.vq40Feedback);
            const F4 x = 0.12848654f * in;
            s[0] = x + f * (s[0] - x);
            s[1] = s[0] + f * (s[1] - s[0]);
            const F4 sum = s[1] + s[2];
            F4 limited;
            for (int l = 0; l < kLanes; ++l)
                limited[l] = velmar::sorvik::synth::Limiter35(sum[l], limiter);
            const F4 t = q * limited;
            const F4 d = t - s[4];
            s[4] = t;
            const F4 e = d + c * (s[3] + d);
            s[3] = e;
            s[2] = e + c * (s[2] - e);
            out = 10.0f * limited;
            break;
        }
        default: {
            const F4 hp = Clamp(a * in - s[1] - 2.0f * q * s[0], -1.0f, 1.0f);
            s[0] = Clamp(s[0] + 2.0f * f * hp, -1.0f, 1.0f);
            s[1] = Clamp(s[1] + 2.0f * f * s[0], -1.0f, 1.0f);
            if (type == LPF24) {
                const F4 g2 = Min(2.6664f * f, Splat(1.0f));
                const F4 h = 1.0f - g2 + f * Max(0.5f - f, Splat(0.0f));
                s[2] = g2 * s[1] + h * s[2];
                s[3] = h * s[3] + g2 * s[2];
                out = s[3];
            } else if (type == HPF) {
                out = hp;
            } else if (type == BPF) {
                out = s[0];
            } else {
                out = s[1];
            }
            break;
        }
        }
        for (int i = 0; i < 5; ++i)
            Store(v.filter[i], Select(lanes, s[i], load(v.filter[i])));
        const F4 zero = Splat(0.0f);
        sumLeft += Select(lanes, out * load(v.leftGain.current), zero);
        sumRight += Select(lanes, out * load(v.rightGain.current), zero);
    }
    left = Sum(sumLeft);
    right = Sum(sumRight);
}

} // namespace velmar::quenrel

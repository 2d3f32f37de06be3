#pragma once

// The portable oscillator kernels shared by the tone generators on Hespa's voice groups
// (Hespa, Soltra, Wenlo), written once over a waveform set: the plain kernel, the
// cross-modulation and sync kernels (DOUBLE and SINGLE) and VPM. Each tone generator
// instantiates them with its own waveforms and puts them in its kernel table, so what
// differs between them (the waveform arithmetic, the VPM carrier gain) is only that.
//
// A waveform set is a type with
//   static float Wave(int waveform, int32_t phase, float slope, float triShape, float pulseWidth);
// giving one sample of a waveform step at a phase.

#include <climits>
#include <cstdint>

#include "HespaAUv3/HespaTG.h"

namespace velmar::sorvik::plugin::hespa::oscillator_kernels {

using Group = HespaTG::VOICE_PARAM;
using Context = HespaTG::KERNEL_CONTEXT;

inline constexpr int kLanes = HespaTG::kLanes;
inline constexpr float kPhaseScale = 4.656612873077393e-10f; // 2^-31

inline float Clamp1(float x) noexcept {
    return x < -1.0f ? -1.0f : (x > 1.0f ? 1.0f : x);
}

inline int32_t WrapSub(int32_t phase, int32_t step) noexcept {
    return int32_t(uint32_t(phase) - uint32_t(step));
}

// Float to signed 32-bit, truncated toward zero and saturated; NaN gives 0.
inline int32_t Sat32(double x) noexcept {
    if (!(x > double(INT_MIN)))
        return x != x ? 0 : INT_MIN;
    if (x >= double(INT_MAX))
        return INT_MAX;
    return int32_t(x);
}

template <class Waves> inline float Shape(const Context& ctx, const Group& g, int k, int lane) noexcept {
    return Waves::Wave(ctx.waveform[k], g.vcoPhase[k][lane], g.vcoSlope[k][lane], g.vcoTriShape[k][lane],
                       g.vcoPulseWidth[k][lane]);
}

// Half the level-weighted sum of the four oscillators, added in pairs.
inline float LevelSum(const Group& g, int lane, const float out[4]) noexcept {
    return 0.5f * ((g.vcoLevel[0].value[lane] * out[0] + g.vcoLevel[1].value[lane] * out[1]) +
                   (g.vcoLevel[2].value[lane] * out[2] + g.vcoLevel[3].value[lane] * out[3]));
}

// Runs body(group, lane) for the active lanes of every group in use.
template <typename Body>
inline void ForEachActiveLane(int groups, Group* const* group, Body&& body) noexcept {
    for (int gi = 0; gi < groups; ++gi) {
        Group& g = *group[gi];
        const uint32_t mask = g.activeMask;
        if (mask == 0)
            continue;
        for (int lane = 0; lane < kLanes; ++lane)
            if ((mask & (1u << lane)) != 0)
                body(g, lane);
    }
}

// Four free oscillators.
template <class Waves> void Plain(const Context& ctx, int groups, Group* const* group) noexcept {
    ForEachActiveLane(groups, group, [&](Group& g, int lane) {
        float out[4];
        for (int k = 0; k < 4; ++k) {
            g.vcoPhase[k][lane] = WrapSub(g.vcoPhase[k][lane], g.vcoIncrement[k][lane]);
            out[k] = Shape<Waves>(ctx, g, k, lane);
        }
        g.oscMix[lane] = LevelSum(g, lane, out);
    });
}

// Cross-modulation and sync: VCO 1 (and VCO 3 in DOUBLE mode) drive the others. A driven
// oscillator steps by its increment moved by the driver's output (cross-modulation) and
// restarts at the top of its cycle on the sample its driver wraps (sync).
template <class Waves, bool Sync, bool XMod, bool Single>
void Modulated(const Context& ctx, int groups, Group* const* group) noexcept {
    ForEachActiveLane(groups, group, [&](Group& g, int lane) {
        float out[4];
        bool wrapped[4] = {};
        for (int k = 0; k < 4; ++k) {
            const bool driver = k == 0 || (!Single && k == 2);
            const int d = Single ? 0 : (k < 2 ? 0 : 2);
            const int32_t old = g.vcoPhase[k][lane];
            int32_t step = g.vcoIncrement[k][lane];
            if (!driver && XMod) {
                const float u = Clamp1(float(step) * kPhaseScale + g.xmodAmount[lane] * out[d]);
                step = Sat32(double(u) * 2147483648.0);
            }
            int32_t phase = WrapSub(old, step);
            if (driver)
                wrapped[k] = phase > old;
            else if (Sync && wrapped[d])
                phase = INT_MAX;
            g.vcoPhase[k][lane] = phase;
            out[k] = Shape<Waves>(ctx, g, k, lane);
        }
        g.oscMix[lane] = LevelSum(g, lane, out);
    });
}

// VPM: VCO 2 moves the phase of VCO 1 and VCO 4 that of VCO 3, each by its output times
// its level (the depth product in double precision); only the carriers are heard, at
// CarrierQuarters / 4 (a whole number, so every compiler takes it as a template argument).
template <class Waves, int CarrierQuarters>
void PhaseModulated(const Context& ctx, int groups, Group* const* group) noexcept {
    constexpr float CarrierGain = float(CarrierQuarters) * 0.25f;
    ForEachActiveLane(groups, group, [&](Group& g, int lane) {
        float carrier[2];
        for (int pair = 0; pair < 2; ++pair) {
            const int c = 2 * pair;
            const int m = c + 1;
            g.vcoPhase[m][lane] = WrapSub(g.vcoPhase[m][lane], g.vcoIncrement[m][lane]);
            const float mo = Shape<Waves>(ctx, g, m, lane);
            const int32_t offset = Sat32(double(mo) * 2147483648.0 * double(g.vcoLevel[m].value[lane]));
            g.vcoPhase[c][lane] =
                WrapSub(g.vcoPhase[c][lane], int32_t(uint32_t(g.vcoIncrement[c][lane]) + uint32_t(offset)));
            carrier[pair] = Shape<Waves>(ctx, g, c, lane);
        }
        g.oscMix[lane] =
            CarrierGain * (g.vcoLevel[0].value[lane] * carrier[0] + g.vcoLevel[2].value[lane] * carrier[1]);
    });
}

} // namespace velmar::sorvik::plugin::hespa::oscillator_kernels

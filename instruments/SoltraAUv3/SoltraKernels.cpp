#include "SoltraAUv3/SoltraKernels.h"

#include <climits>
#include <cmath>

#include "HespaAUv3/HespaKernels.h"

namespace velmar::sorvik::plugin::soltra {

namespace {

using Group = SoltraKernels::Group;
using Context = SoltraKernels::Context;

constexpr int kLanes = hespa::HespaTG::kLanes;
constexpr float kPhaseScale = 4.656612873077393e-10f; // 2^-31

inline float clamp1(float x) noexcept {
    return x < -1.0f ? -1.0f : (x > 1.0f ? 1.0f : x);
}

inline int32_t wrapSub(int32_t phase, int32_t step) noexcept {
    return int32_t(uint32_t(phase) - uint32_t(step));
}

// Float to signed 32-bit, truncated toward zero and saturated; NaN gives 0.
inline int32_t sat32(double x) noexcept {
    if (!(x > double(INT_MIN)))
        return x != x ? 0 : INT_MIN;
    if (x >= double(INT_MAX))
        return INT_MAX;
    return int32_t(x);
}

inline float shape(const Context& ctx, const Group& g, int k, int lane) noexcept {
    return SoltraKernels::Wave(ctx.waveform[k], g.vcoPhase[k][lane], g.vcoSlope[k][lane],
                               g.vcoTriShape[k][lane], g.vcoPulseWidth[k][lane]);
}

inline float levelMix(const Group& g, int lane, const float out[4]) noexcept {
    return 0.5f * ((g.vcoLevel[0].value[lane] * out[0] + g.vcoLevel[1].value[lane] * out[1]) +
                   (g.vcoLevel[2].value[lane] * out[2] + g.vcoLevel[3].value[lane] * out[3]));
}

// Runs body(group, lane) for the active lanes of every group in use.
template <typename Body>
inline void forEachActiveLane(int groups, Group* const* group, Body&& body) noexcept {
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

// Cross-modulation and sync. A driven oscillator steps by its increment moved by its
// driver's output (cross-modulation) and jumps to the top of its cycle on every sample its
// driver wraps (sync).
template <bool Sync, bool XMod, bool Single>
void modulatedKernel(const Context& ctx, int groups, Group* const* group) noexcept {
    forEachActiveLane(groups, group, [&](Group& g, int lane) {
        float out[4];
        bool wrapped[4] = {};
        for (int k = 0; k < 4; ++k) {
            const bool driver = k == 0 || (!Single && k == 2);
            const int d = Single ? 0 : (k < 2 ? 0 : 2);
            const int32_t old = g.vcoPhase[k][lane];
            int32_t step = g.vcoIncrement[k][lane];
            if (!driver && XMod) {
                const float u = clamp1(float(step) * kPhaseScale + g.xmodAmount[lane] * out[d]);
                step = sat32(double(u) * 2147483648.0);
            }
            int32_t phase = wrapSub(old, step);
            if (driver)
                wrapped[k] = phase > old;
            else if (Sync && wrapped[d])
                phase = INT_MAX;
            g.vcoPhase[k][lane] = phase;
            out[k] = shape(ctx, g, k, lane);
        }
        g.oscMix[lane] = levelMix(g, lane, out);
    });
}

} // namespace

float SoltraKernels::Wave(int waveform, int32_t phase, float k1, float k3, float pulseOffset) noexcept {
    const float p = float(phase) * kPhaseScale;
    switch (waveform) {
    case 0: {
        const float t = 1.0f - 2.0f * std::fabs(p);
        return t + k3 * t * t * t;
    }
    case 1:
        return p - clamp1(128.0f * k1 * p);
    case 2:
    case 3: {
        // The difference of two saws half a pulse offset apart.
        float e = p + 2.0f * pulseOffset;
        if (e > 1.0f)
            e -= 2.0f;
        return (p - clamp1(128.0f * k1 * p)) - (e - clamp1(128.0f * k1 * e));
    }
    default: {
        const float t = 1.0f - 2.0f * std::fabs(p);
        const float t2 = t * t;
        return t * (1.5703203f - 0.6421143f * t2 + 0.07186159f * t2 * t2);
    }
    }
}

void SoltraKernels::VcoCpp(const Context& ctx, int groups, Group* const* group) noexcept {
    forEachActiveLane(groups, group, [&](Group& g, int lane) {
        float out[4];
        for (int k = 0; k < 4; ++k) {
            g.vcoPhase[k][lane] = wrapSub(g.vcoPhase[k][lane], g.vcoIncrement[k][lane]);
            out[k] = shape(ctx, g, k, lane);
        }
        g.oscMix[lane] = levelMix(g, lane, out);
    });
}

void SoltraKernels::VcoXModDouble(const Context& ctx, int groups, Group* const* group) noexcept {
    modulatedKernel<false, true, false>(ctx, groups, group);
}
void SoltraKernels::VcoSyncXModDouble(const Context& ctx, int groups, Group* const* group) noexcept {
    modulatedKernel<true, true, false>(ctx, groups, group);
}
void SoltraKernels::VcoSyncDouble(const Context& ctx, int groups, Group* const* group) noexcept {
    modulatedKernel<true, false, false>(ctx, groups, group);
}
void SoltraKernels::VcoXModSingle(const Context& ctx, int groups, Group* const* group) noexcept {
    modulatedKernel<false, true, true>(ctx, groups, group);
}
void SoltraKernels::VcoSyncXModSingle(const Context& ctx, int groups, Group* const* group) noexcept {
    modulatedKernel<true, true, true>(ctx, groups, group);
}
void SoltraKernels::VcoSyncSingle(const Context& ctx, int groups, Group* const* group) noexcept {
    modulatedKernel<true, false, true>(ctx, groups, group);
}

// VCO 2 moves the phase of VCO 1 and VCO 4 that of VCO 3, each by its output times its
// level; only the carriers are heard.
void SoltraKernels::VcoVPMDouble(const Context& ctx, int groups, Group* const* group) noexcept {
    forEachActiveLane(groups, group, [&](Group& g, int lane) {
        float carrier[2];
        for (int pair = 0; pair < 2; ++pair) {
            const int c = 2 * pair;
            const int m = c + 1;
            g.vcoPhase[m][lane] = wrapSub(g.vcoPhase[m][lane], g.vcoIncrement[m][lane]);
            const float mo = shape(ctx, g, m, lane);
            const int32_t offset = sat32(double(mo) * 2147483648.0 * double(g.vcoLevel[m].value[lane]));
            g.vcoPhase[c][lane] =
                wrapSub(g.vcoPhase[c][lane], int32_t(uint32_t(g.vcoIncrement[c][lane]) + uint32_t(offset)));
            carrier[pair] = shape(ctx, g, c, lane);
        }
        g.oscMix[lane] =
            0.75f * (g.vcoLevel[0].value[lane] * carrier[0] + g.vcoLevel[2].value[lane] * carrier[1]);
    });
}

void SoltraKernels::TGCpp(const Context& ctx, int groups, Group* const* group, float* left,
                          float* right) noexcept {
    hespa::HespaKernels::TGCpp(ctx, groups, group, left, right);
}

SoltraKernels::VcoKernel SoltraKernels::OscillatorKernel(int slot) noexcept {
    static constexpr VcoKernel kTable[kModeSlots] = {&VcoCpp,        &VcoXModDouble, &VcoSyncXModDouble,
                                                     &VcoSyncDouble, &VcoXModSingle, &VcoSyncXModSingle,
                                                     &VcoSyncSingle, &VcoVPMDouble,  &VcoVPMDouble};
    return slot >= 0 && slot < kModeSlots ? kTable[slot] : &VcoCpp;
}

SoltraKernels::VoiceKernel SoltraKernels::VoiceKernelFor(int vectorType) noexcept {
    return UsesVectorKernels(vectorType) ? hespa::HespaKernels::VoiceKernelFor(vectorType) : &TGCpp;
}

} // namespace velmar::sorvik::plugin::soltra

#include "WenloAUv3/WenloKernels.h"

#include <climits>

#include "SoltraAUv3/SoltraKernels.h"

namespace velmar::sorvik::plugin::wenlo {

namespace {

using Group = WenloKernels::Group;
using Context = WenloKernels::Context;

constexpr int kLanes = hespa::HespaTG::kLanes;
constexpr float kPhaseScale = 4.656612873077393e-10f; // 2^-31

inline float clamp1(float x) noexcept {
    return x < -1.0f ? -1.0f : (x > 1.0f ? 1.0f : x);
}

inline int32_t wrapSub(int32_t phase, int32_t step) noexcept {
    return int32_t(uint32_t(phase) - uint32_t(step));
}

// Float to signed 32-bit, truncated toward zero and saturated.
inline int32_t sat32(double x) noexcept {
    if (!(x > double(INT_MIN)))
        return x != x ? 0 : INT_MIN;
    if (x >= double(INT_MAX))
        return INT_MAX;
    return int32_t(x);
}

inline float shape(const Context& ctx, const Group& g, int k, int lane) noexcept {
    return WenloKernels::Wave(ctx.waveform[k], g.vcoPhase[k][lane], g.vcoSlope[k][lane],
                              g.vcoTriShape[k][lane], g.vcoPulseWidth[k][lane]);
}

inline float levelSum(const Group& g, int lane, const float out[4]) noexcept {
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

// Cross-modulation and sync: VCO 1 (and VCO 3 in DOUBLE mode) drive the others. A driven
// oscillator steps by its increment moved by the driver's output (cross-modulation) and
// restarts at the top of its cycle on the sample its driver wraps (sync).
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
        g.oscMix[lane] = levelSum(g, lane, out);
    });
}

} // namespace

void WenloKernels::VcoCpp(const Context& ctx, int groups, Group* const* group) noexcept {
    forEachActiveLane(groups, group, [&](Group& g, int lane) {
        float out[4];
        for (int k = 0; k < 4; ++k) {
            g.vcoPhase[k][lane] = wrapSub(g.vcoPhase[k][lane], g.vcoIncrement[k][lane]);
            out[k] = shape(ctx, g, k, lane);
        }
        g.oscMix[lane] = levelSum(g, lane, out);
    });
}

void WenloKernels::VcoXModDouble(const Context& ctx, int groups, Group* const* group) noexcept {
    modulatedKernel<false, true, false>(ctx, groups, group);
}
void WenloKernels::VcoSyncXModDouble(const Context& ctx, int groups, Group* const* group) noexcept {
    modulatedKernel<true, true, false>(ctx, groups, group);
}
void WenloKernels::VcoSyncDouble(const Context& ctx, int groups, Group* const* group) noexcept {
    modulatedKernel<true, false, false>(ctx, groups, group);
}
void WenloKernels::VcoXModSingle(const Context& ctx, int groups, Group* const* group) noexcept {
    modulatedKernel<false, true, true>(ctx, groups, group);
}
void WenloKernels::VcoSyncXModSingle(const Context& ctx, int groups, Group* const* group) noexcept {
    modulatedKernel<true, true, true>(ctx, groups, group);
}
void WenloKernels::VcoSyncSingle(const Context& ctx, int groups, Group* const* group) noexcept {
    modulatedKernel<true, false, true>(ctx, groups, group);
}

bool WenloKernels::UsesVectorKernels(int vectorType) noexcept {
    return vectorType == 2 || vectorType == 3 || vectorType == 4;
}

WenloKernels::VcoKernel WenloKernels::OscillatorKernelFor(int vectorType, int slot) noexcept {
    if (UsesVectorKernels(vectorType))
        return VectorOscillatorKernel_(slot);
    // The mode table: plain, X-MOD, SYNC & X-MOD and SYNC in DOUBLE, then the same in
    // SINGLE, then VPM for SINGLE and DOUBLE.
    static constexpr VcoKernel kTable[kSlots] = {&VcoCpp,        &VcoXModDouble,  &VcoSyncXModDouble,
                                                 &VcoSyncDouble, &VcoXModSingle,  &VcoSyncXModSingle,
                                                 &VcoSyncSingle, VcoVPMDoubleCpp, VcoVPMDoubleCpp};
    return slot >= 0 && slot < kSlots ? kTable[slot] : &VcoCpp;
}

// The voice loop is Soltra's (noise, drive, every filter type, output weights).
WenloKernels::VoiceKernel WenloKernels::VoiceKernelFor(int vectorType) noexcept {
    return soltra::SoltraKernels::VoiceKernelFor(vectorType);
}

} // namespace velmar::sorvik::plugin::wenlo

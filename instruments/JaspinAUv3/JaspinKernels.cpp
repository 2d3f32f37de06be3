#include "JaspinAUv3/JaspinKernels.h"

#include <climits>
#include <cmath>

#include "HespaAUv3/HespaKernels.h"

namespace velmar::sorvik::plugin::jaspin {

namespace {

using hespa::HespaKernels;
using Group = JaspinKernels::Group;
using Context = JaspinKernels::Context;

constexpr int kLanes = hespa::HespaTG::kLanes;
constexpr float kPhaseScale = 4.656612873077393e-10f; // 2^-31

inline float clamp1(float x) noexcept {
    return x < -1.0f ? -1.0f : (x > 1.0f ? 1.0f : x);
}

inline int32_t wrapSub(int32_t phase, int32_t step) noexcept {
    return int32_t(uint32_t(phase) - uint32_t(step));
}

// A float of -1..1 times 2^31 to signed 32-bit, truncated and saturated (1.0 gives 2^31 - 1).
inline int32_t saturateUnit(float m) noexcept {
    const float s = m * 2147483648.0f;
    if (!(s < 2147483648.0f))
        return s != s ? 0 : INT_MAX;
    return int32_t(s);
}

inline float wave(const Context& ctx, const Group& g, int k, int lane) noexcept {
    return JaspinKernels::Wave(ctx.waveform[k], g.vcoPhase[k][lane], g.vcoSlope[k][lane],
                               g.vcoTriShape[k][lane], g.vcoPulseWidth[k][lane]);
}

inline float vpmWave(const Context& ctx, const Group& g, int k, int lane) noexcept {
    return JaspinKernels::VpmWave(ctx.waveform[k], g.vcoPhase[k][lane], g.vcoSlope[k][lane],
                                  g.vcoTriShape[k][lane], g.vcoPulseWidth[k][lane]);
}

inline float mix(const Group& g, int lane, const float out[4]) noexcept {
    return 0.5f * (((g.vcoLevel[0].value[lane] * out[0] + g.vcoLevel[1].value[lane] * out[1]) +
                    g.vcoLevel[2].value[lane] * out[2]) +
                   g.vcoLevel[3].value[lane] * out[3]);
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

// The saw of a phase read as x in -1..1: its jump at x = 0 becomes a ramp one sample's
// phase step wide (d = min(1, 2^24 / increment)).
inline float saw(float x, float slope) noexcept {
    return x - clamp1(x * 128.0f * slope);
}

} // namespace

float JaspinKernels::Wave(int waveform, int32_t phase, float slope, float triShape,
                          float pulseOffset) noexcept {
    const float x = float(phase) * kPhaseScale;
    switch (waveform) {
    case 0: {
        const float t = 1.0f - 2.0f * std::fabs(x);
        return t + triShape * t * t * t;
    }
    case 1:
        return saw(x, slope);
    case 2:
    case 3: {
        float y = x + 2.0f * pulseOffset;
        if (y > 1.0f)
            y -= 2.0f;
        return saw(x, slope) - saw(y, slope);
    }
    default:
        return 0.0f;
    }
}

float JaspinKernels::VpmWave(int waveform, int32_t phase, float slope, float triShape,
                             float pulseOffset) noexcept {
    if (waveform != 4)
        return Wave(waveform, phase, slope, triShape, pulseOffset);
    // A triangle of peak 2^30 at phase 0, then an odd polynomial that bends it into a cosine.
    const int64_t u = phase;
    const int64_t m = u > 1 ? (u >> 1) : -(u >> 1);
    const int64_t t = (int64_t(1) << 30) - 2 - 2 * m;
    const float tau = float(t) * 9.313225746154785e-10f; // 2^-30
    constexpr float k0 = 612376791.0f * 9.313225746154785e-10f;
    constexpr float k1 = -689464948.0f * 9.313225746154785e-10f;
    constexpr float k2 = 77160794.0f * 9.313225746154785e-10f;
    const float t2 = tau * tau;
    return tau * (1.0f + k0 + k1 * t2 + k2 * t2 * t2);
}

void JaspinKernels::Vco(const Context& ctx, int groups, Group* const* group) noexcept {
    forEachActiveLane(groups, group, [&](Group& g, int lane) {
        float out[4];
        for (int k = 0; k < 4; ++k) {
            g.vcoPhase[k][lane] = wrapSub(g.vcoPhase[k][lane], g.vcoIncrement[k][lane]);
            out[k] = wave(ctx, g, k, lane);
        }
        g.oscMix[lane] = mix(g, lane, out);
    });
}

// Each master steps by its increment; on the sample it wraps from its lowest to its highest
// value its slave restarts at the top of its cycle. Otherwise the slave steps by its own
// increment moved by the master's output times the cross-modulation depth, which can run it
// backwards.
void JaspinKernels::VcoSyncXModDoubleCpp(const Context& ctx, int groups, Group* const* group) noexcept {
    forEachActiveLane(groups, group, [&](Group& g, int lane) {
        float out[4];
        for (int master = 0; master < 4; master += 2) {
            const int slave = master + 1;
            const int32_t old = g.vcoPhase[master][lane];
            const int32_t phase = wrapSub(old, g.vcoIncrement[master][lane]);
            const bool wrapped = phase > old;
            g.vcoPhase[master][lane] = phase;
            out[master] = wave(ctx, g, master, lane);

            const float m =
                clamp1(g.xmodAmount[lane] * out[master] + float(g.vcoIncrement[slave][lane]) * kPhaseScale);
            const int32_t step = saturateUnit(m);
            g.vcoPhase[slave][lane] = wrapped ? INT_MAX : wrapSub(g.vcoPhase[slave][lane], step);
            out[slave] = wave(ctx, g, slave, lane);
        }
        g.oscMix[lane] = mix(g, lane, out);
    });
}

// The modulators run at "VCO 2 Semitone" (VCO 4 Semitone) times their carrier's rate, or
// half of it below 1; the carrier's phase is pushed by the modulator's output times its
// level. Only the carriers are heard.
void JaspinKernels::VcoVPMDouble(const Context& ctx, int groups, Group* const* group) noexcept {
    forEachActiveLane(groups, group, [&](Group& g, int lane) {
        float carrier[2];
        for (int pair = 0; pair < 2; ++pair) {
            const int c = 2 * pair;
            const int m = c + 1;
            const int32_t base = g.vcoIncrement[c][lane];
            const int ratio = ctx.semitone[m];
            const int32_t increment = ratio >= 1 ? int32_t(uint32_t(base) * uint32_t(ratio)) : (base >> 1);
            g.vcoPhase[m][lane] = wrapSub(g.vcoPhase[m][lane], increment);
            const float mo = vpmWave(ctx, g, m, lane);
            const int64_t push = int64_t(double(mo) * double(g.vcoLevel[m].value[lane]) * 1073741824.0);
            g.vcoPhase[c][lane] =
                wrapSub(wrapSub(g.vcoPhase[c][lane], base), int32_t(uint32_t(uint64_t(push))));
            carrier[pair] = vpmWave(ctx, g, c, lane);
        }
        g.oscMix[lane] =
            0.75f * (carrier[0] * g.vcoLevel[0].value[lane] + carrier[1] * g.vcoLevel[2].value[lane]);
    });
}

bool JaspinKernels::UsesVectorKernels(int vectorType) noexcept {
    return HespaKernels::UsesVectorKernels(vectorType);
}

JaspinKernels::VcoKernel JaspinKernels::OscillatorKernelFor(int vectorType, int slot) noexcept {
    if (UsesVectorKernels(vectorType))
        return vectorType == 4 ? HespaKernels::Avx2SyncPairsKernel() : &VcoSyncXModDouble;
    static constexpr VcoKernel kPortable[kVcoModeSlots] = {&Vco,
                                                           &HespaKernels::VcoXModDouble,
                                                           &VcoSyncXModDoubleCpp,
                                                           &HespaKernels::VcoSyncDouble,
                                                           &HespaKernels::VcoXModSingle,
                                                           &HespaKernels::VcoSyncXModSingle,
                                                           &HespaKernels::VcoSyncSingle,
                                                           &VcoVPMDouble,
                                                           &VcoVPMDouble};
    return slot >= 0 && slot < kVcoModeSlots ? kPortable[slot] : &Vco;
}

JaspinKernels::VoiceKernel JaspinKernels::VoiceKernelFor(int vectorType) noexcept {
    return HespaKernels::VoiceKernelFor(vectorType);
}

} // namespace velmar::sorvik::plugin::jaspin

// The Varnel per-sample kernels: wavetable oscillators in every coupling mode, the voice
// kernel with its six filter types, and the block output stage.

#include "VarnelAUv3/VASmoothPitchTG.h"

#include "synth/Limiter35.h"

#include <algorithm>
#include <cmath>

namespace velmar::quenrel {

namespace {

// Phases and increments are counted in table samples, not in radians or 0..1. An increment of 8
// gives a period of 256 output samples.
constexpr float kCycle = 2048.0f;

// Linear read of a wavetable row at a phase in [0, 2048); sample 2048 closes the cycle.
inline float readTable(const float* table, int row, float phase) noexcept
{
    // The fraction is taken after the clamp, so a phase of exactly 2048 reads index 2047 with a
    // fraction of 1 and returns sample 2048. Each row therefore needs 2049 values, and row is an
    // offset in floats, not a row number.
    int i = static_cast<int>(phase);
    i = std::clamp(i, 0, 2047);
    const float frac = phase - static_cast<float>(i);
    const float* p = table + row + i;
    return p[0] + frac * (p[1] - p[0]);
}

inline float wrapPhase(float phase) noexcept
{
    // These are loops, not single corrections, because phase modulation and large increments can
    // move a phase by more than one cycle. The phase has to be finite: subtracting 2048 from
    // infinity would never end the loop.
    while (phase >= kCycle)
        phase -= kCycle;
    // A tiny negative phase such as -0.00001 rounds to exactly 2048.0 when a cycle is added, so
    // the result can equal kCycle. The index clamp in readTable covers that case.
    while (phase < 0.0f)
        phase += kCycle;
    return phase;
}

// Value of VCO k of lane l at its own phase: the table, or the difference of two saw reads
// for the pulse waves.
inline float vcoValue(const VOICE_PARAM& v, int k, int l) noexcept
{
    const float* table = v.table[k][l];
    // A VCO without a table is silent, but the kernels still advance its phase.
    if (!table)
        return 0.0f;
    const int row = v.tableRow[k][l];
    const float phase = v.tablePhase[k][l];
    float r = readTable(table, row, phase);
    // Subtracting a shifted copy of the same saw cancels the ramps and leaves two levels, with the
    // shift setting the pulse width. The shifted phase can pass the end of the row, hence the
    // wrap.
    if (v.pulseFlag[k][l])
        r -= readTable(table, row, wrapPhase(phase + v.pulseOffset[k][l]));
    return r;
}

// Sync-edge window of slave k, read at the master's phase.
inline float windowValue(const VOICE_PARAM& v, const float* window, int k, int l, float masterPhase) noexcept
{
    return readTable(window, v.windowRow[k][l], masterPhase);
}

// Advances a free VCO by its own increment.
inline void advanceFree(VOICE_PARAM& v, int k, int l) noexcept
{
    v.tablePhase[k][l] = wrapPhase(v.tablePhase[k][l] + v.tableIncrement[k][l]);
}

// Advances master m; on its wrap every slave in `slaves` restarts at its share of the
// master's overshoot, otherwise the slaves run free.
template <int... Slaves>
inline void advanceSynced(VOICE_PARAM& v, int m, int l) noexcept
{
    // With the master at 2040 and an increment of 20, the sum 2060 leaves an overshoot of 12, and
    // a slave with ratio 1.5 restarts at 18. This places the restart between samples instead of on
    // the sample grid.
    float master = v.tablePhase[m][l] + v.tableIncrement[m][l];
    if (master >= kCycle) {
        master -= kCycle;
        ((v.tablePhase[Slaves][l] = wrapPhase(v.syncRatio[Slaves][l] * master)), ...);
    } else {
        (advanceFree(v, Slaves, l), ...);
    }
    // The slaves above take the overshoot after one cycle has been removed. This last wrap only
    // matters for a master increment larger than a cycle, or a negative one.
    v.tablePhase[m][l] = wrapPhase(master);
}

// Advances slave s with its increment modulated linearly by the master's value (cross
// modulation at the voice's depth), as a fraction of half a cycle per sample.
inline void advanceCrossModulated(VOICE_PARAM& v, int s, int l, float masterValue) noexcept
{
    const float halfCycle = kCycle * 0.5f;
    // The sum is in units of 1024 table samples and is limited to half a cycle per sample in
    // either direction, so the slave may run backwards. An increment of 102.4 with depth 0.25 and
    // master value 0.5 gives 0.1 + 0.25 = 0.35, or 358.4 samples.
    const float increment =
        std::clamp(v.tableIncrement[s][l] / halfCycle + v.crossModDepth[l] * 2.0f * masterValue, -1.0f, 1.0f) *
        halfCycle;
    v.tablePhase[s][l] = wrapPhase(v.tablePhase[s][l] + increment);
}

template <typename LaneFn>
inline void forEachLane(int groups, VOICE_PARAM* const* voices, LaneFn&& fn) noexcept
{
    for (int g = 0; g < groups; ++g) {
        VOICE_PARAM& v = *voices[g];
        // The mask is read once per group, so a lane switched on or off inside fn counts from the
        // next call. Skipped lanes keep their old oscMix, which does no harm because TG skips them
        // by the same mask.
        const uint32_t mask = v.activeLanes;
        if (!mask)
            continue;
        for (int l = 0; l < kLanes; ++l)
            if (mask & (1u << l))
                fn(v, l);
    }
}

// SR4 feedback saturator.
inline float sr4Saturate(float z) noexcept
{
    if (z >= 1.0f)
        return 1.0f;
    if (z <= -1.0f)
        return -1.0f;
    // The curve is 1 - (1 - z)^5, mirrored for negative input: 0.5 gives 0.96875. Its slope is 5
    // at zero and falls to 0 at the limits, so it meets the constant parts without a corner.
    if (z >= 0.0f) {
        const float u = 1.0f - z;
        return 1.0f - u * u * u * u * u;
    }
    const float u = 1.0f + z;
    return u * u * u * u * u - 1.0f;
}

} // namespace

void VASmoothPitchTG::Vco(int groups, VOICE_PARAM* const* voices) noexcept
{
    // All the oscillator kernels leave their sum in oscMix, and TG overwrites it with the driven
    // filter input. A kernel must therefore run before every TG call, or the last filter input
    // would be driven a second time.
    forEachLane(groups, voices, [](VOICE_PARAM& v, int l) {
        float mix = 0.0f;
        for (int k = 0; k < kVcos; ++k) {
            mix += v.vcoLevel[k].current[l] * vcoValue(v, k, l);
            advanceFree(v, k, l);
        }
        v.oscMix[l] = mix;
    });
}

void VASmoothPitchTG::VcoSyncSingle(int groups, VOICE_PARAM* const* voices) noexcept
{
    const float* window = tables_->fWinTBL.data();
    forEachLane(groups, voices, [window](VOICE_PARAM& v, int l) {
        // The master phase is saved before anything advances, so the windows match the master
        // sample being mixed.
        const float master = v.tablePhase[0][l];
        float mix = v.vcoLevel[0].current[l] * vcoValue(v, 0, l);
        for (int k = 1; k < kVcos; ++k) {
            const float r = v.vcoLevel[k].current[l] * vcoValue(v, k, l);
            // The window scales the slave by 1 + window * amount, so an amount of 0 leaves the
            // slave unchanged.
            mix += r + r * windowValue(v, window, k, l, master) * v.windowAmount[k][l];
        }
        v.oscMix[l] = mix;
        advanceSynced<1, 2, 3>(v, 0, l);
    });
}

void VASmoothPitchTG::VcoSyncXModSingle(int groups, VOICE_PARAM* const* voices) noexcept
{
    // No phase modulation takes place here. This mode differs from plain single sync only through
    // the ratios, windows and increments it is given.
    VcoSyncSingle(groups, voices);
}

// With X-MODULATION the control update leaves the sync ratios and windows at 0, so the
// table sync kernel restarts VCO 2-4 at the start of their cycle whenever VCO 1 wraps.
void VASmoothPitchTG::VcoXModSingle(int groups, VOICE_PARAM* const* voices) noexcept
{
    VcoSyncSingle(groups, voices);
}

void VASmoothPitchTG::VcoSyncDouble(int groups, VOICE_PARAM* const* voices) noexcept
{
    const float* window = tables_->fWinTBL.data();
    forEachLane(groups, voices, [window](VOICE_PARAM& v, int l) {
        float mix = 0.0f;
        // The pairs are independent: VCO 1 syncs VCO 2 and VCO 3 syncs VCO 4. Both are mixed
        // before either one advances, so the windows see the current master phases.
        for (int pair = 0; pair < 2; ++pair) {
            const int m = 2 * pair;
            const int s = m + 1;
            const float slave = v.vcoLevel[s].current[l] * vcoValue(v, s, l);
            mix += v.vcoLevel[m].current[l] * vcoValue(v, m, l) + slave +
                   slave * windowValue(v, window, s, l, v.tablePhase[m][l]) * v.windowAmount[s][l];
        }
        v.oscMix[l] = mix;
        advanceSynced<1>(v, 0, l);
        advanceSynced<3>(v, 2, l);
    });
}

void VASmoothPitchTG::VcoXModDouble(int groups, VOICE_PARAM* const* voices) noexcept
{
    forEachLane(groups, voices, [](VOICE_PARAM& v, int l) {
        float mix = 0.0f;
        float value[kVcos];
        for (int k = 0; k < kVcos; ++k) {
            // The unscaled value is kept for the modulation below, so a master turned down to
            // level 0 still modulates its slave.
            value[k] = vcoValue(v, k, l);
            mix += v.vcoLevel[k].current[l] * value[k];
        }
        v.oscMix[l] = mix;
        advanceFree(v, 0, l);
        advanceFree(v, 2, l);
        advanceCrossModulated(v, 1, l, value[0]);
        advanceCrossModulated(v, 3, l, value[2]);
    });
}

void VASmoothPitchTG::VcoSyncXModDouble(int groups, VOICE_PARAM* const* voices) noexcept
{
    const float* window = tables_->fWinTBL.data();
    forEachLane(groups, voices, [window](VOICE_PARAM& v, int l) {
        float mix = 0.0f;
        float value[kVcos];
        for (int k = 0; k < kVcos; ++k)
            value[k] = vcoValue(v, k, l);
        for (int pair = 0; pair < 2; ++pair) {
            const int m = 2 * pair;
            const int s = m + 1;
            const float slave = v.vcoLevel[s].current[l] * value[s];
            mix += v.vcoLevel[m].current[l] * value[m] + slave +
                   slave * windowValue(v, window, s, l, v.tablePhase[m][l]) * v.windowAmount[s][l];
        }
        v.oscMix[l] = mix;
        for (int pair = 0; pair < 2; ++pair) {
            const int m = 2 * pair;
            const int s = m + 1;
            const float master = v.tablePhase[m][l] + v.tableIncrement[m][l];
            // On the sample where the master wraps, the slave is only restarted and gets no cross
            // modulation. On all other samples it advances with modulation by the master value
            // read before the master moved.
            if (master >= kCycle) {
                v.tablePhase[m][l] = wrapPhase(master - kCycle);
                v.tablePhase[s][l] = wrapPhase(v.syncRatio[s][l] * v.tablePhase[m][l]);
            } else {
                v.tablePhase[m][l] = master;
                advanceCrossModulated(v, s, l, value[m]);
            }
        }
    });
}

// Variable phase modulation: VCO 2 moves the phase of VCO 1 and VCO 4 that of VCO 3. Each
// modulator runs one octave below its carrier; only the carriers are heard, the modulator
// levels set the depth (a quarter cycle per unit of level at full swing).
void VASmoothPitchTG::VcoVPMDouble(int groups, VOICE_PARAM* const* voices) noexcept
{
    forEachLane(groups, voices, [](VOICE_PARAM& v, int l) {
        float mix = 0.0f;
        for (int pair = 0; pair < 2; ++pair) {
            const int carrier = 2 * pair;
            const int modulator = carrier + 1;
            // The modulator runs at half the carrier's increment, so its own tableIncrement is not
            // used. It advances before it is read, unlike in the other kernels.
            v.tablePhase[modulator][l] =
                wrapPhase(v.tablePhase[modulator][l] + 0.5f * v.tableIncrement[carrier][l]);
            const float depth = v.vcoLevel[modulator].current[l] * vcoValue(v, modulator, l);
            // The shift goes into the stored phase and so carries over to the next sample. A depth
            // of 0.1 adds 102.4 table samples to the normal increment, and a negative depth can
            // move the carrier backwards.
            v.tablePhase[carrier][l] =
                wrapPhase(v.tablePhase[carrier][l] + v.tableIncrement[carrier][l] + 0.5f * kCycle * depth);
            mix += v.vcoLevel[carrier].current[l] * vcoValue(v, carrier, l);
        }
        v.oscMix[l] = 1.5f * mix;
    });
}

VASmoothPitchTG::OscKernel VASmoothPitchTG::OscillatorKernel(int mode) noexcept
{
    // The position in this table is the mode number, so the order must not change. Modes 7 and 8
    // share the phase modulation kernel, and numbers outside 0..8 use the nearest end.
    static constexpr OscKernel kKernels[9] = {
        &VASmoothPitchTG::Vco,           &VASmoothPitchTG::VcoXModDouble,     &VASmoothPitchTG::VcoSyncXModDouble,
        &VASmoothPitchTG::VcoSyncDouble, &VASmoothPitchTG::VcoXModSingle,     &VASmoothPitchTG::VcoSyncXModSingle,
        &VASmoothPitchTG::VcoSyncSingle, &VASmoothPitchTG::VcoVPMDouble,      &VASmoothPitchTG::VcoVPMDouble};
    return kKernels[std::clamp(mode, 0, 8)];
}

void VASmoothPitchTG::TG(int groups, VOICE_PARAM* const* voices, float& left, float& right) noexcept
{
    const auto& limiter = velmar::sorvik::synth::Limiter35Table();
    const int type = vcfType;
    float sumLeft = 0.0f;
    float sumRight = 0.0f;
    forEachLane(groups, voices, [&](VOICE_PARAM& v, int l) {
        // Each call moves every ramp by one step, so TG must run exactly once per sample. The VCO
        // levels step after oscMix was computed, so the oscillators use the new levels on the next
        // sample.
        v.cutoff.Advance(l);
        v.trim.Advance(l);
        v.resonance.Advance(l);
        for (int k = 0; k < kVcos; ++k)
            v.vcoLevel[k].Advance(l);
        v.noiseLevel.Advance(l);
        v.leftGain.Advance(l);
        v.rightGain.Advance(l);

        uint32_t& r = v.noiseRegister[l];
        float noise;
        // A shift register supplies two-level noise of -0.5 or 0.5, chosen by bit 30 before the
        // shift. A register of 0 does not stick, since the clear bit turns it into 0x20c9.
        if (r & (1u << 30)) {
            r <<= 1;
            noise = -0.5f;
        } else {
            r = (r << 1) ^ 0x20c9u;
            noise = 0.5f;
        }
        v.noiseSample[l] = noise;

        const float in =
            std::clamp(v.driveGain[l] * (v.oscMix[l] + noise * v.noiseLevel.current[l]), -1.0f, 1.0f);
        v.oscMix[l] = in;

        const float f = v.cutoff.current[l];
        const float q = v.resonance.current[l];
        const float a = v.trim.current[l];
        float* s = &v.filter[0][0];
        // The states are stored row by row with one column per lane, so state i of this lane lies
        // i * kLanes further on. This relies on filter rows being exactly kLanes wide.
        auto S = [&](int i) -> float& { return s[i * kLanes + l]; };
        float out;
        switch (type) {
        case SR4: {
            // The feedback passes through a first-order all-pass with coefficient a, which shifts
            // its phase but not its level. S(3) still holds the previous sample's output here, so
            // the four stages must be updated after this step.
            const float y = S(3) + a * S(4);
            const float fb = S(4) - a * y;
            S(4) = y;
            const float u = in - q * sr4Saturate(fb);
            // Each stage keeps the share f of its old state. Here a larger f means a lower cutoff,
            // the reverse of the state-variable branch below, so cutoff values cannot be shared
            // between filter types.
            S(0) = u + f * (S(0) - u);
            S(1) = S(0) + f * (S(1) - S(0));
            S(2) = S(1) + f * (S(2) - S(1));
            S(3) = S(2) + f * (S(3) - S(2));
            out = S(3);
            break;
        }
        case VQ40: {
            const float c = v.vq40Feedback[l];
            const float x = 0.12848654f * in;
            S(0) = x + f * (S(0) - x);
            S(1) = S(0) + f * (S(1) - S(0));
            const float limited = velmar::sorvik::synth::Limiter35(S(1) + S(2), limiter);
            const float t = q * limited;
            // The difference between successive limited samples removes steady level from the
            // feedback, and the next lines smooth it with c. S(4) may only be overwritten after d
            // has been taken. S(2) carries the result into the next sample's sum.
            const float d = t - S(4);
            S(4) = t;
            const float e = d + c * (S(3) + d);
            S(3) = e;
            S(2) = e + c * (S(2) - e);
            out = 10.0f * limited;
            break;
        }
        default: {
            // In this branch q is damping, so a smaller q means more resonance, while in SR4 a
            // larger q means more. The clamps keep the states within -1..1 even when the filter
            // rings. S(1) uses the S(0) just updated.
            const float hp = std::clamp(a * in - S(1) - 2.0f * q * S(0), -1.0f, 1.0f);
            S(0) = std::clamp(S(0) + 2.0f * f * hp, -1.0f, 1.0f);
            S(1) = std::clamp(S(1) + 2.0f * f * S(0), -1.0f, 1.0f);
            if (type == LPF24) {
                // Two smoothing stages follow the low-pass. For f = 0.1, g is 0.26664 and h is
                // 0.73336 + 0.04 = 0.77336. From f = 0.5 up, g is 1 and h is 0, so both stages
                // pass the signal unchanged.
                const float g = std::min(2.6664f * f, 1.0f);
                const float h = 1.0f - g + f * std::max(0.5f - f, 0.0f);
                S(2) = g * S(1) + h * S(2);
                S(3) = h * S(3) + g * S(2);
                out = S(3);
            } else if (type == HPF) {
                out = hp;
            } else if (type == BPF) {
                out = S(0);
            } else {
                out = S(1);
            }
            break;
        }
        }
        sumLeft += out * v.leftGain.current[l];
        sumRight += out * v.rightGain.current[l];
    });
    // The outputs are overwritten, not added to, and become 0 when no lane is active.
    left = sumLeft;
    right = sumRight;
}

float VASmoothPitchTG::SoftClip(float y) noexcept
{
    const float magnitude = std::fabs(y);
    if (magnitude <= 0.5f)
        return y;
    // The quadratic part starts at 0.5 with slope 1 and reaches 0.75 with slope 0 at magnitude 1,
    // so both joins are smooth. An input of 0.75 gives 0.75 - 0.25 * 0.25 = 0.6875.
    const float shaped = magnitude > 1.0f ? 0.75f : 0.75f - 0.25f * (2.0f - 2.0f * magnitude) * (2.0f - 2.0f * magnitude);
    return y < 0.0f ? -shaped : shaped;
}

void VASmoothPitchTG::PostProcessReplacingCPP(const float* const* in, float* const* out, int frames, float gain,
                                              float gainStep) noexcept
{
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < frames; ++i) {
            // The gain comes from the frame index instead of a running sum, so both channels get
            // identical values. The last frame reaches gain + frames * gainStep, which is where a
            // following block has to start for a seamless ramp.
            const float g = gain + static_cast<float>(i + 1) * gainStep;
            out[channel][i] = SoftClip(in[channel][i] * g);
        }
}

} // namespace velmar::quenrel

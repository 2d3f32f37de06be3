/*
 * Renders one sample at a time for a list of four-lane voice groups. Vco reads the PCM of each
 * active lane and leaves an amplitude-scaled value in oscOut; a mix kernel then ramps the gains,
 * drives and clips oscOut in place and sums the lanes to stereo, so Vco has to run first for each
 * sample. What must last from one sample to the next lives in the groups, not in the kernels. For
 * picks the function pointers that the tone generator calls.
 */
#include "YorvinAUv3/YorvinKernels.h"

#include "synth/Lane4.h"

namespace velmar::sorvik::plugin::yorvin {

namespace {

constexpr int kLanes = components::common_voice_param::kLanes;
// 32769 / 2^30: a sample value times this is the value / 32767 within float rounding.
constexpr float kSampleScale = 32769.0f / 1073741824.0f;

// n = c + s; a rising value stops at its target, a falling one too, and with step 0 a
// value below its target jumps to it.
inline float rampStep(float current, float target, float step) noexcept {
    // The two tests differ when a nonzero step overshoots: from 0.5 with step 0.2 and target 0.6,
    // next is 0.7 and 0.6 is returned. With step 0 a value above its target stays where it is.
    const float next = current + step;
    return (step > 0.0f) != (target > next) ? target : next;
}

} // namespace

void YorvinKernels::Vco(int groups, Group** records) noexcept {
    for (int gi = 0; gi < groups; ++gi) {
        Group& g = *records[gi];
        if (g.activeMask == 0)
            continue;
        for (int lane = 0; lane < kLanes; ++lane) {
            if ((g.activeMask & (1u << lane)) == 0)
                continue;
            const int16_t* s = g.pcm[lane];
            const uint64_t p = g.phase[lane];
            const uint32_t i = uint32_t(p >> 13);
            // Nothing to play, or a position outside the lane's PCM: silence.
            if (s == nullptr || uint64_t(i) + 1 >= g.pcmLength[lane] || g.end[lane] >= g.pcmLength[lane]) {
                // oscOut has to be written even here, because the mix kernel would otherwise drive
                // and sum the previous sample's value again.
                g.oscOut[lane] = 0.0f;
                continue;
            }
            // The low 13 bits are the fraction in 1/8192 steps: between samples 100 and 200, f =
            // 4096 gives 100 + (100 * 4096 >> 13) = 150. The largest product, 65535 * 8191, still
            // fits in 32 bits.
            const int32_t f = int32_t(p & 0x1FFF);
            const int64_t d = i < g.loopStart[lane] ? int64_t(g.increment[lane]) : int64_t(g.loopIncrement[lane]);
            int32_t v = int32_t(s[i]) + ((int32_t(s[i + 1]) - int32_t(s[i])) * f >> 13);
            uint64_t q = p + uint64_t(d);
            const uint64_t endPhase = uint64_t(g.end[lane]) << 13;
            if (q >= endPhase) {
                if (g.end[lane] > g.loopStart[lane]) {
                    // The loop may be shorter than one step: wrap as often as it takes.
                    const uint64_t length = uint64_t(g.end[lane] - g.loopStart[lane]) << 13;
                    // Lands on loopStart plus the overshoot modulo the loop length, fraction
                    // included. With loopStart 100, end 110 and q at sample 135, (25 / 10 + 1) *
                    // 10 = 30 samples come off, leaving 105.
                    q -= ((q - endPhase) / length + 1) * length;
                } else {
                    q = p;
                    v = s[g.end[lane]];
                }
            }
            g.phase[lane] = q;
            // This is the amplitude before the current sample's ramp step, which the mix kernel
            // takes afterwards.
            g.oscOut[lane] = g.ampCurrent[lane] * float(v) * kSampleScale;
        }
    }
}

void YorvinKernels::TGCpp(int groups, Group** records, float* left, float* right) noexcept {
    float sumLeft[kLanes] = {};
    float sumRight[kLanes] = {};
    for (int gi = 0; gi < groups; ++gi) {
        Group& g = *records[gi];
        if (g.activeMask == 0)
            continue;
        // Lanes whose bit is clear go on ramping and contribute their last output.
        for (int lane = 0; lane < kLanes; ++lane) {
            g.ampCurrent[lane] = rampStep(g.ampCurrent[lane], g.ampTarget[lane], g.ampStep[lane]);
            g.gainLeft[lane] = rampStep(g.gainLeft[lane], g.gainLeftTarget[lane], g.gainLeftStep[lane]);
            g.gainRight[lane] = rampStep(g.gainRight[lane], g.gainRightTarget[lane], g.gainRightStep[lane]);
            float x = g.drive[lane] * g.oscOut[lane];
            x = x < -1.0f ? -1.0f : (x > 1.0f ? 1.0f : x);
            // The clipped value replaces the oscillator output, so an idle lane in an active group
            // would feed it through the drive again on the next sample. EndVoice_ therefore zeroes
            // oscOut and both gains.
            g.oscOut[lane] = x;
            sumLeft[lane] += g.gainLeft[lane] * x;
            sumRight[lane] += g.gainRight[lane] * x;
        }
    }
    *left = (sumLeft[0] + sumLeft[1]) + (sumLeft[2] + sumLeft[3]);
    *right = (sumRight[0] + sumRight[1]) + (sumRight[2] + sumRight[3]);
}

namespace {

inline synth::lane4::F4 rampStep4(synth::lane4::F4 current, synth::lane4::F4 target, synth::lane4::F4 step) noexcept {
    using namespace synth::lane4;
    const F4 next = current + step;
    const M4 rising = step > Splat(0.0f);
    const M4 below = target > next;
    // The XOR of the two lane masks is the != of rampStep, so each lane takes its target under the
    // same condition.
    return Select(rising ^ below, target, next);
}

} // namespace

void YorvinKernels::TGVector(int groups, Group** records, float* left, float* right) noexcept {
    using namespace synth::lane4;
    F4 sumLeft = Splat(0.0f);
    F4 sumRight = Splat(0.0f);
    for (int gi = 0; gi < groups; ++gi) {
        Group& g = *records[gi];
        if (g.activeMask == 0)
            continue;
        const F4 amp = rampStep4(Load(g.ampCurrent), Load(g.ampTarget), Load(g.ampStep));
        const F4 gl = rampStep4(Load(g.gainLeft), Load(g.gainLeftTarget), Load(g.gainLeftStep));
        const F4 gr = rampStep4(Load(g.gainRight), Load(g.gainRightTarget), Load(g.gainRightStep));
        const F4 x = Clamp(Load(g.drive) * Load(g.oscOut), -1.0f, 1.0f);
        Store(g.ampCurrent, amp);
        Store(g.gainLeft, gl);
        Store(g.gainRight, gr);
        Store(g.oscOut, x);
        sumLeft += gl * x;
        sumRight += gr * x;
    }
    *left = Sum(sumLeft);
    *right = Sum(sumRight);
}

YorvinKernels::Table YorvinKernels::For(int vectorType) noexcept {
    Table table;
    for (VcoKernel& slot : table.oscillator)
        slot = &Vco;
    // Kinds outside 2 to 4 mix with TGCpp; the output stage gets the kind itself and selects its
    // own kernels.
    table.vector = vectorType >= 2 && vectorType <= 4;
    table.mix = table.vector ? &TGVector : &TGCpp;
    table.postProcess = synth::SoftClipOutputStage::AccumulatingFor(vectorType);
    table.postProcessReplacing = synth::SoftClipOutputStage::ReplacingFor(vectorType);
    return table;
}

} // namespace velmar::sorvik::plugin::yorvin

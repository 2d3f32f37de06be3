// The Rillet voice kernel: the vector kernel against the portable reference, the "VQ40"
// loop and its limiter.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>

#include "HespaAUv3/HespaKernels.h"
#include "RilletAUv3/RilletKernels.h"
#include "plugin/ProcessorFeatures.h"
#include "synth/Limiter35.h"

namespace {

using velmar::sorvik::plugin::hespa::HespaKernels;
using velmar::sorvik::plugin::hespa::HespaTG;
using velmar::sorvik::plugin::rillet::RilletKernels;
using Group = HespaTG::VOICE_PARAM;

// Three groups of four lanes give the kernels twelve lanes per call, enough to have full groups on
// both sides of a partly active one.
constexpr int kGroups = 3;

// The generator is seeded by the caller, so a seed gives the same groups on each run. Group{}
// first resets every field, and fields not drawn here keep that state. Adding, removing or
// reordering a draw changes all values drawn after it.
void randomGroups(Group* groups, uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::uniform_real_distribution<float> bipolar(-1.0f, 1.0f);
    for (int gi = 0; gi < kGroups; ++gi) {
        Group& g = groups[gi];
        g = Group{};
        // 0x6 sets bits 1 and 2, so the middle group plays lanes 1 and 2 while lanes 0 and 3 have
        // ended.
        g.activeMask = gi == 1 ? 0x6u : 0xFu;
        for (int lane = 0; lane < 4; ++lane) {
            for (int k = 0; k < 4; ++k) {
                g.vcoPhase[k][lane] = int32_t(random());
                // The remainder keeps the increment positive in int32_t, at most about 4.7 % of
                // the 32-bit range per sample.
                g.vcoIncrement[k][lane] = int32_t(random() % 200000000u);
                g.vcoSlope[k][lane] = 0.2f + 0.8f * unit(random);
                g.vcoTriShape[k][lane] = -0.3f * unit(random);
                g.vcoPulseWidth[k][lane] = 0.01f + 0.98f * unit(random);
                g.vcoLevel[k].value[lane] = 1.3f * unit(random);
                g.vcoLevel[k].target[lane] = 1.3f * unit(random);
                // The step is drawn apart from value and target, so it may point away from the
                // target. 256 steps of at most 0.001 add up to at most 0.256.
                g.vcoLevel[k].step[lane] = 0.001f * bipolar(random);
            }
            for (HespaTG::Ramp* ramp : {&g.noiseLevel, &g.gainLeft, &g.gainRight}) {
                ramp->value[lane] = unit(random);
                ramp->target[lane] = unit(random);
                ramp->step[lane] = 0.001f * bipolar(random);
            }
            // "VQ40": pole, feedback path and feedback gain in the ranges of their tables.
            g.cutoff.value[lane] = 0.17f + 0.82f * unit(random);
            g.cutoff.target[lane] = 0.17f + 0.82f * unit(random);
            g.cutoff.step[lane] = 0.0005f * bipolar(random);
            // One draw serves both value and target, so resonance starts at its target, unlike the
            // cutoff above.
            g.resonance.value[lane] = g.resonance.target[lane] = unit(random);
            g.vq40Companion[lane] = 0.99f * bipolar(random);
            g.allpass.value[lane] = g.allpass.target[lane] = 0.8f * bipolar(random);
            g.noiseState[lane] = uint32_t(random());
            g.filterDrive[lane] = 1.0f + 3.0f * unit(random);
            g.oscMix[lane] = bipolar(random);
            g.xmodAmount[lane] = 0.9f * unit(random);
            for (int s = 0; s < 4; ++s)
                g.sr4Stage[s][lane] = 0.5f * bipolar(random);
            g.svfBand[lane] = 0.5f * bipolar(random);
            g.svfLow[lane] = 0.5f * bipolar(random);
            g.vq40Stage[0][lane] = 0.3f * bipolar(random);
            g.vq40Stage[1][lane] = 0.3f * bipolar(random);
            for (int s = 0; s < 3; ++s)
                g.vq40Loop[s][lane] = 0.2f * bipolar(random);
            // A lane that ended is left without mix, noise and drive.
            if ((g.activeMask & (1u << lane)) == 0) {
                // The clearing comes after the lane's draws, so the mask doesn't shift the random
                // sequence of later lanes.
                g.oscMix[lane] = 0.0f;
                g.noiseLevel.value[lane] = g.noiseLevel.target[lane] = g.noiseLevel.step[lane] = 0.0f;
                g.filterDrive[lane] = 1.0f;
            }
        }
    }
}

// Compares raw four-byte words, padding included. Words with equal bits pass at once, whatever
// their type; the others are read as floats and may differ by 1e-5, or by 1e-5 of their size above
// 1 (5e-4 at 50). A failed assertion leaves only this function, so the calling test goes on to its
// next combination.
void expectSameGroups(const Group* a, const Group* b) {
    for (int gi = 0; gi < kGroups; ++gi) {
        const auto* x = reinterpret_cast<const uint8_t*>(&a[gi]);
        const auto* y = reinterpret_cast<const uint8_t*>(&b[gi]);
        for (size_t at = 0; at + 4 <= sizeof(Group); at += 4) {
            if (std::memcmp(x + at, y + at, 4) == 0)
                continue;
            float fx, fy;
            std::memcpy(&fx, x + at, 4);
            std::memcpy(&fy, y + at, 4);
            ASSERT_NEAR(fx, fy, 1e-5f * std::max(1.0f, std::fabs(fx))) << "group " << gi << " byte " << at;
        }
    }
}

// Double cross-modulation (and the plain oscillators) with the voice kernel, vector (four
// lanes, and AVX2 where the processor has it) against portable, for every waveform and
// filter type.
TEST(RilletKernels, VectorVoiceKernelMatchesThePortableReference) {
    auto portable = std::make_unique<Group[]>(kGroups);
    auto vector = std::make_unique<Group[]>(kGroups);
    const bool avx2 = velmar::ostin::core::math::vector_type() == 4;
    struct Case {
        int oscillator, vectorType;
    };
    // Oscillator 1 is double cross-modulation and 0 the plain oscillators; vector type 3 is the
    // four-lane set and 4 is AVX2.
    for (const Case c : {Case{1, 3}, Case{0, 3}, Case{1, 4}, Case{0, 4}}) {
        if (c.vectorType == 4 && !avx2)
            continue;
        const int oscillator = c.oscillator;
        for (int waveform = 0; waveform < 5; ++waveform) {
            for (int filter = 0; filter < 6; ++filter) {
                SCOPED_TRACE(testing::Message() << "oscillator " << oscillator << " waveform " << waveform
                                                << " filter " << filter << " vector type " << c.vectorType);
                // The seed differs for each oscillator, waveform and filter (1, 2 and 3 give 131 +
                // 34 + 3 = 168) but leaves out the vector type, so both vector sets start from the
                // same state.
                randomGroups(portable.get(), uint32_t(131 * oscillator + 17 * waveform + filter));
                // A byte copy makes padding equal too, which the word-by-word comparison at the
                // end relies on.
                std::memcpy(static_cast<void*>(vector.get()), portable.get(), sizeof(Group) * kGroups);
                HespaTG::KERNEL_CONTEXT ctx;
                // Rotates the waveforms so the four VCOs differ within a case: waveform 3 gives 3,
                // 4, 0, 1.
                for (int k = 0; k < 4; ++k)
                    ctx.waveform[k] = (waveform + k) % 5;
                ctx.filterType = filter;
                Group* p[kGroups];
                Group* v[kGroups];
                for (int gi = 0; gi < kGroups; ++gi) {
                    p[gi] = &portable[gi];
                    v[gi] = &vector[gi];
                }
                for (int sample = 0; sample < 256; ++sample) {
                    float pl = 0.0f, pr = 0.0f, vl = 0.0f, vr = 0.0f;
                    // The oscillator kernel takes no output pointers, so its result can reach the
                    // voice kernel only through the groups. It has to run first for each sample,
                    // on both sides alike.
                    HespaKernels::OscillatorKernel(oscillator)(ctx, kGroups, p);
                    RilletKernels::TGCpp(ctx, kGroups, p, &pl, &pr);
                    HespaKernels::OscillatorKernelFor(c.vectorType, oscillator)(ctx, kGroups, v);
                    RilletKernels::VoiceKernelFor(c.vectorType)(ctx, kGroups, v, &vl, &vr);
                    ASSERT_NEAR(pl, vl, 1e-5f) << "sample " << sample;
                    ASSERT_NEAR(pr, vr, 1e-5f) << "sample " << sample;
                }
                // Checks the state left after 256 samples, which shows differences that haven't
                // reached the outputs.
                expectSameGroups(portable.get(), vector.get());
            }
        }
    }
}

TEST(RilletKernels, Limiter35KeepsSmallSignalsAndCapsLargeOnes) {
    struct Case {
        float in, out;
    };
    for (const Case c :
         {Case{1.0f, 0.2335365f}, Case{-1.0f, -0.2335365f}, Case{2.0f, 0.2335365f}, Case{-7.5f, -0.2335365f},
          Case{0.05f, 0.05f}, Case{0.0f, 0.0f}, Case{0.125f, 0.124698f}, Case{0.5f, 0.212832f}}) {
        EXPECT_NEAR(velmar::sorvik::synth::Limiter35(c.in), c.out, 2e-6f) << c.in;
    }
}

// The loop of "VQ40" stays bounded by the limiter's ceiling for any input, pole, path and
// gain, and passes a small low tone through its two poles at unity gain.
TEST(RilletKernels, Vq40OutputStaysWithinTheLimiterCeiling) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int trial = 0; trial < 50; ++trial) {
        // The pole runs from 0.17 to 0.99, the path from -0.995 to 0.925 and the gain from 0 to
        // 1.161, so feedback above unity is covered.
        const float f = 0.17f + 0.82f * unit(random);
        const float c = -0.995f + 1.92f * unit(random);
        const float r = 1.161f * unit(random);
        float s1 = 0, s2 = 0, lp = 0, hp = 0, prev = 0;
        for (int i = 0; i < 20000; ++i) {
            // An amplitude of 40 is far above the ceiling. The sine advances 0.01 radians per
            // sample in the first trial and 0.5 in the last.
            const float x = 40.0f * std::sin(0.01f * float(i) * float(trial + 1));
            const float y = RilletKernels::Vq40(x, f, c, r, s1, s2, lp, hp, prev);
            ASSERT_TRUE(std::isfinite(y));
            // The bound is the ceiling plus one unit in the seventh decimal, for rounding.
            ASSERT_LE(std::fabs(y), 0.2335366f);
        }
    }
    // DC of 0.1 after the input scale, little resonance: the poles settle on the input.
    float s1 = 0, s2 = 0, lp = 0, hp = 0, prev = 0, y = 0;
    // Dividing by the input scale cancels it inside the loop. Only the last of the 20000 outputs
    // is kept, once the poles have settled.
    for (int i = 0; i < 20000; ++i)
        y = RilletKernels::Vq40(0.1f / RilletKernels::kVq40InputScale, 0.9f, 0.9f, 0.00001f, s1, s2, lp, hp,
                                prev);
    // The output has passed the limiter, so the settled value is compared with the limited 0.1.
    EXPECT_NEAR(y, velmar::sorvik::synth::Limiter35(0.1f), 1e-4f);
}

} // namespace

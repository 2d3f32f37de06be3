// The Wenlo oscillator kernels: the VPM pair arithmetic and its wave generators, and the
// four-lane kernels against the portable ones for every mode slot and waveform.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>

#include "WenloAUv3/WenloKernels.h"

namespace {

using velmar::sorvik::plugin::wenlo::WenloKernels;
using Group = WenloKernels::Group;
using Context = WenloKernels::Context;

constexpr int kGroups = 3;
constexpr int kSine = 4;

// Groups of plausible states: phases, increments, shapes and levels, some lanes idle.
void randomGroups(Group* groups, uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::uniform_real_distribution<float> bipolar(-1.0f, 1.0f);
    for (int gi = 0; gi < kGroups; ++gi) {
        Group& g = groups[gi];
        g = Group{};
        g.activeMask = gi == 1 ? 0x5u : 0xFu;
        for (int lane = 0; lane < 4; ++lane) {
            for (int k = 0; k < 4; ++k) {
                g.vcoPhase[k][lane] = int32_t(random());
                g.vcoIncrement[k][lane] = int32_t(random() % 200000000u);
                g.vcoSlope[k][lane] = 0.2f + 0.8f * unit(random);
                g.vcoTriShape[k][lane] = -0.3f * unit(random);
                g.vcoPulseWidth[k][lane] = 0.01f + 0.98f * unit(random);
                g.vcoLevel[k].value[lane] = unit(random);
            }
            g.oscMix[lane] = bipolar(random);
            g.xmodAmount[lane] = 0.9f * unit(random);
        }
    }
    // A pair at depth 0 and a silent carrier in one group: their waveforms are skipped.
    for (int lane = 0; lane < 4; ++lane) {
        groups[2].vcoLevel[1].value[lane] = 0.0f;
        groups[2].vcoLevel[2].value[lane] = 0.0f;
    }
}

// Phases bit for bit, the mixes within float rounding.
void expectSameGroups(const Group* a, const Group* b) {
    for (int gi = 0; gi < kGroups; ++gi) {
        for (int k = 0; k < 4; ++k)
            for (int lane = 0; lane < 4; ++lane)
                ASSERT_EQ(a[gi].vcoPhase[k][lane], b[gi].vcoPhase[k][lane])
                    << "group " << gi << " vco " << k << " lane " << lane;
        for (int lane = 0; lane < 4; ++lane)
            ASSERT_NEAR(a[gi].oscMix[lane], b[gi].oscMix[lane], 1e-6f) << "group " << gi << " lane " << lane;
    }
}

TEST(WenloVectorKernels, MatchThePortableKernelsForEveryModeSlotAndWaveform) {
    auto portable = std::make_unique<Group[]>(kGroups);
    auto vector = std::make_unique<Group[]>(kGroups);
    for (int slot = 0; slot < WenloKernels::kSlots; ++slot) {
        EXPECT_NE(WenloKernels::OscillatorKernelFor(3, slot), WenloKernels::OscillatorKernelFor(0, slot));
        for (int waveform = 0; waveform < 5; ++waveform) {
            SCOPED_TRACE(testing::Message() << "slot " << slot << " waveform " << waveform);
            randomGroups(portable.get(), uint32_t(31 * slot + waveform));
            std::memcpy(static_cast<void*>(vector.get()), portable.get(), sizeof(Group) * kGroups);
            Context ctx;
            for (int k = 0; k < 4; ++k)
                ctx.waveform[k] = (waveform + k) % 5;
            Group* p[kGroups];
            Group* v[kGroups];
            for (int gi = 0; gi < kGroups; ++gi) {
                p[gi] = &portable[gi];
                v[gi] = &vector[gi];
            }
            for (int sample = 0; sample < 256; ++sample) {
                WenloKernels::OscillatorKernelFor(0, slot)(ctx, kGroups, p);
                WenloKernels::OscillatorKernelFor(3, slot)(ctx, kGroups, v);
                expectSameGroups(portable.get(), vector.get());
                if (HasFatalFailure())
                    return;
            }
        }
    }
}

// One lane, VCO 1 and VCO 2 only: the phases and mix after one sample.
struct Pair {
    Group g{};
    Context ctx{};
    Pair(int carrierWave, int modulatorWave, int32_t increment, float depth) {
        g.activeMask = 1;
        ctx.waveform[0] = carrierWave;
        ctx.waveform[1] = modulatorWave;
        g.vcoIncrement[0][0] = increment;
        g.vcoIncrement[1][0] = increment;
        g.vcoLevel[0].value[0] = 1.0f;
        g.vcoLevel[1].value[0] = depth;
        for (int k = 0; k < 4; ++k)
            g.vcoSlope[k][0] = 1.0f;
    }
    float Step(int vectorType) {
        Group* list[1] = {&g};
        WenloKernels::OscillatorKernelFor(vectorType, 7)(ctx, 1, list);
        return g.oscMix[0];
    }
};

TEST(WenloVpmKernel, TheModulatorBendsTheCarriersPhaseByItsWaveTimesItsDepth) {
    for (int vectorType : {0, 3}) {
        SCOPED_TRACE(testing::Message() << "vector type " << vectorType);
        // Depth 0: the carrier runs at its own increment and VCO 2 is never heard.
        Pair plain(kSine, kSine, 1 << 26, 0.0f);
        plain.Step(vectorType);
        EXPECT_EQ(plain.g.vcoPhase[0][0], -(1 << 26));
        // Depth 0.25 with a sine modulator at phase -2^26: the carrier steps further by
        // trunc(sine x 2^31 x 0.25).
        Pair bent(kSine, kSine, 1 << 26, 0.25f);
        bent.Step(vectorType);
        const float y2 = WenloKernels::Wave(kSine, -(1 << 26), 1.0f, 0.0f, 0.0f);
        const int32_t offset = int32_t(double(y2) * 2147483648.0 * 0.25);
        EXPECT_EQ(bent.g.vcoPhase[0][0], int32_t(uint32_t(0) - uint32_t((1 << 26) + offset)));
        // Only the carriers are heard, at a quarter of their level.
        const float y1 = WenloKernels::Wave(kSine, bent.g.vcoPhase[0][0], 1.0f, 0.0f, 0.0f);
        EXPECT_FLOAT_EQ(bent.g.oscMix[0], 0.25f * y1);
    }
}

TEST(WenloVpmKernel, WaveGeneratorsOfThePhase) {
    struct Case {
        int waveform;
        int32_t phase;
        float slope, triShape, pulseOffset, expected;
    };
    const Case cases[] = {
        {kSine, 0, 1, 0, 0, 1.0000676f},           // sine peak: the coefficients' sum
        {kSine, 1 << 29, 1, 0, 0, 0.7071068f},     // sin(pi/4) within 0.0001
        {0, 0, 1, -0.344f, 0, 0.656f},             // triangle peak loses its tip
        {0, 1 << 30, 1, 0, 0, 0.0f},               // triangle zero crossing
        {1, -(1 << 30), 1, 0, 0, 0.5f},            // saw: -0.5 - (-1)
        {1, 1 << 23, 1, 0, 0, 0.00390625f - 0.5f}, // within the edge ramp, |p| < 2^24
        {3, 1 << 29, 1, 0, 0.5f, -1.0f},           // PW at offset 0.5: a square
        {3, -(1 << 29), 1, 0, 0.5f, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(WenloKernels::Wave(c.waveform, c.phase, c.slope, c.triShape, c.pulseOffset), c.expected,
                    1e-4f)
            << "waveform " << c.waveform << " phase " << c.phase;
}

TEST(WenloKernels, EveryVectorTypeHasAKernelInEverySlotAndOnlyVectorTypesRunVectors) {
    for (int type : {0, 1, 2, 3, 4, 5}) {
        for (int slot = 0; slot < WenloKernels::kSlots; ++slot)
            EXPECT_NE(WenloKernels::OscillatorKernelFor(type, slot), nullptr);
        EXPECT_NE(WenloKernels::VoiceKernelFor(type), nullptr);
        EXPECT_EQ(WenloKernels::UsesVectorKernels(type), type >= 2 && type <= 4);
    }
    EXPECT_EQ(WenloKernels::OscillatorKernelFor(0, 7), WenloKernels::VcoVPMDoubleCpp);
    EXPECT_EQ(WenloKernels::OscillatorKernelFor(3, 8), &WenloKernels::VcoVPMDoubleVector);
}

} // namespace

// The Soltra kernels: waveforms, the oscillator modes, the kernel tables, and the vector
// kernels against the portable ones from the same random voice groups, sample by sample.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <random>
#include <set>

#include "SoltraAUv3/SoltraKernels.h"
#include "plugin/ProcessorFeatures.h"

namespace {

using velmar::sorvik::plugin::hespa::HespaTG;
using velmar::sorvik::plugin::soltra::SoltraKernels;
using Group = HespaTG::VOICE_PARAM;

// Shared by randomGroups, pointers and expectSameGroups, so each buffer passed to them must hold
// at least this many groups. With three, the group that has idle lanes sits between two full ones.
constexpr int kGroups = 3;

// Scales -1..1 onto the whole int32 range, so 0.5 becomes 1073741824. The clamp matters at p = 1,
// where the product is 2147483648, one more than int32_t can hold, and the conversion would be
// undefined.
int32_t phaseOf(double p) { // p in -1..1
    return int32_t(std::clamp(p * 2147483648.0, -2147483648.0, 2147483647.0));
}

// Groups of plausible states: phases, increments, shapes, ramps and filter states.
void randomGroups(Group* groups, uint32_t seed) {
    // A fixed seed makes the groups repeatable. The values depend on the order of the draws, so
    // inserting or moving one changes everything drawn after it.
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::uniform_real_distribution<float> bipolar(-1.0f, 1.0f);
    for (int gi = 0; gi < kGroups; ++gi) {
        Group& g = groups[gi];
        g = Group{};
        // Group 1 runs with only lanes 0 and 2 active. Its idle lanes are still filled below, so a
        // kernel that treats them differently shows up when the states are compared.
        g.activeMask = gi == 1 ? 0x5u : 0xFu;
        for (int lane = 0; lane < 4; ++lane) {
            for (int k = 0; k < 4; ++k) {
                g.vcoPhase[k][lane] = int32_t(random());
                // The largest step is just under 200000000 of the 2^32 in a cycle, about 0.047 of
                // a cycle. Over 64 samples the fastest oscillators therefore wrap up to about
                // three times.
                g.vcoIncrement[k][lane] = int32_t(random() % 200000000u);
                g.vcoSlope[k][lane] = 0.2f + 0.8f * unit(random);
                g.vcoTriShape[k][lane] = -0.3f * unit(random);
                g.vcoPulseWidth[k][lane] = 0.01f + 0.98f * unit(random);
                g.vcoLevel[k].value[lane] = unit(random);
                g.vcoLevel[k].target[lane] = unit(random);
                // The step's sign is drawn independently of value and target, so some ramps point
                // away from their target and both kernels have to handle that in the same way.
                g.vcoLevel[k].step[lane] = 0.001f * bipolar(random);
            }
            for (HespaTG::Ramp* ramp : {&g.noiseLevel, &g.gainLeft, &g.gainRight}) {
                ramp->value[lane] = unit(random);
                ramp->target[lane] = unit(random);
                ramp->step[lane] = 0.001f * bipolar(random);
            }
            g.cutoff.value[lane] = 0.2f + 0.7f * unit(random);
            g.cutoff.target[lane] = 0.2f + 0.7f * unit(random);
            g.cutoff.step[lane] = 0.0005f * bipolar(random);
            // Value and target are equal here and the step keeps its initial value, unlike the
            // cutoff above, which really moves.
            g.allpass.value[lane] = g.allpass.target[lane] = 0.8f * bipolar(random);
            g.resonance.value[lane] = g.resonance.target[lane] = unit(random);
            g.noiseState[lane] = uint32_t(random());
            g.filterDrive[lane] = 1.0f + 3.0f * unit(random);
            g.oscMix[lane] = bipolar(random);
            g.xmodAmount[lane] = 0.9f * unit(random);
            for (int s = 0; s < 4; ++s)
                g.sr4Stage[s][lane] = 0.5f * bipolar(random);
            g.sr4Allpass[lane] = 0.5f * bipolar(random);
            g.svfBand[lane] = 0.5f * bipolar(random);
            g.svfLow[lane] = 0.5f * bipolar(random);
            g.pole3[lane] = 0.5f * bipolar(random);
            g.pole4[lane] = 0.5f * bipolar(random);
            g.vq40Stage[0][lane] = 0.5f * bipolar(random);
            g.vq40Stage[1][lane] = 0.5f * bipolar(random);
        }
    }
}

// Walks both arrays in four-byte words, so a field added to the group is compared without a change
// here. The ASSERT inside returns from this helper only; the calling test carries on after a
// failure.
void expectSameGroups(const Group* a, const Group* b) {
    for (int gi = 0; gi < kGroups; ++gi) {
        const auto* x = reinterpret_cast<const uint8_t*>(&a[gi]);
        const auto* y = reinterpret_cast<const uint8_t*>(&b[gi]);
        // Floats within rounding: compare field by field as 32-bit words.
        for (size_t at = 0; at + 4 <= sizeof(Group); at += 4) {
            // Copied out with memcpy because the words belong to fields of different types and
            // cannot be read through a float pointer.
            float fx, fy;
            std::memcpy(&fx, x + at, 4);
            std::memcpy(&fy, y + at, 4);
            // Identical bits pass at once, so equal integers such as phases and noise states are
            // never judged as floats, and equal bit patterns that happen to read as NaN do not
            // fail.
            if (std::memcmp(x + at, y + at, 4) != 0) {
                // The tolerance is absolute up to magnitude 1 and relative above it: a value of
                // 200 may differ by 0.002.
                ASSERT_NEAR(fx, fy, 1e-5f * std::max(1.0f, std::fabs(fx)))
                    << "group " << gi << " byte " << at;
            }
        }
    }
}

// Fills the caller's list with the addresses of the groups, the form in which the kernels take
// them. The result is that same list, so it and the groups must outlive its use.
Group* const* pointers(Group* groups, Group* (&list)[kGroups]) {
    for (int gi = 0; gi < kGroups; ++gi)
        list[gi] = &groups[gi];
    return list;
}

TEST(SoltraKernels, WaveformsOfThePhase) {
    // The saw is 0 at both ends of its cycle and turns over at the middle.
    EXPECT_NEAR(SoltraKernels::Wave(1, INT32_MAX, 1.0f, 0.0f, 0.0f), 0.0f, 1e-6f);
    // INT32_MIN and INT32_MAX are neighbours once the phase wraps, so equal values at both show
    // that the saw has no jump there.
    EXPECT_NEAR(SoltraKernels::Wave(1, INT32_MIN, 1.0f, 0.0f, 0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(SoltraKernels::Wave(1, phaseOf(-0.5), 1.0f, 0.0f, 0.0f), 0.5f, 1e-6f);
    EXPECT_NEAR(SoltraKernels::Wave(1, phaseOf(0.5), 1.0f, 0.0f, 0.0f), -0.5f, 1e-6f);
    // A pulse offset of 0.5 is a square: the two halves are opposite levels.
    for (int waveform : {2, 3}) {
        // The checks fix the size of the two levels and that they are opposite, but not which half
        // of the cycle is the positive one.
        const float a = SoltraKernels::Wave(waveform, phaseOf(-0.5), 1.0f, 0.0f, 0.5f);
        const float b = SoltraKernels::Wave(waveform, phaseOf(0.5), 1.0f, 0.0f, 0.5f);
        EXPECT_NEAR(a, -b, 1e-6f);
        EXPECT_NEAR(std::fabs(a), 1.0f, 1e-6f);
    }
    // Offsets 0.99 and 0.01 are narrow pulses of opposite polarity: the level held for
    // most of the cycle has opposite signs.
    EXPECT_LT(SoltraKernels::Wave(3, phaseOf(0.3), 1.0f, 0.0f, 0.99f) *
                  SoltraKernels::Wave(3, phaseOf(0.3), 1.0f, 0.0f, 0.01f),
              0.0f);
    // Step 4 is a sine in every mode: the triangle bent by its polynomial.
    for (double p = -1.0; p < 1.0; p += 0.0625) {
        // The ideal triangle: 1 at p = 0, 0 at p = ±0.5 and -1 at p = -1. The step of 0.0625 is
        // exact in binary, so the loop visits exactly 32 phases.
        const double t = 1.0 - 2.0 * std::fabs(p);
        EXPECT_NEAR(SoltraKernels::Wave(4, phaseOf(p), 1.0f, 0.0f, 0.0f), std::sin(std::numbers::pi / 2 * t),
                    1e-3)
            << p;
    }
    // The triangle's peak, and its shape coefficient bending its flanks.
    EXPECT_NEAR(SoltraKernels::Wave(0, 0, 1.0f, 0.0f, 0.0f), 1.0f, 1e-6f);
    // At p = 0.25 the straight triangle is 0.5. The shape term adds -0.344 x 0.125 = -0.043,
    // giving 0.457.
    EXPECT_NEAR(SoltraKernels::Wave(0, phaseOf(0.25), 1.0f, -0.344f, 0.0f), 0.5f - 0.344f * 0.125f, 1e-5f);
}

// One lane through each mode kernel: what drives what, and the mix.
TEST(SoltraKernels, OscillatorModesRouteTheirDrivers) {
    HespaTG::KERNEL_CONTEXT ctx;
    for (int k = 0; k < 4; ++k)
        ctx.waveform[k] = 1;
    // Builds a fresh group for each use, since a kernel changes the group it is given. The
    // increment 2^26 is 1/64 of a cycle.
    auto lane0 = [] {
        Group g;
        g.activeMask = 1;
        for (int k = 0; k < 4; ++k) {
            g.vcoPhase[k][0] = phaseOf(0.2);
            g.vcoIncrement[k][0] = 1 << 26;
            g.vcoSlope[k][0] = 1.0f;
            g.vcoLevel[k].value[0] = 1.0f;
        }
        // Phases count down. From -0.99 only about 21 million units remain above INT32_MIN, less
        // than the 2^26 (about 67 million) step, so the first sample wraps.
        g.vcoPhase[0][0] = phaseOf(-0.99); // VCO 1 wraps on the next sample
        g.vcoPhase[2][0] = phaseOf(0.5);   // VCO 3 does not
        g.xmodAmount[0] = 0.5f;
        return g;
    };
    Group* list[1];
    struct Case {
        SoltraKernels::VcoKernel kernel;
        bool synced[4];
    };
    // In the single kernels VCO 1 resets the other three. In the double ones it resets only VCO 2,
    // and VCO 4 stays free because VCO 3 has not wrapped.
    const Case cases[] = {{&SoltraKernels::VcoSyncSingle, {false, true, true, true}},
                          {&SoltraKernels::VcoSyncDouble, {false, true, false, false}},
                          {&SoltraKernels::VcoSyncXModSingle, {false, true, true, true}},
                          {&SoltraKernels::VcoSyncXModDouble, {false, true, false, false}}};
    for (const Case& c : cases) {
        Group g = lane0();
        list[0] = &g;
        c.kernel(ctx, 1, list);
        // INT_MAX is the top of the range, where a downward-counting cycle starts. One ordinary
        // step from 0.2 or 0.5 cannot land there, so that value marks a reset.
        for (int k = 1; k < 4; ++k)
            EXPECT_EQ(g.vcoPhase[k][0] == INT_MAX, c.synced[k]) << k;
    }
    // Cross-modulation with intensity 0 is the plain kernel.
    Group plain = lane0();
    Group xmod = lane0();
    xmod.xmodAmount[0] = 0.0f;
    list[0] = &plain;
    SoltraKernels::VcoCpp(ctx, 1, list);
    list[0] = &xmod;
    SoltraKernels::VcoXModSingle(ctx, 1, list);
    EXPECT_FLOAT_EQ(plain.oscMix[0], xmod.oscMix[0]);
    // With intensity the driven oscillators' steps follow their driver's output.
    Group moved = lane0();
    list[0] = &moved;
    SoltraKernels::VcoXModSingle(ctx, 1, list);
    // VCO 2 has a driver, so its step is bent away from the plain one; VCO 1 has none and must
    // land exactly where the plain kernel puts it.
    EXPECT_NE(moved.vcoPhase[1][0], plain.vcoPhase[1][0]);
    EXPECT_EQ(moved.vcoPhase[0][0], plain.vcoPhase[0][0]);

    // VPM: modulators at level 0 leave the carriers at three quarters of their levels, and
    // the modulators are not heard.
    Group vpm = lane0();
    vpm.vcoLevel[1].value[0] = vpm.vcoLevel[3].value[0] = 0.0f;
    ctx.waveform[0] = ctx.waveform[2] = 4;
    list[0] = &vpm;
    SoltraKernels::VcoVPMDouble(ctx, 1, list);
    // The phases are read after the kernel has run, so the expected mix is made of the waves at
    // the already advanced phases.
    const float c1 = SoltraKernels::Wave(4, vpm.vcoPhase[0][0], 1.0f, 0.0f, 0.0f);
    const float c3 = SoltraKernels::Wave(4, vpm.vcoPhase[2][0], 1.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(vpm.oscMix[0], 0.75f * (c1 + c3));
    // The subtraction is done unsigned because it passes INT32_MIN, where signed overflow would be
    // undefined: -2126008811 - 67108864 wraps to 2101849621.
    EXPECT_EQ(vpm.vcoPhase[0][0], int32_t(uint32_t(phaseOf(-0.99)) - (1u << 26)));
}

TEST(SoltraKernels, TablesPutTheModeKernelsInTheModeSlotsOnEveryProcessor) {
    for (int type : {2, 3, 4})
        EXPECT_TRUE(SoltraKernels::UsesVectorKernels(type));
    // These types have no vector kernels and must get exactly the portable functions, for the
    // voice loop and in every mode slot.
    for (int type : {0, 1, 5}) {
        EXPECT_FALSE(SoltraKernels::UsesVectorKernels(type));
        EXPECT_EQ(SoltraKernels::VoiceKernelFor(type), &SoltraKernels::TGCpp);
        for (int slot = 0; slot < SoltraKernels::kModeSlots; ++slot)
            EXPECT_EQ(SoltraKernels::OscillatorKernelFor(type, slot), SoltraKernels::OscillatorKernel(slot));
    }
    for (int type : {0, 3}) {
        // Seven different kernels for the seven modes (VPM serves DOUBLE and SINGLE).
        std::set<SoltraKernels::VcoKernel> kernels;
        for (int slot = 0; slot < SoltraKernels::kModeSlots; ++slot) {
            ASSERT_NE(SoltraKernels::OscillatorKernelFor(type, slot), nullptr);
            kernels.insert(SoltraKernels::OscillatorKernelFor(type, slot));
        }
        // Slots 7 and 8 hold the same pointer, which the set merges into one entry.
        EXPECT_EQ(kernels.size(), 8u) << type;
        EXPECT_EQ(SoltraKernels::OscillatorKernelFor(type, 7), SoltraKernels::OscillatorKernelFor(type, 8));
        EXPECT_NE(SoltraKernels::VoiceKernelFor(type), nullptr);
    }
    EXPECT_EQ(SoltraKernels::OscillatorKernelFor(0, 7), &SoltraKernels::VcoVPMDouble);
    // A slot of -1 yields the plain kernel instead of an index before the table.
    EXPECT_EQ(SoltraKernels::OscillatorKernel(-1), &SoltraKernels::VcoCpp);
}

// The voice loop: the first noise value of voice 0, and sound from every filter type.
TEST(SoltraKernels, VoiceLoopFiltersWithEveryTypeAndSeedsItsNoise) {
    for (int type = 0; type < 6; ++type) {
        Group g;
        g.activeMask = 1;
        g.noiseState[0] = 1;
        g.filterDrive[0] = 1.0f;
        // Value and target are equal, so the gains hold still and the right channel must be half
        // the left on every sample.
        g.gainLeft.value[0] = g.gainLeft.target[0] = 1.0f;
        g.gainRight.value[0] = g.gainRight.target[0] = 0.5f;
        g.cutoff.value[0] = g.cutoff.target[0] =
            type == HespaTG::kSR4 ? 0.5f : (type == HespaTG::kVQ40 ? 0.5f : 0.3f);
        g.allpass.value[0] = g.allpass.target[0] = type < HespaTG::kSR4 ? 1.0f : 0.0f;
        g.resonance.value[0] = g.resonance.target[0] = type < HespaTG::kSR4 ? 0.7f : 0.0f;
        HespaTG::KERNEL_CONTEXT ctx;
        ctx.filterType = type;
        Group* list[1] = {&g};
        float energy = 0.0f;
        for (int i = 0; i < 64; ++i) {
            // No oscillator kernel runs here, so the test writes the mix itself: a square wave of
            // ±0.5 with a period of 16 samples.
            g.oscMix[0] = (i / 8) % 2 == 0 ? 0.5f : -0.5f;
            float left = 0.0f, right = 0.0f;
            SoltraKernels::TGCpp(ctx, 1, list, &left, &right);
            if (i == 0) {
                // Pins the generator's first step from state 1. It is checked only on the first
                // sample because the state moves on afterwards.
                EXPECT_EQ(g.noiseSample[0], 0.5f);
                EXPECT_EQ(g.noiseState[0], 8395u);
            }
            EXPECT_FLOAT_EQ(right, 0.5f * left);
            energy += left * left;
        }
        // The input's squares add up to 64 x 0.25 = 16, so this low bound only catches a filter
        // type that is silent or nearly so.
        EXPECT_GT(energy, 0.01f) << "type " << type;
    }
}

// Runs both implementations side by side from identical states and lets each carry its own state
// for 64 samples, so a small difference in one step can build up and be seen.
TEST(SoltraKernels, VectorKernelsMatchThePortableOnesForEveryModeWaveformAndFilterType) {
    auto portable = std::make_unique<Group[]>(kGroups);
    auto vector = std::make_unique<Group[]>(kGroups);
    // The four-lane kernels (SSE2), and the AVX2 ones where the processor has them.
    const bool avx2 = velmar::ostin::core::math::vector_type() == 4;
    for (int slot = 0; slot < SoltraKernels::kModeSlots; ++slot) {
        for (int waveform = 0; waveform < 5; ++waveform) {
            for (int filter = 0; filter < 6; ++filter) {
                for (const int vectorType : {3, 4}) {
                    if (vectorType == 4 && !avx2)
                        continue;
                    SCOPED_TRACE(testing::Message() << "slot " << slot << " waveform " << waveform
                                                    << " filter " << filter << " vector type " << vectorType);
                    // The vector type is left out of the seed, so types 3 and 4 start from the
                    // same groups. Slot 2, waveform 1 and filter 3 give 194 + 17 + 3 = 214.
                    randomGroups(portable.get(), uint32_t(97 * slot + 17 * waveform + filter));
                    // A byte copy also duplicates any padding, which expectSameGroups compares
                    // along with the fields.
                    std::memcpy(static_cast<void*>(vector.get()), portable.get(), sizeof(Group) * kGroups);
                    HespaTG::KERNEL_CONTEXT ctx;
                    // Gives the four oscillators different waveforms in each run: waveform 3 sets
                    // 3, 4, 0 and 1.
                    for (int k = 0; k < 4; ++k)
                        ctx.waveform[k] = (waveform + k) % 5;
                    ctx.filterType = filter;
                    Group* p[kGroups];
                    Group* v[kGroups];
                    pointers(portable.get(), p);
                    pointers(vector.get(), v);
                    for (int sample = 0; sample < 64; ++sample) {
                        float pl = 0.0f, pr = 0.0f, vl = 0.0f, vr = 0.0f;
                        // The oscillator kernel must come first, because it writes the oscMix that
                        // the voice loop then filters.
                        SoltraKernels::OscillatorKernel(slot)(ctx, kGroups, p);
                        SoltraKernels::TGCpp(ctx, kGroups, p, &pl, &pr);
                        SoltraKernels::OscillatorKernelFor(vectorType, slot)(ctx, kGroups, v);
                        SoltraKernels::VoiceKernelFor(vectorType)(ctx, kGroups, v, &vl, &vr);
                        ASSERT_NEAR(pl, vl, 1e-5f) << "sample " << sample;
                        ASSERT_NEAR(pr, vr, 1e-5f) << "sample " << sample;
                    }
                    // Catches differences in state that have not reached the output, including
                    // those in idle lanes.
                    expectSameGroups(portable.get(), vector.get());
                }
            }
        }
    }
}

} // namespace

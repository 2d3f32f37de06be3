// The Jaspin oscillator kernels: the four-lane sync and cross-modulation kernel against the
// portable one, the kernel sets of the processor kinds, hard sync, backwards slaves,
// saturation, the waveforms and the VPM kernel's modulator rates.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <random>

#include "HespaAUv3/HespaKernels.h"
#include "JaspinAUv3/JaspinKernels.h"

namespace {

using velmar::sorvik::plugin::hespa::HespaKernels;
using velmar::sorvik::plugin::jaspin::JaspinKernels;
using Group = JaspinKernels::Group;
using Context = JaspinKernels::Context;

// Each group covers its own case: 0 has no cross-modulation depth, 1 runs lanes 0 and 3 only (mask
// 0x9), 2 has VCO 2 at level 0. Fewer groups would drop a case.
constexpr int kGroups = 3;

// Plausible group states; group 1 has two lanes, some levels and depths are 0 so that the
// vector kernel's skipping of unheard waveforms is exercised.
void randomGroups(Group* groups, uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int gi = 0; gi < kGroups; ++gi) {
        Group& g = groups[gi];
        // The test reuses its arrays for every waveform pair, so this clears what the last run
        // left in fields that are not filled below.
        g = Group{};
        g.activeMask = gi == 1 ? 0x9u : 0xFu;
        for (int lane = 0; lane < 4; ++lane) {
            for (int k = 0; k < 4; ++k) {
                g.vcoPhase[k][lane] = int32_t(random());
                // A full cycle is 2^32, so an increment stays below about 0.07 of a cycle per
                // sample, some 3080 Hz at 44.1 kHz.
                g.vcoIncrement[k][lane] = int32_t(random() % 300000000u);
                g.vcoSlope[k][lane] = 0.2f + 0.8f * unit(random);
                g.vcoTriShape[k][lane] = -0.3f * unit(random);
                g.vcoPulseWidth[k][lane] = 0.01f + 0.98f * unit(random);
                g.vcoLevel[k].value[lane] = (gi == 2 && k == 1) ? 0.0f : unit(random);
            }
            g.xmodAmount[lane] = gi == 0 ? 0.0f : 0.9f * unit(random);
            // Starts the mix at a non-zero value that both copies share, so a kernel that kept an
            // old value where the other overwrites it would show up.
            g.oscMix[lane] = unit(random);
        }
    }
}

// Compares whole groups word by word without knowing their fields. Words with equal bits pass at
// once, which covers integers; the rest are read as floats and must be close.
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
            // The tolerance is absolute up to a magnitude of 1 and relative above it: a value near
            // 1000 may differ by 0.01.
            ASSERT_NEAR(fx, fy, 1e-5f * std::max(1.0f, std::fabs(fx))) << "group " << gi << " byte " << at;
        }
    }
}

TEST(JaspinKernels, VectorSyncKernelMatchesThePortableOneForEveryWaveform) {
    auto portable = std::make_unique<Group[]>(kGroups);
    auto vector = std::make_unique<Group[]>(kGroups);
    for (int master = 0; master < 5; ++master) {
        for (int slave = 0; slave < 5; ++slave) {
            SCOPED_TRACE(testing::Message() << "master waveform " << master << " slave waveform " << slave);
            // The seed differs for each of the 25 pairs, since slave stays below 31: it runs from
            // 0 to 128, and a failure can be repeated.
            randomGroups(portable.get(), uint32_t(31 * master + slave));
            // Copies raw bytes, so any padding starts out equal too and cannot trip the word
            // comparison at the end.
            std::memcpy(static_cast<void*>(vector.get()), portable.get(), sizeof(Group) * kGroups);
            Context ctx;
            ctx.waveform[0] = ctx.waveform[2] = master;
            ctx.waveform[1] = slave;
            // Gives the second pair another slave waveform, so one call mixes two kinds: slave 4
            // puts waveform 1 on VCO 4.
            ctx.waveform[3] = (slave + 2) % 5;
            Group* p[kGroups];
            Group* v[kGroups];
            for (int gi = 0; gi < kGroups; ++gi) {
                p[gi] = &portable[gi];
                v[gi] = &vector[gi];
            }
            // State carries over from sample to sample, so a small error in a phase or increment
            // has 256 steps in which to reach the mix.
            for (int sample = 0; sample < 256; ++sample) {
                JaspinKernels::VcoSyncXModDoubleCpp(ctx, kGroups, p);
                JaspinKernels::VcoSyncXModDouble(ctx, kGroups, v);
                for (int gi = 0; gi < kGroups; ++gi)
                    for (int lane = 0; lane < 4; ++lane)
                        ASSERT_NEAR(portable[gi].oscMix[lane], vector[gi].oscMix[lane], 1e-5f)
                            << "sample " << sample << " group " << gi << " lane " << lane;
            }
            // The mix cannot reveal a wrong phase in an oscillator at level 0, such as VCO 2 in
            // group 2; the stored state can.
            expectSameGroups(portable.get(), vector.get());
        }
    }
}

TEST(JaspinKernels, VectorProcessorsRunTheSyncKernelInEveryModeSlotAndOthersThePortableSet) {
    for (int type : {2, 3, 4}) {
        for (int slot = 0; slot < JaspinKernels::kVcoModeSlots; ++slot)
            EXPECT_EQ(JaspinKernels::OscillatorKernelFor(type, slot),
                      type == 4 ? HespaKernels::Avx2SyncPairsKernel() : &JaspinKernels::VcoSyncXModDouble)
                << slot;
        EXPECT_EQ(JaspinKernels::VoiceKernelFor(type), HespaKernels::VoiceKernelFor(type));
    }
    // Indexed by mode slot, so the order is part of the check and each slot needs an entry. The
    // last two slots share the VPM kernel.
    const JaspinKernels::VcoKernel portable[] = {
        &JaspinKernels::Vco,          &HespaKernels::VcoXModDouble, &JaspinKernels::VcoSyncXModDoubleCpp,
        &HespaKernels::VcoSyncDouble, &HespaKernels::VcoXModSingle, &HespaKernels::VcoSyncXModSingle,
        &HespaKernels::VcoSyncSingle, &JaspinKernels::VcoVPMDouble, &JaspinKernels::VcoVPMDouble};
    for (int type : {0, 1, 5})
        for (int slot = 0; slot < JaspinKernels::kVcoModeSlots; ++slot)
            EXPECT_EQ(JaspinKernels::OscillatorKernelFor(type, slot), portable[slot]) << slot;
    EXPECT_EQ(JaspinKernels::VoiceKernelFor(0), &HespaKernels::TGCpp);
}

// One lane running the sync kernel: VCO 1 drives VCO 2 (VCO 3 and 4 idle).
struct Pair {
    Group group;
    Context ctx;
    // Points into this object, so a copied Pair would still step the original's group. Build each
    // one in place.
    Group* pointer = &group;
    explicit Pair(int32_t masterIncrement, int32_t slaveIncrement, float depth) {
        group.activeMask = 1;
        group.vcoIncrement[0][0] = masterIncrement;
        group.vcoIncrement[1][0] = slaveIncrement;
        group.xmodAmount[0] = depth;
        for (int k = 0; k < 4; ++k) {
            group.vcoLevel[k].value[0] = 1.0f;
            group.vcoSlope[k][0] = 1.0f;
        }
        ctx.waveform[0] = ctx.waveform[1] = 1;
    }
    void step(bool vector) {
        (vector ? JaspinKernels::VcoSyncXModDouble : JaspinKernels::VcoSyncXModDoubleCpp)(ctx, 1, &pointer);
    }
};

TEST(JaspinKernels, TheSlaveRestartsAtTheTopOnEveryMasterCycle) {
    // 440 / 44100 of the 2^32 phase steps in a cycle.
    const int32_t master = 42852281; // 440 Hz
    for (bool vector : {false, true}) {
        SCOPED_TRACE(vector ? "vector" : "portable");
        // A fifth above: the slave restarts at every master wrap and nowhere else.
        Pair fifth(master, int32_t(master * 1.4983), 0.0f);
        int restarts = 0, masterWraps = 0;
        for (int i = 0; i < 44100; ++i) {
            // Phases count down, so a master phase that is higher after the step has wrapped past
            // INT_MIN.
            const int32_t before = fifth.group.vcoPhase[0][0];
            fifth.step(vector);
            if (fifth.group.vcoPhase[0][0] > before) {
                ++masterWraps;
                // The restart puts the slave exactly at the top, without carrying over any
                // fraction of the master's step.
                ASSERT_EQ(fifth.group.vcoPhase[1][0], INT_MAX);
                ++restarts;
            }
        }
        EXPECT_NEAR(masterWraps, 440, 1);
        EXPECT_EQ(restarts, masterWraps);
        // Tuned below its master the slave never completes a cycle: it never wraps itself.
        Pair below(master, master / 2, 0.0f);
        // A master cycle lasts about 100 samples, in which the slave falls by about 2^31: from
        // INT_MAX to near 0, far from its own wrap at INT_MIN.
        for (int i = 0; i < 44100; ++i) {
            const int32_t before = below.group.vcoPhase[1][0];
            below.step(vector);
            const bool reset = below.group.vcoPhase[1][0] == INT_MAX;
            ASSERT_TRUE(below.group.vcoPhase[1][0] <= before || reset) << "sample " << i;
        }
    }
}

TEST(JaspinKernels, CrossModulationTurnsTheSlaveBackwardsAndSaturates) {
    for (bool vector : {false, true}) {
        SCOPED_TRACE(vector ? "vector" : "portable");
        // The master saw just past its jump gives about -1: the slave's step is its
        // increment less 0.9 x 2^31, so its phase grows.
        Pair backwards(1000, 1 << 24, 0.9f);
        // The extra 1000 is used up by the master's own step, which comes before its waveform is
        // read: the saw is taken at 2^25, where it is 1/64 - 1.
        backwards.group.vcoPhase[0][0] = (1 << 25) + 1000;
        backwards.group.vcoPhase[1][0] = 0;
        backwards.step(vector);
        // The step is 2^24 - 0.9 x 0.984 x 2^31, about -1.886e9. Subtracting it from 0 leaves the
        // phase at about +1.886e9.
        EXPECT_GT(backwards.group.vcoPhase[1][0], 1800000000);
        // A master at +1 pushes an increment near 2^31 to the ceiling: 2^31 - 1.
        Pair saturated(1000, INT_MAX - 10, 0.9f);
        saturated.ctx.waveform[0] = 0; // the triangle's peak, +1 at phase 0
        saturated.group.vcoPhase[0][0] = 1000;
        saturated.group.vcoPhase[1][0] = 5;
        saturated.step(vector);
        // 5 - (2^31 - 1) is -2147483642. Without modulation the phase would end ten higher, and a
        // sum that wrapped instead of stopping at the ceiling would end elsewhere.
        EXPECT_EQ(saturated.group.vcoPhase[1][0], int32_t(uint32_t(5) - uint32_t(INT_MAX)));
    }
}

TEST(JaspinKernels, WaveformsOfThePhase) {
    struct Case {
        const char* what;
        int waveform;
        int32_t phase;
        float pulseOffset;
        float expected;
        float tolerance;
    };
    // The saw is phase / 2^31, less 1 above phase 0 and plus 1 below it: 2^24 gives 1/128 - 1,
    // -2^25 gives 1 - 1/64. The pulse's lower level is -2 times its offset: -1 at 0.5, -0.02 at
    // 0.01.
    const Case cases[] = {
        {"triangle peak at phase 0", 0, 0, 0.0f, 1.0f, 1e-6f},
        {"triangle floor at the wrap", 0, INT_MIN, 0.0f, -1.0f, 1e-6f},
        {"saw near the top of the phase", 1, INT_MAX - (1 << 25), 0.0f, -1.0f / 64.0f, 1e-6f},
        {"saw continuous at the wrap", 1, INT_MIN, 0.0f, 0.0f, 1e-6f},
        {"saw jumps at phase 0 over one step", 1, 1 << 24, 0.0f, 1.0f / 128.0f - 1.0f, 1e-6f},
        {"saw on the other side of the jump", 1, -(1 << 25), 0.0f, 1.0f - 1.0f / 64.0f, 1e-6f},
        {"square, upper half", 3, int32_t(-0x20000000), 0.5f, 1.0f, 1e-6f},
        {"square, lower half", 3, int32_t(0x20000000), 0.5f, -1.0f, 1e-6f},
        {"narrow pulse rests just below 0", 3, int32_t(0x20000000), 0.01f, -0.02f, 1e-6f},
        {"PCM is silent", 4, 0x12345678, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(JaspinKernels::Wave(c.waveform, c.phase, 1.0f, 0.0f, c.pulseOffset), c.expected,
                    c.tolerance)
            << c.what;
    // The VPM cosine: 1.0000676 at phase 0, 0 a quarter cycle away, -1 at the wrap.
    EXPECT_NEAR(JaspinKernels::VpmWave(4, 0, 1.0f, 0.0f, 0.0f), 1.0000676f, 2e-5f);
    EXPECT_NEAR(JaspinKernels::VpmWave(4, 0x40000000, 1.0f, 0.0f, 0.0f), 0.0f, 1e-4f);
    EXPECT_NEAR(JaspinKernels::VpmWave(4, INT_MIN, 1.0f, 0.0f, 0.0f), -1.0f, 1e-4f);
    // Checks 63 points, 2^26 apart. The upper bound stops the loop a step early, so that adding to
    // the phase never overflows int32_t.
    for (int32_t phase = INT_MIN + 12345; phase < INT_MAX - (1 << 26); phase += 1 << 26)
        ASSERT_NEAR(JaspinKernels::VpmWave(4, phase, 1.0f, 0.0f, 0.0f),
                    std::cos(std::numbers::pi * double(phase) / 2147483648.0), 8e-5)
            << phase;
}

TEST(JaspinKernels, VpmModulatorRunsAtItsSemitoneMultipleOfTheCarrier) {
    struct Case {
        int semitone;
        int32_t expected; // modulator phase after one sample from 0, carrier increment 1000
    };
    // The semitone setting acts as a plain multiplier here: 1 and 3 give one and three times the
    // carrier's step, while 0 and -24 both give half of it. Results are negative because phases
    // count down.
    const Case cases[] = {{-24, -500}, {0, -500}, {1, -1000}, {3, -3000}};
    for (const Case& c : cases) {
        Group g;
        Group* pointer = &g;
        g.activeMask = 1;
        g.vcoIncrement[0][0] = 1000;
        g.vcoIncrement[1][0] = 777; // the modulator's own increment is not used
        Context ctx;
        ctx.semitone[1] = c.semitone;
        JaspinKernels::VcoVPMDouble(ctx, 1, &pointer);
        EXPECT_EQ(g.vcoPhase[1][0], c.expected) << c.semitone;
    }
    // With the modulator silent the carriers alone are heard at 0.75, their cosines too.
    Group g;
    Group* pointer = &g;
    g.activeMask = 1;
    g.vcoLevel[0].value[0] = 1.0f;
    g.vcoPhase[0][0] = 100; // the carrier lands on phase 0 after its step of 100
    g.vcoIncrement[0][0] = 100;
    Context ctx;
    // Waveform 4 is the cosine in this kernel, whereas Wave treats it as silent PCM.
    ctx.waveform[0] = 4;
    JaspinKernels::VcoVPMDouble(ctx, 1, &pointer);
    EXPECT_NEAR(g.oscMix[0], 0.75f * 1.0000676f, 1e-4f);
}

TEST(JaspinKernels, FreeOscillatorsIgnoreEachOther) {
    Group g;
    Group* pointer = &g;
    g.activeMask = 1;
    g.vcoIncrement[0][0] = 40000000;
    g.vcoIncrement[1][0] = 1000;
    // A depth that the sync kernel would act on; the free kernel has to ignore it.
    g.xmodAmount[0] = 0.9f;
    Context ctx;
    for (int i = 0; i < 200; ++i)
        JaspinKernels::Vco(ctx, 1, &pointer);
    // 200 steps of 1000 down from 0. VCO 1 wraps twice in that time, so a sync would have thrown
    // VCO 2 back to INT_MAX.
    EXPECT_EQ(g.vcoPhase[1][0], -200000);
}

} // namespace

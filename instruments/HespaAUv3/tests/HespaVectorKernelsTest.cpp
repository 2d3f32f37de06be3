// The vector kernels of the Hespa tone generator against the portable ones: the same
// random voice groups, sample by sample, give the same states and outputs.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "HespaAUv3/HespaKernels.h"
#include "HespaAUv3/HespaVectorOscillatorKernels.h"
#include "plugin/ProcessorFeatures.h"

namespace {

using velmar::sorvik::plugin::hespa::HespaKernels;
using velmar::sorvik::plugin::hespa::HespaTG;
using Group = HespaTG::VOICE_PARAM;

// A full group, a partly filled one, an unused one (active mask 0) and two full ones: the
// AVX2 voice kernel pairs the first two and the last two, passing the unused one by; run
// over the first four it has one left over.
constexpr int kGroups = 5;

// Groups of plausible states: phases, increments, shapes, ramps and filter states.
void randomGroups(Group* groups, uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::uniform_real_distribution<float> bipolar(-1.0f, 1.0f);
    for (int gi = 0; gi < kGroups; ++gi) {
        Group& g = groups[gi];
        g = Group{};
        g.activeMask = gi == 1 ? 0x5u : (gi == 2 ? 0u : 0xFu);
        for (int lane = 0; lane < 4; ++lane) {
            for (int k = 0; k < 4; ++k) {
                g.vcoPhase[k][lane] = int32_t(random());
                g.vcoIncrement[k][lane] = int32_t(random() % 200000000u);
                g.vcoSlope[k][lane] = 0.2f + 0.8f * unit(random);
                g.vcoTriShape[k][lane] = -0.3f * unit(random);
                g.vcoPulseWidth[k][lane] = 0.01f + 0.98f * unit(random);
                g.vcoLevel[k].value[lane] = unit(random);
                g.vcoLevel[k].target[lane] = unit(random);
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
            // The limiter's loop: sums on both sides of its table's end (|x| = 1).
            for (int s = 0; s < 3; ++s)
                g.vq40Loop[s][lane] = 0.9f * bipolar(random);
            g.vq40Companion[lane] = 0.95f * unit(random);
        }
    }
}

void expectSameGroups(const Group* a, const Group* b) {
    for (int gi = 0; gi < kGroups; ++gi) {
        const auto* x = reinterpret_cast<const uint8_t*>(&a[gi]);
        const auto* y = reinterpret_cast<const uint8_t*>(&b[gi]);
        // Floats within rounding: compare field by field as 32-bit words.
        for (size_t at = 0; at + 4 <= sizeof(Group); at += 4) {
            float fx, fy;
            std::memcpy(&fx, x + at, 4);
            std::memcpy(&fy, y + at, 4);
            if (std::memcmp(x + at, y + at, 4) != 0) {
                ASSERT_NEAR(fx, fy, 1e-5f * std::max(1.0f, std::fabs(fx)))
                    << "group " << gi << " byte " << at;
            }
        }
    }
}

// The kernels' view: waveform steps from `waveform` on, one per VCO, and a filter type.
HespaTG::KERNEL_CONTEXT contextFor(int waveform, int filter) {
    HespaTG::KERNEL_CONTEXT ctx;
    for (int k = 0; k < 4; ++k)
        ctx.waveform[k] = (waveform + k) % 5;
    ctx.filterType = filter;
    return ctx;
}

// The list of groups a kernel takes.
std::array<Group*, kGroups> pointers(const std::unique_ptr<Group[]>& groups) {
    std::array<Group*, kGroups> p{};
    for (int gi = 0; gi < kGroups; ++gi)
        p[size_t(gi)] = &groups[size_t(gi)];
    return p;
}

TEST(HespaVectorKernels, EveryVectorTypeAboveOneRunsTheVectorKernels) {
    for (int type : {2, 3, 4})
        EXPECT_TRUE(HespaKernels::UsesVectorKernels(type));
    for (int type : {0, 1, 5})
        EXPECT_FALSE(HespaKernels::UsesVectorKernels(type));
    EXPECT_NE(HespaKernels::PlainOscillatorKernel(3), &HespaKernels::VcoCpp);
    EXPECT_EQ(HespaKernels::PlainOscillatorKernel(0), &HespaKernels::VcoCpp);
}

TEST(HespaVectorKernels, MatchThePortableKernelsForEveryModeWaveformAndFilterType) {
    auto portable = std::make_unique<Group[]>(kGroups);
    auto vector = std::make_unique<Group[]>(kGroups);
    // Kernel table entries 0-8: plain, then cross-modulation and sync in DOUBLE and SINGLE,
    // then VPM; the four-lane (SSE2) and the AVX2 kernels over all groups and over the first
    // four.
    const bool avx2 = velmar::ostin::core::math::vector_type() == 4;
    for (int kernel = 0; kernel < 9; ++kernel) {
        for (int waveform = 0; waveform < 5; ++waveform) {
            for (int filter = 0; filter < 6; ++filter) {
                for (const int vectorType : {3, 4}) {
                    if (vectorType == 4 && !avx2)
                        continue;
                    for (const int groups : {kGroups, kGroups - 1}) {
                        SCOPED_TRACE(testing::Message()
                                     << "kernel " << kernel << " waveform " << waveform << " filter "
                                     << filter << " vector type " << vectorType << " groups " << groups);
                        randomGroups(portable.get(), uint32_t(97 * kernel + 17 * waveform + filter));
                        std::memcpy(static_cast<void*>(vector.get()), portable.get(),
                                    sizeof(Group) * kGroups);
                        const HespaTG::KERNEL_CONTEXT ctx = contextFor(waveform, filter);
                        const auto p = pointers(portable);
                        const auto v = pointers(vector);
                        for (int sample = 0; sample < 64; ++sample) {
                            float pl = 0.0f, pr = 0.0f, vl = 0.0f, vr = 0.0f;
                            HespaKernels::OscillatorKernel(kernel)(ctx, groups, p.data());
                            HespaKernels::TGCpp(ctx, groups, p.data(), &pl, &pr);
                            HespaKernels::OscillatorKernelFor(vectorType, kernel)(ctx, groups, v.data());
                            HespaKernels::VoiceKernelFor(vectorType)(ctx, groups, v.data(), &vl, &vr);
                            ASSERT_NEAR(pl, vl, 1e-5f) << "sample " << sample;
                            ASSERT_NEAR(pr, vr, 1e-5f) << "sample " << sample;
                        }
                        expectSameGroups(portable.get(), vector.get());
                    }
                }
            }
        }
    }
}

using WaveSet = HespaKernels::WaveSet;

// An oscillator kernel in its four-lane and its AVX2 form.
struct OscillatorForms {
    const char* name;
    WaveSet set;
    int entry; // kernel table entry 0-8, or -1 for Jaspin's synced pairs
    HespaTG::VcoKernel fourLane;
    HespaTG::VcoKernel avx2;
};

// The four-lane kernel table entries 0-6 (plain, cross-modulation and sync) with the
// waveforms of a set, and their AVX2 forms.
template <WaveSet Set> void addModeKernels(const char* name, std::vector<OscillatorForms>& forms) {
    using namespace velmar::sorvik::plugin::hespa::vector_oscillator_kernels;
    using W = SetWaves4<Set>;
    const HespaTG::VcoKernel fourLane[7] = {&PlainVector<W>,
                                            &ModulatedVector<W, false, true, false>,
                                            &ModulatedVector<W, true, true, false>,
                                            &ModulatedVector<W, true, false, false>,
                                            &ModulatedVector<W, false, true, true>,
                                            &ModulatedVector<W, true, true, true>,
                                            &ModulatedVector<W, true, false, true>};
    for (int entry = 0; entry < 7; ++entry)
        forms.push_back({name, Set, entry, fourLane[entry], HespaKernels::Avx2OscillatorKernel(Set, entry)});
}

std::vector<OscillatorForms> oscillatorForms() {
    using namespace velmar::sorvik::plugin::hespa::vector_oscillator_kernels;
    std::vector<OscillatorForms> forms;
    addModeKernels<WaveSet::kHespa>("Hespa", forms);
    addModeKernels<WaveSet::kHespaSine>("Hespa with a sine", forms);
    addModeKernels<WaveSet::kSoltra>("Soltra", forms);
    forms.push_back({"Jaspin synced pairs", WaveSet::kJaspin, -1,
                     &SyncPairsVector<SetWaves4<WaveSet::kJaspin>>, HespaKernels::Avx2SyncPairsKernel()});
    // VPM: Hespa's (a sine at step 4, carriers at a quarter) and Soltra's (three quarters).
    forms.push_back({"Hespa VPM", WaveSet::kHespaSine, 8, HespaKernels::OscillatorKernelFor(3, 8),
                     HespaKernels::Avx2OscillatorKernel(WaveSet::kHespa, 8)});
    forms.push_back({"Soltra VPM", WaveSet::kSoltra, 8,
                     [](const HespaTG::KERNEL_CONTEXT& ctx, int groups, Group* const* group) noexcept {
                         VpmVector<SetWaves4<WaveSet::kSoltra>>(ctx, groups, group, 0.75f);
                     },
                     HespaKernels::Avx2OscillatorKernel(WaveSet::kSoltra, 7)});
    return forms;
}

// A voice kernel in its four-lane and its AVX2 form.
struct VoiceForms {
    const char* name;
    HespaTG::VoiceKernel fourLane;
    HespaTG::VoiceKernel avx2;
};

// The AVX2 oscillator and voice kernels, in turn and in one pass, leave every group and sum
// bit for bit as the four-lane kernels do, for every oscillator mode of every waveform set
// and Jaspin's synced pairs, every waveform, every filter type, the family's
// voice kernel and the one with the limiter, pairs, a group left over and a lone group, with
// no VCO heard in one group of a pair; and so does the one-pass kernel over runs.
TEST(HespaVectorKernels, Avx2KernelsEqualTheFourLaneKernelsBitForBit) {
    if (velmar::ostin::core::math::vector_type() != 4)
        GTEST_SKIP() << "no AVX2";
    auto four = std::make_unique<Group[]>(kGroups);
    auto eight = std::make_unique<Group[]>(kGroups);
    auto onePass = std::make_unique<Group[]>(kGroups);
    const VoiceForms voiceForms[] = {
        {"family's", HespaKernels::VoiceKernelFor(3), HespaKernels::VoiceKernelFor(4)},
        {"limiter", &velmar::sorvik::plugin::hespa::vector_oscillator_kernels::LimiterTGVector,
         HespaKernels::Avx2LimiterVoiceKernel()}};
    for (const OscillatorForms& osc : oscillatorForms()) {
        for (const VoiceForms& voice : voiceForms) {
            for (int waveform = 0; waveform < 5; ++waveform) {
                for (int filter = 0; filter < 6; ++filter) {
                    for (const int groups : {kGroups, kGroups - 1, 1}) {
                        SCOPED_TRACE(testing::Message() << osc.name << " kernel " << osc.entry << " voice "
                                                        << voice.name << " waveform " << waveform
                                                        << " filter " << filter << " groups " << groups);
                        randomGroups(four.get(), uint32_t(31 * filter + 7 * waveform + 3 * osc.entry +
                                                          groups + 1000 * int(osc.set)));
                        // Nothing heard in the first group: its mix is +0, whatever the second hears.
                        for (HespaTG::Ramp& unheard : four[0].vcoLevel)
                            for (int lane = 0; lane < 4; ++lane)
                                unheard.value[lane] = unheard.target[lane] = unheard.step[lane] = 0.0f;
                        // Jaspin's masters are computed for modulation alone where the depth is not
                        // 0: at odd waveform steps nothing in the first group needs them. VPM's
                        // modulators are heard there alone, a depth of 0 that moves nothing.
                        if (waveform % 2 == 1)
                            for (int lane = 0; lane < 4; ++lane)
                                four[0].xmodAmount[lane] = 0.0f;
                        else
                            four[0].vcoLevel[1].value[0] = 0.5f;
                        // Levels that stand through a run in both groups of the last pair: VCO 3
                        // heard there, VCO 4 not.
                        for (const int gi : {3, 4})
                            for (int lane = 0; lane < 4; ++lane) {
                                four[gi].vcoLevel[2].target[lane] = four[gi].vcoLevel[2].value[lane];
                                four[gi].vcoLevel[3].value[lane] = four[gi].vcoLevel[3].target[lane] = 0.0f;
                            }
                        std::memcpy(static_cast<void*>(eight.get()), four.get(), sizeof(Group) * kGroups);
                        std::memcpy(static_cast<void*>(onePass.get()), four.get(), sizeof(Group) * kGroups);
                        const HespaTG::KERNEL_CONTEXT ctx = contextFor(waveform, filter);
                        const auto a = pointers(four);
                        const auto b = pointers(eight);
                        const auto c = pointers(onePass);
                        const HespaTG::VoiceKernel both = HespaKernels::OnePassKernel(osc.avx2, voice.avx2);
                        ASSERT_NE(both, nullptr);
                        for (int sample = 0; sample < 64; ++sample) {
                            float al = 0.0f, ar = 0.0f, bl = 0.0f, br = 0.0f;
                            osc.fourLane(ctx, groups, a.data());
                            osc.avx2(ctx, groups, b.data());
                            ASSERT_EQ(std::memcmp(static_cast<const void*>(four.get()), eight.get(),
                                                  sizeof(Group) * kGroups),
                                      0)
                                << "oscillators, sample " << sample;
                            voice.fourLane(ctx, groups, a.data(), &al, &ar);
                            voice.avx2(ctx, groups, b.data(), &bl, &br);
                            ASSERT_EQ(std::memcmp(&al, &bl, 4), 0) << "sample " << sample;
                            ASSERT_EQ(std::memcmp(&ar, &br, 4), 0) << "sample " << sample;
                            float cl = 0.0f, cr = 0.0f;
                            both(ctx, groups, c.data(), &cl, &cr);
                            ASSERT_EQ(std::memcmp(&al, &cl, 4), 0) << "one pass, sample " << sample;
                            ASSERT_EQ(std::memcmp(&ar, &cr, 4), 0) << "one pass, sample " << sample;
                        }
                        ASSERT_EQ(std::memcmp(static_cast<const void*>(four.get()), eight.get(),
                                              sizeof(Group) * kGroups),
                                  0);
                        ASSERT_EQ(std::memcmp(static_cast<const void*>(four.get()), onePass.get(),
                                              sizeof(Group) * kGroups),
                                  0);
                        // The one-pass kernel over runs (one sample, then a run past the run
                        // kernel's chunk of 64) against the same kernel sample by sample.
                        std::memcpy(static_cast<void*>(eight.get()), onePass.get(), sizeof(Group) * kGroups);
                        constexpr int kRunSamples = 71;
                        float sampleL[kRunSamples], sampleR[kRunSamples], runL[kRunSamples], runR[kRunSamples];
                        for (int sample = 0; sample < kRunSamples; ++sample)
                            both(ctx, groups, c.data(), &sampleL[sample], &sampleR[sample]);
                        const HespaTG::RunKernel run = HespaKernels::OnePassRunKernel(osc.avx2, voice.avx2);
                        ASSERT_NE(run, nullptr);
                        run(ctx, groups, b.data(), runL, runR, 1);
                        run(ctx, groups, b.data(), runL + 1, runR + 1, kRunSamples - 1);
                        ASSERT_EQ(std::memcmp(sampleL, runL, sizeof runL), 0) << "run";
                        ASSERT_EQ(std::memcmp(sampleR, runR, sizeof runR), 0) << "run";
                        ASSERT_EQ(std::memcmp(static_cast<const void*>(onePass.get()), eight.get(),
                                              sizeof(Group) * kGroups),
                                  0)
                            << "run";
                    }
                }
            }
        }
    }
    for (int kernel = 0; kernel < 7; ++kernel)
        EXPECT_EQ(HespaKernels::OscillatorKernelFor(4, kernel),
                  HespaKernels::Avx2OscillatorKernel(WaveSet::kHespa, kernel));
    // Only the AVX2 voice kernels have a one-pass form.
    EXPECT_EQ(HespaKernels::OnePassKernel(HespaKernels::Avx2OscillatorKernel(WaveSet::kHespa, 0),
                                          HespaKernels::VoiceKernelFor(3)),
              nullptr);
    EXPECT_EQ(HespaKernels::OnePassRunKernel(HespaKernels::Avx2OscillatorKernel(WaveSet::kHespa, 0),
                                             HespaKernels::VoiceKernelFor(3)),
              nullptr);
    EXPECT_EQ(
        HespaKernels::OnePassKernel(HespaKernels::OscillatorKernelFor(3, 0), HespaKernels::VoiceKernelFor(4)),
        nullptr);
}

} // namespace

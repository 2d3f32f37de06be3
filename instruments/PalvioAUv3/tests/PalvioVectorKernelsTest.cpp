#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <random>
#include <vector>

#include "PalvioAUv3/PalvioKernels.h"

using velmar::sorvik::plugin::palvio::PalvioKernels;
using velmar::sorvik::plugin::palvio::PalvioTG;

namespace {

constexpr int kGroups = 4;
constexpr int kSamples = 600;

// The VCO that is at level 0 in every lane of group gi.
constexpr int SilentVco(int gi) {
    return (gi + 2) % 4;
}

struct VectorKernelBench {
    std::vector<int16_t> pcm;
    PalvioTG::KERNEL_CONTEXT ctx;
    std::unique_ptr<PalvioTG::VOICE_PARAM[]> scalar = std::make_unique<PalvioTG::VOICE_PARAM[]>(kGroups);
    std::unique_ptr<PalvioTG::VOICE_PARAM[]> vector = std::make_unique<PalvioTG::VOICE_PARAM[]>(kGroups);

    // Groups with random phases, pitches, levels, ramps and filter states; group 0 has
    // four lanes active, group 1 two, group 2 none and group 3 one (a lone voice). One VCO
    // of each group is at level 0: VCO 3 of group 0, 4 of group 1, 2 of group 3.
    VectorKernelBench(int waveformBase, int filterType, unsigned seed) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        std::uniform_int_distribution<int32_t> any(INT32_MIN, INT32_MAX);
        pcm.resize(4000);
        for (size_t i = 0; i < pcm.size(); ++i)
            pcm[i] = int16_t(20000.0 * std::sin(double(i) * 0.05));
        for (int k = 0; k < 4; ++k) {
            ctx.pcm[k] = pcm.data();
            ctx.pcmFrames[k] = uint32_t(pcm.size());
            ctx.waveform[k] = (waveformBase + k) % 5;
            ctx.semitone[k] = k == 1 ? 3 : 0;
        }
        ctx.filterType = filterType;
        for (int gi = 0; gi < kGroups; ++gi) {
            PalvioTG::VOICE_PARAM& g = scalar[gi];
            static constexpr uint32_t kActive[kGroups] = {15u, 0b1010u, 0u, 0b0100u};
            g.activeMask = kActive[gi];
            for (int lane = 0; lane < 4; ++lane) {
                for (int k = 0; k < 4; ++k) {
                    g.vcoPhase[k][lane] = any(rng);
                    g.vcoIncrement[k][lane] = int32_t(unit(rng) * 9.0e7f) + 1000;
                    g.vcoEdge[k][lane] = 2147483648.0f / float(g.vcoIncrement[k][lane]) / 128.0f;
                    g.vcoTriShape[k][lane] = -0.3f * unit(rng);
                    g.vcoPulseWidth[k][lane] = unit(rng);
                    const bool silent = k == SilentVco(gi);
                    g.vcoLevel[k].value[lane] = silent ? 0.0f : unit(rng);
                    g.vcoLevel[k].target[lane] = silent ? 0.0f : unit(rng);
                    g.vcoLevel[k].step[lane] = silent ? 0.0f : (unit(rng) - 0.5f) * 0.01f;
                    g.pcmPosition[k][lane] = int64_t(unit(rng) * 100.0f) * 8192;
                    g.pcmStep[k][lane] = uint32_t(unit(rng) * 20000.0f);
                    g.pcmLoopStep[k][lane] = int32_t(unit(rng) * 20000.0f);
                    g.pcmLoopStart[k][lane] = 200;
                    g.pcmEnd[k][lane] = lane == 3 ? 150 : 900;
                }
                g.xmodAmount[lane] = 0.9f * unit(rng);
                g.noiseState[lane] = uint32_t(any(rng));
                g.mixGain[lane] = 1.0f + 3.0f * unit(rng);
                for (PalvioTG::Ramp* r :
                     {&g.noiseLevel, &g.filterDrive, &g.cutoff, &g.resonance, &g.gainLeft, &g.gainRight}) {
                    r->value[lane] = unit(rng) * 0.5f;
                    r->target[lane] = unit(rng) * 0.5f;
                    r->step[lane] = (unit(rng) - 0.5f) * 0.002f;
                }
                g.svfBand[lane] = unit(rng) - 0.5f;
                g.svfLow[lane] = unit(rng) - 0.5f;
                g.pole3[lane] = unit(rng) - 0.5f;
                g.pole4[lane] = unit(rng) - 0.5f;
                for (auto& s : g.sr4Stage)
                    s[lane] = unit(rng) - 0.5f;
                for (auto& s : g.vq40Stage)
                    s[lane] = unit(rng) - 0.5f;
            }
            vector[gi] = g;
        }
    }

    void pointers(std::unique_ptr<PalvioTG::VOICE_PARAM[]>& groups, PalvioTG::VOICE_PARAM* (&out)[kGroups]) {
        for (int gi = 0; gi < kGroups; ++gi)
            out[gi] = &groups[gi];
    }
};

// Equal within float rounding. The voice kernel also runs the silent lanes of a group,
// whose mix (never refreshed by the oscillators) may run off to infinity or NaN: the
// same in both kernels.
void expectClose(const float (&a)[4], const float (&b)[4], const char* what, int sample) {
    for (int lane = 0; lane < 4; ++lane) {
        if ((std::isnan(a[lane]) && std::isnan(b[lane])) || (std::isinf(a[lane]) && a[lane] == b[lane]))
            continue;
        ASSERT_NEAR(a[lane], b[lane], 1e-5f * (1.0f + std::fabs(a[lane])))
            << what << " lane " << lane << " sample " << sample;
    }
}

void expectSameGroups(const VectorKernelBench& b, int sample) {
    for (int gi = 0; gi < kGroups; ++gi) {
        const PalvioTG::VOICE_PARAM& s = b.scalar[gi];
        const PalvioTG::VOICE_PARAM& v = b.vector[gi];
        ASSERT_EQ(std::memcmp(s.vcoPhase, v.vcoPhase, sizeof s.vcoPhase), 0) << "phases, sample " << sample;
        ASSERT_EQ(std::memcmp(s.pcmPosition, v.pcmPosition, sizeof s.pcmPosition), 0)
            << "PCM, sample " << sample;
        ASSERT_EQ(std::memcmp(s.noiseState, v.noiseState, sizeof s.noiseState), 0)
            << "noise, sample " << sample;
        expectClose(s.oscMix, v.oscMix, "mix", sample);
        expectClose(s.svfLow, v.svfLow, "low", sample);
        expectClose(s.pole4, v.pole4, "pole 4", sample);
        expectClose(s.sr4Stage[3], v.sr4Stage[3], "SR4", sample);
        expectClose(s.vq40Stage[1], v.vq40Stage[1], "VQ40", sample);
        expectClose(s.gainLeft.value, v.gainLeft.value, "gain", sample);
    }
}

} // namespace

// Every oscillator kernel of the table, with every waveform on every VCO position, and
// every filter type: the vector kernels follow the portable ones sample by sample.
TEST(PalvioVectorKernels, FollowThePortableKernelsForEveryKernelWaveformAndFilter) {
    constexpr int kVector = 3;
    for (int kernel = 0; kernel < 9; ++kernel) {
        for (int waveformBase = 0; waveformBase < 5; ++waveformBase) {
            const int filterType = (kernel + waveformBase) % 6;
            SCOPED_TRACE(testing::Message() << "kernel " << kernel << " waveforms from " << waveformBase
                                            << " filter " << filterType);
            VectorKernelBench b(waveformBase, filterType, unsigned(kernel * 31 + waveformBase));
            PalvioTG::VOICE_PARAM* s[kGroups];
            PalvioTG::VOICE_PARAM* v[kGroups];
            b.pointers(b.scalar, s);
            b.pointers(b.vector, v);
            const auto scalarOsc = PalvioKernels::OscillatorKernel(kernel);
            const auto vectorOsc = PalvioKernels::OscillatorKernel(kernel, kVector);
            ASSERT_NE(scalarOsc, vectorOsc);
            for (int i = 0; i < kSamples; ++i) {
                float sl = 0.0f, sr = 0.0f, vl = 0.0f, vr = 0.0f;
                scalarOsc(b.ctx, kGroups, s);
                PalvioKernels::VoiceKernelFor(0)(b.ctx, kGroups, s, &sl, &sr);
                vectorOsc(b.ctx, kGroups, v);
                PalvioKernels::VoiceKernelFor(kVector)(b.ctx, kGroups, v, &vl, &vr);
                ASSERT_NEAR(sl, vl, 1e-5f * (1.0f + std::fabs(sl))) << "sample " << i;
                ASSERT_NEAR(sr, vr, 1e-5f * (1.0f + std::fabs(sr))) << "sample " << i;
                expectSameGroups(b, i);
            }
        }
    }
}

// The one-pass plain kernel renders exactly what the two vector kernels do in turn.
TEST(PalvioVectorKernels, OnePassPlainKernelEqualsOscillatorThenVoiceKernel) {
    for (int filterType = 0; filterType < 6; ++filterType) {
        VectorKernelBench b(filterType % 5, filterType, unsigned(100 + filterType));
        PalvioTG::VOICE_PARAM* s[kGroups];
        PalvioTG::VOICE_PARAM* v[kGroups];
        b.pointers(b.scalar, s);
        b.pointers(b.vector, v);
        for (int i = 0; i < kSamples; ++i) {
            float sl = 0.0f, sr = 0.0f, vl = 0.0f, vr = 0.0f;
            PalvioKernels::VcoVector(b.ctx, kGroups, s);
            PalvioKernels::TGVector(b.ctx, kGroups, s, &sl, &sr);
            PalvioKernels::VcoTGVector(b.ctx, kGroups, v, &vl, &vr);
            ASSERT_EQ(sl, vl) << "filter " << filterType << " sample " << i;
            ASSERT_EQ(sr, vr) << "filter " << filterType << " sample " << i;
        }
    }
}

// A VCO at level 0 that modulates nothing is skipped: its waveform's shape cannot change
// the output, while its phase still moves. A master at level 0 in the cross-modulation
// modes still moves its slave, so there its shape does change the slave's phase.
TEST(PalvioVectorKernels, SilentVcoShapeChangesNothingUnlessItModulates) {
    for (int vectorType : {0, 3}) {
        for (int kernel = 0; kernel < 9; ++kernel) {
            const bool masterModulates = kernel == 1 || kernel == 2; // the double cross-modulation modes
            SCOPED_TRACE(testing::Message() << "vector type " << vectorType << " kernel " << kernel);
            VectorKernelBench a(1, kernel % 6, unsigned(500 + kernel));
            VectorKernelBench b(1, kernel % 6, unsigned(500 + kernel));
            for (int gi = 0; gi < kGroups; ++gi) {
                PalvioTG::VOICE_PARAM& g = b.scalar[gi];
                const int k = SilentVco(gi);
                for (int lane = 0; lane < 4; ++lane) {
                    g.vcoEdge[k][lane] *= 3.0f;
                    g.vcoTriShape[k][lane] = -0.3f - g.vcoTriShape[k][lane];
                    g.vcoPulseWidth[k][lane] = 1.0f - g.vcoPulseWidth[k][lane];
                }
            }
            PalvioTG::VOICE_PARAM* pa[kGroups];
            PalvioTG::VOICE_PARAM* pb[kGroups];
            a.pointers(a.scalar, pa);
            b.pointers(b.scalar, pb);
            const auto osc = PalvioKernels::OscillatorKernel(kernel, vectorType);
            const auto voice = PalvioKernels::VoiceKernelFor(vectorType);
            bool slaveMoved = false;
            for (int i = 0; i < kSamples; ++i) {
                float al = 0.0f, ar = 0.0f, bl = 0.0f, br = 0.0f;
                osc(a.ctx, kGroups, pa);
                voice(a.ctx, kGroups, pa, &al, &ar);
                osc(b.ctx, kGroups, pb);
                voice(b.ctx, kGroups, pb, &bl, &br);
                slaveMoved = slaveMoved || std::memcmp(a.scalar[0].vcoPhase[3], b.scalar[0].vcoPhase[3],
                                                       sizeof a.scalar[0].vcoPhase[3]) != 0;
                if (masterModulates)
                    continue;
                ASSERT_EQ(al, bl) << "sample " << i;
                ASSERT_EQ(ar, br) << "sample " << i;
                for (int gi = 0; gi < kGroups; ++gi)
                    ASSERT_EQ(std::memcmp(a.scalar[gi].vcoPhase, b.scalar[gi].vcoPhase,
                                          sizeof a.scalar[gi].vcoPhase),
                              0)
                        << "group " << gi << " sample " << i;
            }
            EXPECT_EQ(slaveMoved, masterModulates);
        }
    }
}

TEST(PalvioVectorKernels, VectorTypesSelectTheirKernels) {
    for (int type : {2, 3, 4})
        EXPECT_EQ(PalvioKernels::PlainOscillatorKernel(type), &PalvioKernels::VcoVector);
    for (int type : {2, 3}) {
        EXPECT_EQ(PalvioKernels::VoiceKernelFor(type), &PalvioKernels::TGVector);
        EXPECT_EQ(PalvioKernels::OnePassKernelFor(type), &PalvioKernels::VcoTGVector);
    }
    EXPECT_EQ(PalvioKernels::VoiceKernelFor(4), &PalvioKernels::TGAvx2);
    EXPECT_EQ(PalvioKernels::OnePassKernelFor(4), &PalvioKernels::VcoTGAvx2);
    for (int type : {0, 1, 5}) {
        EXPECT_EQ(PalvioKernels::PlainOscillatorKernel(type), &PalvioKernels::VcoCpp);
        EXPECT_EQ(PalvioKernels::VoiceKernelFor(type), &PalvioKernels::TGCpp);
        EXPECT_EQ(PalvioKernels::OscillatorKernel(8, type), &PalvioKernels::VcoVPMDouble);
    }
}

// The AVX2 kernels, two groups per step, leave every group and both sums bit for bit as
// the four-lane kernels do: pairs of full, partly filled and lone groups, a group left
// over, inactive groups in between, a VCO at level 0 in one group of a pair and not in
// the other, every oscillator kernel ahead of the voice kernel, every filter type. So does
// the run of the plain kernel over the sounding groups, pair by pair, in runs across and
// within its chunks of samples.
TEST(PalvioVectorKernels, Avx2KernelsEqualTheFourLaneKernelsBitForBit) {
    if (!__builtin_cpu_supports("avx2"))
        GTEST_SKIP() << "no AVX2";
    // Group orders over two benches' groups: 0-3 and 4-7, each full, two lanes, none, lone.
    // Groups g and g + 4 share their VCO at level 0, so in the last two orders pairs have a
    // VCO unheard in both groups.
    const std::vector<std::vector<int>> orders = {{0, 1, 2, 3, 4, 5, 6, 7}, {3, 0}, {1}, {6, 3, 1, 0, 5},
                                                  {0, 7, 1, 4, 3, 5},       {7, 2, 4}, {0, 4}, {1, 5, 3, 7}};
    for (int kernel = 0; kernel < 9; ++kernel) {
        for (int waveformBase = 0; waveformBase < 5; ++waveformBase) {
            const int filterType = (kernel + waveformBase) % 6;
            for (size_t o = 0; o < orders.size(); ++o) {
                SCOPED_TRACE(testing::Message() << "kernel " << kernel << " waveforms from " << waveformBase
                                                << " filter " << filterType << " order " << o);
                // Four-lane and eight-lane runs start from the same groups.
                const unsigned seed = unsigned(kernel * 31 + waveformBase);
                VectorKernelBench four[2] = {{waveformBase, filterType, seed}, {waveformBase, filterType, seed + 7}};
                VectorKernelBench eight[2] = {{waveformBase, filterType, seed}, {waveformBase, filterType, seed + 7}};
                std::vector<PalvioTG::VOICE_PARAM*> f, e;
                for (int gi : orders[o]) {
                    f.push_back(&four[gi / kGroups].vector[gi % kGroups]);
                    e.push_back(&eight[gi / kGroups].vector[gi % kGroups]);
                }
                const int n = int(f.size());
                const PalvioTG::KERNEL_CONTEXT& ctx = four[0].ctx;
                const auto osc = PalvioKernels::OscillatorKernel(kernel, 3);
                for (int i = 0; i < 200; ++i) {
                    float fl = 0.0f, fr = 0.0f, el = 0.0f, er = 0.0f;
                    if (kernel == 0 && i % 2 == 0) {
                        PalvioKernels::VcoTGVector(ctx, n, f.data(), &fl, &fr);
                        PalvioKernels::VcoTGAvx2(ctx, n, e.data(), &el, &er);
                    } else {
                        osc(ctx, n, f.data());
                        PalvioKernels::TGVector(ctx, n, f.data(), &fl, &fr);
                        osc(ctx, n, e.data());
                        PalvioKernels::TGAvx2(ctx, n, e.data(), &el, &er);
                    }
                    ASSERT_EQ(std::memcmp(&fl, &el, sizeof fl), 0) << "left, sample " << i;
                    ASSERT_EQ(std::memcmp(&fr, &er, sizeof fr), 0) << "right, sample " << i;
                    for (int gi = 0; gi < 2 * kGroups; ++gi)
                        ASSERT_EQ(std::memcmp(&four[gi / kGroups].vector[gi % kGroups],
                                              &eight[gi / kGroups].vector[gi % kGroups], sizeof(PalvioTG::VOICE_PARAM)),
                                  0)
                            << "group " << gi << " sample " << i;
                }
                if (kernel != 0)
                    continue;
                VectorKernelBench each[2] = {{waveformBase, filterType, seed}, {waveformBase, filterType, seed + 7}};
                VectorKernelBench runs[2] = {{waveformBase, filterType, seed}, {waveformBase, filterType, seed + 7}};
                std::vector<PalvioTG::VOICE_PARAM*> s, r;
                for (int gi : orders[o])
                    if (PalvioKernels::Sounding(each[gi / kGroups].vector[gi % kGroups])) {
                        s.push_back(&each[gi / kGroups].vector[gi % kGroups]);
                        r.push_back(&runs[gi / kGroups].vector[gi % kGroups]);
                    }
                if (s.size() < 2)
                    continue;
                float left[200], right[200];
                for (int at = 0, length = 1; at < 200; at += length, length = length * 3 + 2) {
                    length = std::min(length, 200 - at);
                    PalvioKernels::PairedGroupsRun(ctx, int(r.size()), r.data(), length, &left[at], &right[at]);
                    for (int i = at; i < at + length; ++i) {
                        float l = 0.0f, rr = 0.0f;
                        PalvioKernels::VcoTGAvx2(ctx, int(s.size()), s.data(), &l, &rr);
                        ASSERT_EQ(std::memcmp(&l, &left[i], sizeof l), 0) << "run, left, sample " << i;
                        ASSERT_EQ(std::memcmp(&rr, &right[i], sizeof rr), 0) << "run, right, sample " << i;
                    }
                    for (int gi = 0; gi < 2 * kGroups; ++gi)
                        ASSERT_EQ(std::memcmp(&each[gi / kGroups].vector[gi % kGroups],
                                              &runs[gi / kGroups].vector[gi % kGroups], sizeof(PalvioTG::VOICE_PARAM)),
                                  0)
                            << "run, group " << gi << " after sample " << at + length;
                }
            }
        }
    }
}

// A pair run whose ramps all settle (at the run's start, or some samples in, as after a
// control update) holds their values for the rest of the run: sample by sample it gives
// what the per-sample kernel gives, for every waveform and filter type.
TEST(PalvioVectorKernels, PairRunsWithSettledRampsEqualThePerSampleKernel) {
    if (!__builtin_cpu_supports("avx2"))
        GTEST_SKIP() << "no AVX2";
    for (int waveformBase = 0; waveformBase < 5; ++waveformBase)
        for (int filterType = 0; filterType < 6; ++filterType)
            for (int settleWithin : {0, 1, 9}) {
                SCOPED_TRACE(testing::Message()
                             << "waveforms from " << waveformBase << " filter " << filterType
                             << " ramps settled within " << settleWithin << " samples");
                const unsigned seed = unsigned(100 + waveformBase * 6 + filterType);
                VectorKernelBench each[2] = {{waveformBase, filterType, seed},
                                             {waveformBase, filterType, seed + 3}};
                VectorKernelBench runs[2] = {{waveformBase, filterType, seed},
                                             {waveformBase, filterType, seed + 3}};
                std::vector<PalvioTG::VOICE_PARAM*> s, r;
                for (int gi = 0; gi < 2 * kGroups; ++gi) {
                    for (VectorKernelBench* b : {&each[gi / kGroups], &runs[gi / kGroups]}) {
                        PalvioTG::VOICE_PARAM& g = b->vector[gi % kGroups];
                        int ramp = 0;
                        for (PalvioTG::Ramp* x :
                             {&g.filterDrive, &g.resonance, &g.vcoLevel[0], &g.vcoLevel[1], &g.vcoLevel[2],
                              &g.vcoLevel[3], &g.gainLeft, &g.gainRight, &g.cutoff, &g.noiseLevel}) {
                            for (int lane = 0; lane < 4; ++lane) {
                                const int steps =
                                    settleWithin == 0 ? 0 : (gi + lane + ramp) % (settleWithin + 1);
                                x->step[lane] = x->value[lane] == 0.0f ? 0.0f : 0.001f;
                                x->target[lane] = x->value[lane] + float(steps) * x->step[lane];
                            }
                            ++ramp;
                        }
                    }
                    if (PalvioKernels::Sounding(each[gi / kGroups].vector[gi % kGroups])) {
                        s.push_back(&each[gi / kGroups].vector[gi % kGroups]);
                        r.push_back(&runs[gi / kGroups].vector[gi % kGroups]);
                    }
                }
                const PalvioTG::KERNEL_CONTEXT& ctx = each[0].ctx;
                // Runs of two and of three pairs.
                for (int groups : {4, int(s.size())}) {
                    float left[128], right[128];
                    for (int at = 0, length = 64; at < 128; at += length, length = 128 - at) {
                        PalvioKernels::PairedGroupsRun(ctx, groups, r.data(), length, &left[at], &right[at]);
                        for (int i = at; i < at + length; ++i) {
                            float l = 0.0f, rr = 0.0f;
                            PalvioKernels::VcoTGAvx2(ctx, groups, s.data(), &l, &rr);
                            ASSERT_EQ(std::memcmp(&l, &left[i], sizeof l), 0) << "left, sample " << i;
                            ASSERT_EQ(std::memcmp(&rr, &right[i], sizeof rr), 0) << "right, sample " << i;
                        }
                        for (int gi = 0; gi < 2 * kGroups; ++gi)
                            ASSERT_EQ(std::memcmp(&each[gi / kGroups].vector[gi % kGroups],
                                                  &runs[gi / kGroups].vector[gi % kGroups],
                                                  sizeof(PalvioTG::VOICE_PARAM)),
                                      0)
                                << "group " << gi << " after sample " << at + length;
                    }
                }
            }
}

namespace {

// A PCM oscillator's zone as a lane plays it.
struct PcmZone {
    int64_t position;
    uint32_t step;
    int32_t loopStep;
    uint32_t loopStart, end;
};

// Zones that loop, hold their last sample, or come from damaged records.
constexpr PcmZone kPcmZones[] = {
    {0, 6001, 7003, 200, 900},                              // looped, under a frame a sample
    {100 * 8192, 30001, 25003, 300, 320},                   // a short loop, several frames a sample
    {50 * 8192, 8192, 8192, 0, 120},                        // looped from the start
    {2998 * 8192 + 5001, 151, 151, 10, 5000},               // an end past the buffer
    {300 * 8192, 12001, 0, 400, 400},                       // no loop: holds its last sample
    {-5 * 8192, 9001, 9001, 100, 500},                      // a position before the buffer
    {-(int64_t(1) << 45) + 3 * 8192, 9000, 9000, 100, 500}, // far before it, low bits in range
    {0, 200001, 150001, 100, 103},                          // past a whole loop each sample
    {int64_t(1) << 46, 5001, 5001, 0, 10},                  // a position past 32 bits of frames
};

// Zones in a buffer of 2^19 frames, where positions pass 2^31. With five lanes and one in
// the groups below, VCOs 1 and 3 of the first pair take the 32-bit pair step.
constexpr uint32_t kLongFrames = (1u << 19) + 1;
constexpr PcmZone kLongZones[] = {
    {(int64_t(1) << 31) + 5001, 9001, 7001, 262200, 262400},           // past 2^31, into its loop
    {(int64_t(1) << 32) - 40 * 8192, 30001, 25003, 100, (1u << 19) - 5}, // loops back from below 2^32
    {90 * 8192 + 17, 6001, 7003, 100, 400},                            // into its loop
    {5 * 8192, 8192, 8192, 0, 120},                                    // looped from the start
    {300 * 8192, 12001, 0, 400, 400},                                  // holds its last sample
    {(int64_t(1) << 32) - 3 * 8192, 8192, 8192, 0, (1u << 19) - 2},    // from the top to the start
    {(int64_t(1) << 32) - 10 * 8192, 12001, 0, 1u << 19, 1u << 19},    // ends at 2^32
};

constexpr int kPcmGroups = 3;

// Three groups (four lanes, two, one) playing PCM on every VCO, lanes on the zones above
// (kAhead: the first five only, so whole groups stay ahead of the buffer's start and take
// the AVX2 kernel's vector step). VCO 1 is heard
// in every lane, VCO 2 in none, VCO 3 in lanes 1 and 3; VCO 4's level ramps down to 0
// within the run.
struct PcmBench {
    std::vector<int16_t> pcm[4];
    PalvioTG::KERNEL_CONTEXT ctx;
    std::unique_ptr<PalvioTG::VOICE_PARAM[]> groups = std::make_unique<PalvioTG::VOICE_PARAM[]>(kPcmGroups);
    PalvioTG::VOICE_PARAM* pointers[kPcmGroups] = {};

    enum Variant { kEveryZone, kMissingBuffers, kAhead, kLong, kDoubled, kNearlyDoubled };
    static constexpr Variant kVariants[] = {kEveryZone, kMissingBuffers, kAhead,
                                            kLong,      kDoubled,        kNearlyDoubled};
    static const char* Name(Variant v) {
        return v == kEveryZone       ? "every zone"
               : v == kAhead         ? "no position behind the buffer"
               : v == kLong          ? "positions past 2^31"
               : v == kDoubled       ? "VCO 3 doubling VCO 1"
               : v == kNearlyDoubled ? "VCO 3 doubling VCO 1 but in one lane"
                                     : "missing";
    }

    // kMissingBuffers: VCO 3 without a buffer and VCO 4 with one frame. kLong: buffers of
    // 2^19 frames and the long zones, VCO 3 unheard in the first group only.
    explicit PcmBench(Variant variant) {
        for (int k = 0; k < 4; ++k) {
            pcm[k].resize(variant == kLong ? kLongFrames : 3000 + 1000 * size_t(k));
            for (size_t i = 0; i < pcm[k].size(); ++i)
                pcm[k][i] =
                    int16_t(32767.0 * std::sin(double(i) * (0.03 + 0.01 * k)) * (i % 7 == 0 ? 0.0 : 1.0));
            ctx.pcm[k] = pcm[k].data();
            ctx.pcmFrames[k] = uint32_t(pcm[k].size());
            ctx.waveform[k] = PalvioKernels::kWavePCM;
        }
        if (variant == kMissingBuffers) {
            ctx.pcm[2] = nullptr;
            ctx.pcmFrames[3] = 1;
        }
        ctx.filterType = 1;
        static constexpr uint32_t kActive[kPcmGroups] = {15u, 0b0110u, 0b1000u};
        for (int gi = 0; gi < kPcmGroups; ++gi) {
            PalvioTG::VOICE_PARAM& g = groups[gi];
            pointers[gi] = &g;
            g.activeMask = kActive[gi];
            for (int lane = 0; lane < 4; ++lane) {
                for (int k = 0; k < 4; ++k) {
                    const size_t zones = variant == kAhead  ? 5
                                         : variant == kLong ? std::size(kLongZones)
                                                            : std::size(kPcmZones);
                    const PcmZone& z =
                        (variant == kLong ? kLongZones : kPcmZones)[size_t(gi * 16 + k * 4 + lane) % zones];
                    g.pcmPosition[k][lane] = z.position;
                    g.pcmStep[k][lane] = z.step;
                    g.pcmLoopStep[k][lane] = z.loopStep;
                    g.pcmLoopStart[k][lane] = z.loopStart;
                    g.pcmEnd[k][lane] = z.end;
                    g.vcoIncrement[k][lane] = 30000000 + 1000000 * k + 77 * lane;
                }
                g.vcoLevel[0].value[lane] = g.vcoLevel[0].target[lane] = 0.8f;
                g.vcoLevel[2].value[lane] = g.vcoLevel[2].target[lane] =
                    lane % 2 == 1 && (variant != kLong || gi != 0) ? 0.6f : 0.0f;
                g.vcoLevel[3].value[lane] = 0.05f;
                g.vcoLevel[3].step[lane] = -0.001f;
                g.xmodAmount[lane] = 0.4f;
                g.mixGain[lane] = 1.0f;
                g.noiseState[lane] = 777u + uint32_t(lane);
                for (PalvioTG::Ramp* r : {&g.filterDrive, &g.cutoff, &g.resonance, &g.gainLeft, &g.gainRight})
                    r->value[lane] = r->target[lane] = 0.4f;
                g.noiseLevel.value[lane] = g.noiseLevel.target[lane] = 0.001f;
            }
        }
        // kDoubled: VCO 3 plays VCO 1's buffer from the same zones and positions, as a
        // doubled oscillator does; kNearlyDoubled: one lane of the second group a step apart.
        if (variant == kDoubled || variant == kNearlyDoubled) {
            ctx.pcm[2] = ctx.pcm[0];
            ctx.pcmFrames[2] = ctx.pcmFrames[0];
            for (int gi = 0; gi < kPcmGroups; ++gi) {
                PalvioTG::VOICE_PARAM& g = groups[gi];
                std::copy(std::begin(g.pcmPosition[0]), std::end(g.pcmPosition[0]), g.pcmPosition[2]);
                std::copy(std::begin(g.pcmStep[0]), std::end(g.pcmStep[0]), g.pcmStep[2]);
                std::copy(std::begin(g.pcmLoopStep[0]), std::end(g.pcmLoopStep[0]), g.pcmLoopStep[2]);
                std::copy(std::begin(g.pcmLoopStart[0]), std::end(g.pcmLoopStart[0]), g.pcmLoopStart[2]);
                std::copy(std::begin(g.pcmEnd[0]), std::end(g.pcmEnd[0]), g.pcmEnd[2]);
            }
            if (variant == kNearlyDoubled)
                groups[1].pcmPosition[2][2] += groups[1].pcmStep[2][2];
        }
    }
};

void expectSamePcm(const PcmBench& a, const PcmBench& b, int sample) {
    for (int gi = 0; gi < kPcmGroups; ++gi) {
        ASSERT_EQ(
            std::memcmp(a.groups[gi].pcmPosition, b.groups[gi].pcmPosition, sizeof a.groups[gi].pcmPosition),
            0)
            << "positions of group " << gi << ", sample " << sample;
        // Equal as numbers: a lane at level 0 beside heard lanes adds 0 x sample in the
        // vector kernels, whose sign may differ from the portable kernels' 0.
        for (int lane = 0; lane < 4; ++lane)
            ASSERT_EQ(a.groups[gi].oscMix[lane], b.groups[gi].oscMix[lane])
                << "mix of group " << gi << " lane " << lane << ", sample " << sample;
    }
}

} // namespace

// The PCM oscillators of the vector kernels (the fetch inlined, unheard VCOs only moving)
// against the portable GenerateOscPCM, for every oscillator kernel but VPM, with zones that
// loop, end, or come from damaged records, a missing buffer and a one-frame buffer.
TEST(PalvioVectorKernels, PcmOscillatorsEqualThePortableKernels) {
    for (PcmBench::Variant variant : PcmBench::kVariants) {
        for (int kernel = 0; kernel < 7; ++kernel) {
            SCOPED_TRACE(testing::Message() << "kernel " << kernel << ", " << PcmBench::Name(variant));
            PcmBench portable(variant), vector(variant);
            const auto scalarOsc = PalvioKernels::OscillatorKernel(kernel);
            const auto vectorOsc = PalvioKernels::OscillatorKernel(kernel, 3);
            bool moved = false;
            for (int i = 0; i < 300; ++i) {
                scalarOsc(portable.ctx, kPcmGroups, portable.pointers);
                vectorOsc(vector.ctx, kPcmGroups, vector.pointers);
                // The level ramps move as the voice kernel would move them.
                for (PcmBench* b : {&portable, &vector})
                    for (int gi = 0; gi < kPcmGroups; ++gi)
                        for (int lane = 0; lane < 4; ++lane) {
                            PalvioTG::Ramp& r = b->groups[gi].vcoLevel[3];
                            r.value[lane] =
                                PalvioKernels::RampStep(r.value[lane], r.target[lane], r.step[lane]);
                        }
                expectSamePcm(portable, vector, i);
                moved = moved || vector.groups[0].oscMix[0] != 0.0f;
            }
            EXPECT_TRUE(moved);
        }
    }
}

// With PCM on every VCO the one-pass kernels (four lanes, AVX2 pairs) render bit for bit
// what the four-lane oscillator and voice kernels render, and so do a run of one group
// against that group rendered sample by sample and a run of all three groups pair by pair,
// its unheard VCO moved ahead over each run, against the AVX2 kernel sample by sample.
TEST(PalvioVectorKernels, PcmOnePassPairedAndRunKernelsEqualTheFourLaneKernels) {
    const bool avx2 = __builtin_cpu_supports("avx2");
    for (PcmBench::Variant variant : PcmBench::kVariants) {
        for (int filterType = 0; filterType < 6; ++filterType) {
            SCOPED_TRACE(testing::Message() << "filter " << filterType << ", " << PcmBench::Name(variant));
            PcmBench reference(variant), onePass(variant), paired(variant);
            for (PcmBench* b : {&reference, &onePass, &paired})
                b->ctx.filterType = filterType;
            for (int i = 0; i < 300; ++i) {
                float rl = 0.0f, rr = 0.0f, ol = 0.0f, orr = 0.0f, pl = 0.0f, pr = 0.0f;
                PalvioKernels::VcoVector(reference.ctx, kPcmGroups, reference.pointers);
                PalvioKernels::TGVector(reference.ctx, kPcmGroups, reference.pointers, &rl, &rr);
                PalvioKernels::VcoTGVector(onePass.ctx, kPcmGroups, onePass.pointers, &ol, &orr);
                ASSERT_EQ(std::memcmp(&rl, &ol, sizeof rl), 0) << "one pass, sample " << i;
                ASSERT_EQ(std::memcmp(&rr, &orr, sizeof rr), 0) << "one pass, sample " << i;
                if (avx2) {
                    PalvioKernels::VcoTGAvx2(paired.ctx, kPcmGroups, paired.pointers, &pl, &pr);
                    ASSERT_EQ(std::memcmp(&rl, &pl, sizeof rl), 0) << "paired, sample " << i;
                    ASSERT_EQ(std::memcmp(&rr, &pr, sizeof rr), 0) << "paired, sample " << i;
                }
            }
            for (int gi = 0; gi < kPcmGroups; ++gi) {
                ASSERT_EQ(
                    std::memcmp(&reference.groups[gi], &onePass.groups[gi], sizeof(PalvioTG::VOICE_PARAM)), 0)
                    << "one pass, group " << gi;
                if (avx2) {
                    ASSERT_EQ(
                        std::memcmp(&reference.groups[gi], &paired.groups[gi], sizeof(PalvioTG::VOICE_PARAM)),
                        0)
                        << "paired, group " << gi;
                }
            }

            // All three groups in runs of 37 samples and a shorter last one; VCO 2 (level 0 in
            // every lane) moves ahead of each run.
            if (avx2) {
                PcmBench each(variant), run(variant);
                each.ctx.filterType = run.ctx.filterType = filterType;
                constexpr int kFrames = 300;
                std::vector<float> left(kFrames), right(kFrames);
                for (int at = 0; at < kFrames; at += 37) {
                    const int n = std::min(37, kFrames - at);
                    ASSERT_TRUE(PalvioKernels::MovePcmAhead(run.ctx, kPcmGroups, run.pointers, n));
                    PalvioKernels::PairedGroupsRun(run.ctx, kPcmGroups, run.pointers, n, &left[at], &right[at]);
                    PalvioKernels::ClearPcmAhead(kPcmGroups, run.pointers);
                }
                for (int i = 0; i < kFrames; ++i) {
                    float l = 0.0f, r = 0.0f;
                    PalvioKernels::VcoTGAvx2(each.ctx, kPcmGroups, each.pointers, &l, &r);
                    ASSERT_EQ(std::memcmp(&l, &left[i], sizeof l), 0) << "pair run, sample " << i;
                    ASSERT_EQ(std::memcmp(&r, &right[i], sizeof r), 0) << "pair run, sample " << i;
                }
                for (int gi = 0; gi < kPcmGroups; ++gi)
                    ASSERT_EQ(std::memcmp(&each.groups[gi], &run.groups[gi], sizeof(PalvioTG::VOICE_PARAM)), 0)
                        << "pair run, group " << gi;
            }

            // Each group alone: runs of 37 samples and a shorter last one.
            for (int gi = 0; gi < kPcmGroups; ++gi) {
                PcmBench single(variant), run(variant);
                single.ctx.filterType = run.ctx.filterType = filterType;
                PalvioTG::VOICE_PARAM* one[] = {&single.groups[gi]};
                constexpr int kFrames = 300;
                std::vector<float> left(kFrames), right(kFrames);
                for (int at = 0; at < kFrames; at += 37)
                    PalvioKernels::LoneGroupRun(run.ctx, run.groups[gi], std::min(37, kFrames - at),
                                                &left[at], &right[at]);
                for (int i = 0; i < kFrames; ++i) {
                    float l = 0.0f, r = 0.0f;
                    PalvioKernels::VcoTGVector(single.ctx, 1, one, &l, &r);
                    ASSERT_EQ(std::memcmp(&l, &left[i], sizeof l), 0)
                        << "run of group " << gi << ", sample " << i;
                    ASSERT_EQ(std::memcmp(&r, &right[i], sizeof r), 0)
                        << "run of group " << gi << ", sample " << i;
                }
                ASSERT_EQ(std::memcmp(&single.groups[gi], &run.groups[gi], sizeof(PalvioTG::VOICE_PARAM)), 0)
                    << "run of group " << gi;
            }
        }
    }
}

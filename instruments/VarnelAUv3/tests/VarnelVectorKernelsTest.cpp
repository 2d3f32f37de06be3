#include "VarnelAUv3/VASmoothPitchTG.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace velmar::quenrel;

namespace {

void randomRamp(LaneRamp& r, std::mt19937& random, float lo, float hi)
{
    std::uniform_real_distribution<float> value(lo, hi);
    for (int l = 0; l < kLanes; ++l) {
        r.current[l] = value(random);
        r.target[l] = value(random);
        r.step[l] = (r.target[l] - r.current[l]) / 16.0f;
        // Some lanes step by less than their value's rounding: active, but standing still.
        if (random() % 5 == 0)
            r.step[l] = r.current[l] * 1e-9f;
        r.active[l] = random() % 4 != 0;
    }
}

// Random but plausible states for two groups with some lanes idle.
void randomGroups(VOICE_PARAM* groups[2], std::mt19937& random, const VarnelRateTables& t)
{
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int g = 0; g < 2; ++g) {
        VOICE_PARAM& v = *groups[g];
        v.activeLanes = g == 0 ? 0b1011u : 0b0110u;
        randomRamp(v.cutoff, random, 0.01f, 0.45f);
        randomRamp(v.trim, random, 0.2f, 1.0f);
        randomRamp(v.resonance, random, 0.0f, 0.9f);
        for (auto& level : v.vcoLevel)
            randomRamp(level, random, 0.0f, 0.33f);
        randomRamp(v.noiseLevel, random, 0.0f, 0.2f);
        randomRamp(v.leftGain, random, 0.0f, 1.0f);
        randomRamp(v.rightGain, random, 0.0f, 1.0f);
        for (int l = 0; l < kLanes; ++l) {
            v.noiseRegister[l] = uint32_t(random());
            v.oscMix[l] = unit(random);
            v.driveGain[l] = 1.0f + 3.0f * std::fabs(unit(random));
            v.vq40Feedback[l] = t.vq40Feedback[size_t(random() % 129)];
            for (auto& state : v.filter)
                state[l] = 0.2f * unit(random);
        }
    }
}

// The four-lane voice kernel matches the portable one, sample by sample, for every filter type.
TEST(VarnelVectorKernels, VoiceKernelMatchesThePortableOneForEveryFilter)
{
    VASmoothPitchTG tg;
    std::mt19937 random(11);
    for (int type = 0; type < 6; ++type) {
        tg.vcfType = type;
        auto scalar0 = std::make_unique<VOICE_PARAM>();
        auto scalar1 = std::make_unique<VOICE_PARAM>();
        VOICE_PARAM* scalar[2] = {scalar0.get(), scalar1.get()};
        randomGroups(scalar, random, tg.Tables());
        auto vector0 = std::make_unique<VOICE_PARAM>(*scalar0);
        auto vector1 = std::make_unique<VOICE_PARAM>(*scalar1);
        VOICE_PARAM* vector[2] = {vector0.get(), vector1.get()};
        for (int i = 0; i < 64; ++i) {
            float sl = 0, sr = 0, vl = 0, vr = 0;
            tg.TG(2, scalar, sl, sr);
            tg.TGVector(2, vector, vl, vr);
            ASSERT_NEAR(vl, sl, 1e-5f * (1.0f + std::fabs(sl))) << "type " << type << " sample " << i;
            ASSERT_NEAR(vr, sr, 1e-5f * (1.0f + std::fabs(sr))) << "type " << type << " sample " << i;
            for (int g = 0; g < 2; ++g)
                for (int l = 0; l < kLanes; ++l) {
                    ASSERT_EQ(vector[g]->noiseRegister[l], scalar[g]->noiseRegister[l]);
                    ASSERT_EQ(vector[g]->cutoff.active[l], scalar[g]->cutoff.active[l]);
                    for (int s = 0; s < 5; ++s)
                        ASSERT_NEAR(vector[g]->filter[s][l], scalar[g]->filter[s][l], 1e-5f)
                            << "type " << type << " state " << s;
                }
        }
    }
}

// The VQ40 loop's limiter passes lanes through where its gains are 1 without reading its
// table, in four lanes and in pairs: small held signals, one group that leaves that range
// in one lane and comes back, and a NaN in an idle lane, leave every group as the portable
// kernel's table reads do.
TEST(VarnelVectorKernels, Vq40LimiterLeavesSmallSignalsAsThePortableKernel)
{
    VASmoothPitchTG tg;
    tg.vcfType = VASmoothPitchTG::VQ40;
    std::mt19937 random(23);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    constexpr int kGroups = 3;
    std::unique_ptr<VOICE_PARAM> groups[3][kGroups];
    for (auto& kernel : groups)
        for (auto& g : kernel)
            g = std::make_unique<VOICE_PARAM>();
    for (int g = 0; g < kGroups; g += 2) {
        VOICE_PARAM* two[2] = {groups[0][g].get(), groups[0][std::min(g + 1, kGroups - 1)].get()};
        randomGroups(two, random, tg.Tables());
    }
    for (int g = 0; g < kGroups; ++g) {
        VOICE_PARAM& v = *groups[0][g];
        v.activeLanes = g == 2 ? 0b0111u : 0xFu;
        for (int l = 0; l < kLanes; ++l) {
            for (auto& level : v.vcoLevel)
                level.Set(l, 0.0f);
            v.noiseLevel.Set(l, 0.02f);
            v.oscMix[l] = 0.0f;
            v.driveGain[l] = 1.0f;
            for (auto& state : v.filter)
                state[l] = 0.004f * unit(random);
        }
    }
    // Lane 1 of group 1 starts past the unity range and decays into it.
    groups[0][1]->filter[2][1] = 0.3f;
    groups[0][2]->filter[2][3] = std::nanf("");
    for (int g = 0; g < kGroups; ++g) {
        *groups[1][g] = *groups[0][g];
        *groups[2][g] = *groups[0][g];
    }
    VOICE_PARAM* portable[kGroups];
    VOICE_PARAM* four[kGroups];
    VOICE_PARAM* pairs[kGroups];
    for (int g = 0; g < kGroups; ++g) {
        portable[g] = groups[0][g].get();
        four[g] = groups[1][g].get();
        pairs[g] = groups[2][g].get();
    }
    int within = 0;
    for (int i = 0; i < 256; ++i) {
        bool allWithin = true;
        for (int l = 0; l < kLanes; ++l)
            allWithin &= std::fabs(portable[0]->filter[1][l] + portable[0]->filter[2][l]) < 0.04f;
        within += allWithin;
        float pl = 0, pr = 0, fl = 0, fr = 0, al = 0, ar = 0;
        tg.Vco(kGroups, portable);
        tg.TG(kGroups, portable, pl, pr);
        tg.SetAvx2Kernels(false);
        tg.VcoTGVectorRun(0, kGroups, four, 1, &fl, &fr);
        tg.SetAvx2Kernels(true);
        tg.VcoTGVectorRun(0, kGroups, pairs, 1, &al, &ar);
        const std::string where = "sample " + std::to_string(i);
        // The portable kernel sums the lanes in another order, so its output agrees to
        // rounding; the two vector kernels' sums agree bit for bit.
        ASSERT_NEAR(fl, pl, 1e-6f) << where;
        ASSERT_NEAR(fr, pr, 1e-6f) << where;
        ASSERT_EQ(std::bit_cast<uint32_t>(al), std::bit_cast<uint32_t>(fl)) << where;
        ASSERT_EQ(std::bit_cast<uint32_t>(ar), std::bit_cast<uint32_t>(fr)) << where;
        for (int g = 0; g < kGroups; ++g)
            for (int l = 0; l < kLanes; ++l)
                if (portable[g]->activeLanes & (1u << l))
                    for (int s = 0; s < 5; ++s) {
                        const uint32_t expected = std::bit_cast<uint32_t>(portable[g]->filter[s][l]);
                        ASSERT_EQ(std::bit_cast<uint32_t>(four[g]->filter[s][l]), expected)
                            << where << " four lanes, group " << g << " lane " << l << " state " << s;
                        ASSERT_EQ(std::bit_cast<uint32_t>(pairs[g]->filter[s][l]), expected)
                            << where << " pairs, group " << g << " lane " << l << " state " << s;
                    }
    }
    EXPECT_GT(within, 128);
}

} // namespace

namespace {

// Random oscillator states of one group: table rows and phases anywhere, pulse waves, sync
// ratios that wrap several cycles, cross-modulation that runs backwards, and `silent` VCOs at
// level 0 in every lane (the kernels leave their reads out). Lane 2 of VCO 3 has no table
// unless `tables` says every lane has one.
void randomOscillators(VOICE_PARAM& v, uint32_t lanes, unsigned silent, std::mt19937& random,
                       const VarnelRateTables& t, bool tables = false) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    v.activeLanes = lanes;
    for (int l = 0; l < kLanes; ++l) {
        v.crossModDepth[l] = 0.9f * unit(random);
        for (int k = 0; k < kVcos; ++k) {
            v.table[k][l] = random() % 2 ? t.fSawTBL.data() : t.fTriTBL.data();
            v.tableRow[k][l] = int32_t(random() % kWaveRows) * kWaveRowLength;
            v.tablePhase[k][l] = 2047.9f * unit(random);
            v.tableIncrement[k][l] = 400.0f * unit(random) * unit(random);
            v.pulseFlag[k][l] = random() % 2;
            v.pulseOffset[k][l] = 2047.0f * unit(random);
            v.windowRow[k][l] = int32_t(random() % kWaveRows) * kWaveRowLength;
            v.windowAmount[k][l] = unit(random);
            v.syncRatio[k][l] = 6.0f * unit(random);
            v.vcoLevel[k].Set(l, silent & (1u << k) ? 0.0f : 0.333333f * unit(random));
        }
        v.oscMix[l] = unit(random);
    }
    if (!tables)
        v.table[3][2] = nullptr;
}

// Every byte of the group but the oscillator mix, which the vector kernels may leave as a
// zero of the other sign where a silent VCO's product was left out.
void expectSameGroup(const VOICE_PARAM& vector, const VOICE_PARAM& scalar, const std::string& where) {
    VOICE_PARAM a = vector;
    VOICE_PARAM b = scalar;
    for (int l = 0; l < kLanes; ++l) {
        ASSERT_EQ(a.oscMix[l], b.oscMix[l]) << where << " lane " << l;
        a.oscMix[l] = b.oscMix[l] = 0.0f;
    }
    ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << where;
}

// The four-lane oscillator kernels leave every group exactly as the portable kernel of the
// same mode does, sample by sample, heard and silent VCOs alike.
TEST(VarnelVectorKernels, OscillatorKernelsMatchThePortableOnesBitForBit) {
    VASmoothPitchTG tg;
    std::mt19937 random(5);
    const uint32_t laneSets[] = {0b1111u, 0b1011u, 0b0110u, 0b0001u};
    const unsigned silentSets[] = {0u, 0b0010u, 0b0101u, 0b1110u, 0b1111u};
    for (int mode = 0; mode <= 8; ++mode)
        for (unsigned silent : silentSets) {
            std::vector<std::unique_ptr<VOICE_PARAM>> scalar, vector;
            std::vector<VOICE_PARAM*> s, v;
            for (uint32_t lanes : laneSets) {
                scalar.push_back(std::make_unique<VOICE_PARAM>());
                randomOscillators(*scalar.back(), lanes, silent, random, tg.Tables());
                vector.push_back(std::make_unique<VOICE_PARAM>(*scalar.back()));
                s.push_back(scalar.back().get());
                v.push_back(vector.back().get());
            }
            const auto kernel = VASmoothPitchTG::OscillatorKernel(mode);
            for (int i = 0; i < 300; ++i) {
                (tg.*kernel)(int(s.size()), s.data());
                tg.OscillatorsVector(mode, int(v.size()), v.data());
                for (size_t g = 0; g < s.size(); ++g)
                    expectSameGroup(*v[g], *s[g],
                                    "mode " + std::to_string(mode) + " silent " + std::to_string(silent) +
                                        " sample " + std::to_string(i) + " group " + std::to_string(g));
                if (HasFatalFailure())
                    return;
            }
        }
}

// One pass per group over oscillators and voice kernel gives the output and state of the
// two four-lane kernels run in turn, for every mode and filter type, over partly filled
// and full groups and a group left over, four lanes at a time and (on AVX2) in pairs of groups;
// and runs of several samples (which find settled ramps, heard VCOs and pulses once) give
// what the one-pass kernel gives sample by sample, ramps landing and levels reaching 0 inside
// a run included.
TEST(VarnelVectorKernels, OnePassKernelEqualsOscillatorsThenVoiceKernel) {
    VASmoothPitchTG tg;
    std::mt19937 random(9);
    for (bool avx2 : {false, true})
        for (int mode = 0; mode <= 8; ++mode)
            for (int type = 0; type < 6; ++type)
                for (int count : {2, 3, 4}) {
                    tg.vcfType = type;
                    tg.SetAvx2Kernels(avx2);
                    std::vector<std::unique_ptr<VOICE_PARAM>> twoPass;
                    std::vector<VOICE_PARAM*> a;
                    for (int g = 0; g < count; g += 2) {
                        twoPass.push_back(std::make_unique<VOICE_PARAM>());
                        twoPass.push_back(std::make_unique<VOICE_PARAM>());
                        VOICE_PARAM* pair[2] = {twoPass[size_t(g)].get(), twoPass[size_t(g + 1)].get()};
                        randomGroups(pair, random, tg.Tables());
                    }
                    twoPass.resize(size_t(count));
                    for (int g = 0; g < count; ++g) {
                        VOICE_PARAM& v = *twoPass[size_t(g)];
                        // Groups 2 and 3 are full; group 1 hears VCO 3 in no lane. Groups 0 and 1
                        // read only the rate's tables, which pairs read by gathers from a common
                        // base; the rows of zeros of groups 2 and 3 may lie too far from them.
                        const uint32_t lanes = g >= 2 ? 0xFu : v.activeLanes;
                        randomOscillators(v, lanes, g == 1 ? 0b0100u : 0u, random, tg.Tables(), g < 2);
                        a.push_back(&v);
                    }
                    // In every lane of the first group VCO 2 fades to 0 and VCO 3 rises from 0
                    // within the runs.
                    for (int l = 0; l < kLanes; ++l) {
                        twoPass[0]->vcoLevel[1].current[l] = 0.01f;
                        twoPass[0]->vcoLevel[1].Aim(l, 0.0f, 9.0f);
                        twoPass[0]->vcoLevel[2].Set(l, 0.0f);
                        twoPass[0]->vcoLevel[2].Aim(l, 0.2f, 30.0f);
                    }
                    std::vector<std::unique_ptr<VOICE_PARAM>> onePass, runs;
                    std::vector<VOICE_PARAM*> b, c;
                    for (const auto& v : twoPass) {
                        onePass.push_back(std::make_unique<VOICE_PARAM>(*v));
                        b.push_back(onePass.back().get());
                        runs.push_back(std::make_unique<VOICE_PARAM>(*v));
                        c.push_back(runs.back().get());
                    }
                    std::vector<float> left(64), right(64);
                    for (int i = 0; i < 64; ++i) {
                        float al = 0, ar = 0, bl = 0, br = 0;
                        tg.OscillatorsVector(mode, count, a.data());
                        tg.TGVector(count, a.data(), al, ar);
                        tg.VcoTGVector(mode, count, b.data(), bl, br);
                        left[size_t(i)] = bl;
                        right[size_t(i)] = br;
                        const std::string where = std::string(avx2 ? "pairs " : "four lanes ") + "mode " +
                                                  std::to_string(mode) + " type " + std::to_string(type) +
                                                  " groups " + std::to_string(count) + " sample " +
                                                  std::to_string(i);
                        ASSERT_EQ(std::bit_cast<uint32_t>(bl), std::bit_cast<uint32_t>(al)) << where;
                        ASSERT_EQ(std::bit_cast<uint32_t>(br), std::bit_cast<uint32_t>(ar)) << where;
                        for (int g = 0; g < count; ++g)
                            ASSERT_EQ(std::memcmp(a[size_t(g)], b[size_t(g)], sizeof(VOICE_PARAM)), 0)
                                << where;
                    }
                    std::vector<float> runLeft(64), runRight(64);
                    int done = 0;
                    for (int frames : {5, 1, 21, 37}) {
                        tg.VcoTGVectorRun(mode, count, c.data(), frames, runLeft.data() + done,
                                          runRight.data() + done);
                        done += frames;
                    }
                    const std::string where = std::string(avx2 ? "pairs " : "four lanes ") + "runs mode " +
                                              std::to_string(mode) + " type " + std::to_string(type) +
                                              " groups " + std::to_string(count);
                    for (int i = 0; i < 64; ++i) {
                        ASSERT_EQ(std::bit_cast<uint32_t>(runLeft[size_t(i)]),
                                  std::bit_cast<uint32_t>(left[size_t(i)]))
                            << where << " sample " << i;
                        ASSERT_EQ(std::bit_cast<uint32_t>(runRight[size_t(i)]),
                                  std::bit_cast<uint32_t>(right[size_t(i)]))
                            << where << " sample " << i;
                    }
                    for (int g = 0; g < count; ++g)
                        ASSERT_EQ(std::memcmp(b[size_t(g)], c[size_t(g)], sizeof(VOICE_PARAM)), 0) << where;
                }
}

} // namespace

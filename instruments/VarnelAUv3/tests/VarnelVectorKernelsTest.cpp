#include "VarnelAUv3/VASmoothPitchTG.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

using namespace velmar::quenrel;

namespace {

void randomRamp(LaneRamp& r, std::mt19937& random, float lo, float hi)
{
    std::uniform_real_distribution<float> value(lo, hi);
    for (int l = 0; l < kLanes; ++l) {
        r.current[l] = value(random);
        r.target[l] = value(random);
        r.step[l] = (r.target[l] - r.current[l]) / 16.0f;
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

} // namespace

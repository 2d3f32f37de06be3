// The synthesized factory samples carry no offset into the pad engine: every hit, in every
// character, is centred and peaks where normalize puts it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "FactorySampleSet.h"
#include "PadSampleSynth.h"

namespace {

using namespace pad_samples;

TEST(PadSampleSynth, EveryHitIsCentredAtItsPeak) {
    for (int hit = 0; hit <= int(Hit::Metal); ++hit)
        for (int character = 0; character < 4; ++character) {
            const Mono sound = synthesize(Hit(hit), character);
            ASSERT_FALSE(sound.empty()) << hit;
            double sum = 0.0;
            float peak = 0.0f;
            for (float v : sound) {
                sum += v;
                peak = std::max(peak, std::fabs(v));
            }
            EXPECT_LT(std::fabs(sum / double(sound.size())), 0.001) << "hit " << hit << " character " << character;
            EXPECT_NEAR(peak, 0.9f, 1e-4f) << "hit " << hit << " character " << character;
        }
}

TEST(PadSampleSynth, NormalizeTakesAwayAnOffset) {
    Mono sound(kRate, 0.0f);
    for (size_t i = 0; i < sound.size(); ++i)
        sound[i] = 0.3f + 0.2f * std::sin(2.0f * 3.14159265f * 220.0f * float(i) / kRate);
    normalize(sound);
    double late = 0.0;
    for (size_t i = kRate / 2; i < sound.size(); ++i)
        late += sound[i];
    EXPECT_LT(std::fabs(late / double(kRate / 2)), 1e-3);
}

// A crushed loop keeps its 6-bit steps on the loud part of each hit, but a hit's tail fades
// out below the first step (1/32) instead of falling from it to silence in one sample.
TEST(PadSampleSynth, ACrushedLoopsHitsFadeOutWithoutAStepToSilence) {
    const FactorySample sample =
        loop({"Loops/Test.wav", 120, 3, {{Hit::Kick, "x...............", 0, 1}}, 0, true});
    float peak = 0.0f, step = 0.0f;
    for (size_t i = 1; i < sample.frames; ++i) {
        const float now = sample.pcm[2 * i], before = sample.pcm[2 * (i - 1)];
        peak = std::max(peak, std::fabs(now));
        if (now == 0.0f && before != 0.0f)
            step = std::max(step, std::fabs(before));
    }
    ASSERT_GT(peak, 0.5f);
    EXPECT_LT(step, 0.5f / 32.0f);
}

} // namespace

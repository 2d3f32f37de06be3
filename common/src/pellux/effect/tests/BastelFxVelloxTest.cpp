#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "pellux/effect/BastelFxVellox.h"

using velmar::pellux::effect::BastelEffect;
using velmar::pellux::effect::BastelFxVellox;

namespace {

// Runs `frames` frames of a constant input and returns the last left and right outputs.
std::pair<float, float> run(BastelFxVellox& fx, float left, float right, unsigned frames) {
    std::vector<float> l(frames, left), r(frames, right);
    float* io[2] = {l.data(), r.data()};
    fx.Process(io, frames);
    return {l.back(), r.back()};
}

} // namespace

TEST(BastelFxVellox, SilentUntilALevelIsSet) {
    BastelFxVellox fx;
    fx.SetParameter(BastelFxVellox::kGain, 64);
    auto [l, r] = run(fx, 0.5f, -0.5f, 4000);
    EXPECT_EQ(l, 0.0f);
    EXPECT_EQ(r, 0.0f);
}

TEST(BastelFxVellox, GainZeroPassesTheInputTimesTheLevelLimitedToFullScale) {
    BastelFxVellox fx;
    fx.SetParameter(BastelFxVellox::kLevel, 127);
    auto [l, r] = run(fx, 0.25f, -1.5f, 20000);
    // The float glide settles a few units of the last place below its target.
    EXPECT_NEAR(l, 0.25f, 1e-5f);
    EXPECT_NEAR(r, -1.0f, 1e-4f);
    EXPECT_GE(r, -1.0f);
}

TEST(BastelFxVellox, FullGainSaturatesAsymmetrically) {
    BastelFxVellox fx;
    fx.SetParameter(BastelFxVellox::kGain, 127);
    fx.SetParameter(BastelFxVellox::kLevel, 127);
    auto [l, r] = run(fx, 40.0f, -40.0f, 20000);
    // A large input is limited to 1 by the dry share; at full blend only the curve is left.
    EXPECT_NEAR(l, 0.755f, 1e-3f);
    EXPECT_NEAR(r, -0.765f, 1e-3f);
}

TEST(BastelFxVellox, SettingsGlideWithASevenMillisecondTimeConstant) {
    BastelFxVellox fx;
    fx.SetParameter(BastelFxVellox::kLevel, 127);
    // After one time constant (1 / 0.0031 frames) about 63 % of the step is done.
    run(fx, 0.0f, 0.0f, 321);
    EXPECT_NEAR(fx.level(), 1.0f - std::exp(-1.0f), 0.01f);
    fx.Reset();
    EXPECT_NEAR(fx.level(), 1.0f - std::exp(-1.0f), 0.01f);
}

TEST(BastelFxVellox, ParameterIdsAndValueWrapping) {
    struct Case {
        int id, value, answer;
        float drive, blend, level;
    };
    const Case cases[] = {
        {2, 127, 127, 0.25f, 1.0f, 0.0f},
        {2, 128 + 64, 64, 64.0f / 127 * 0.25f, 64.0f / 127, 0.0f},
        {3, 64, 64, 0.0f, 0.0f, 64.0f * 64 / (127.0f * 127)},
        {4, 100, 0, 0.0f, 0.0f, 0.0f},
        {0, 100, 0, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        BastelFxVellox fx;
        EXPECT_EQ(fx.SetParameter(c.id, c.value), c.answer) << c.id << " " << c.value;
        // Long enough to arrive at the targets.
        run(fx, 0.0f, 0.0f, 20000);
        EXPECT_NEAR(fx.drive(), c.drive, 1e-5f);
        EXPECT_NEAR(fx.blend(), c.blend, 1e-5f);
        EXPECT_NEAR(fx.level(), c.level, 1e-5f);
    }
}

TEST(BastelFxVellox, DeletedThroughTheBase) {
    std::unique_ptr<BastelEffect> fx = std::make_unique<BastelFxVellox>();
    EXPECT_EQ(fx->SetParameter(3, 127), 127);
}

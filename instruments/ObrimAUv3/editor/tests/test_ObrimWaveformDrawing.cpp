// The Obrim sample screen's envelope: ten-second fourth-power times, the pitch's speed and
// the mirrored shape of a part that plays backwards.
#include <gtest/gtest.h>

#include "ObrimWaveformDrawing.h"

namespace {

using namespace ObrimDrawing;

TEST(ObrimEnvelope, TimesArePowersOfFourOfTenSecondsAndPitchScalesThem) {
    EXPECT_FLOAT_EQ(envelopeSeconds(0.5f), 0.625f);
    EXPECT_FLOAT_EQ(envelopeSeconds(1.0f), 10.0f);
    EXPECT_FLOAT_EQ(pitchRatio(0.5f), 1.0f);
    EXPECT_NEAR(pitchRatio(0.75f), 2.0f, 1e-5f);
    EXPECT_NEAR(pitchRatio(0.25f), 0.5f, 1e-5f);

    // 1000 frames at 1000 Hz across 1000 points: a point per frame.
    const cg::Rect area{0, 1, 1000, 40};
    struct Case {
        EnvelopeValues values;
        double x0, x1, x2;
    };
    const Case cases[] = {
        // 625 ms of length, as much decay.
        {{0, 0.5f, 0.5f, 0.5f, 0}, 0, 625, 1250},
        // An octave up: twice as many frames in the same time.
        {{0, 0.5f, 0.5f, 0.75f, 0}, 0, 1250, 2500},
        // From the middle, nothing to hold or decay: no width.
        {{0.5f, 0, 0, 0.5f, 0}, 499, 499, 499},
        // Backwards: the same spans measured from the right edge.
        {{0, 0.5f, 0.5f, 0.5f, 1}, 1000, 375, -250},
        {{0.5f, 0.5f, 0, 0.5f, 1}, 501, -124, -124},
    };
    for (const Case& c : cases) {
        const EnvelopeSpan span = envelopeSpan(c.values, 1000, 1000, area);
        EXPECT_NEAR(span.x0, c.x0, 1e-9);
        EXPECT_NEAR(span.x1, c.x1, 1e-9);
        EXPECT_NEAR(span.x2, c.x2, 1e-9);
        EXPECT_EQ(span.reverse, c.values.reverse >= 0.5f);
    }
    EXPECT_EQ(envelopeImage({}, 0, 44100, {329, 51}), nullptr);
    EXPECT_NE(envelopeImage({0, 0.3f, 0.3f, 0.5f, 1}, 44100, 44100, {329, 51}), nullptr);
}

} // namespace

// Envelope timings and levels.

#include <gtest/gtest.h>

#include "padengine/AmpEG.h"

namespace {

using velmar::sorvik::plugin::corvo::AmpEG;

// Frames until the envelope reports finished (or the limit).
int framesToFinish(AmpEG& eg, int limit = 1000000) {
    // Counts from 1, so the result includes the frame on which the envelope finished; -1 means the
    // limit was reached.
    for (int i = 1; i <= limit; ++i) {
        eg.interpolateCoef();
        eg.process();
        if (eg.isFinished())
            return i;
    }
    return -1;
}

TEST(AmpEG, TurnsTimesIntoFramesAtTheEngineRate) {
    AmpEG eg(44100.0f);
    // A time of zero, or a negative one, still takes one frame. Otherwise the time is multiplied
    // by the rate and the fraction dropped: 1 ms at 44100 Hz is 44.1, so 44.
    EXPECT_EQ(eg.attackFrames(), 1u);
    eg.setAttackTime(10); // 1 ms
    EXPECT_EQ(eg.attackFrames(), 44u);
    eg.setAttackTime(20000); // Fiskel's maximum: 2 s
    EXPECT_EQ(eg.attackFrames(), 88200u);
    eg.setAttackTime(-5);
    EXPECT_EQ(eg.attackFrames(), 1u);
    eg.setSampleRate(22050.0f);
    eg.setAttackTime(10);
    EXPECT_EQ(eg.attackFrames(), 22u);
}

TEST(AmpEG, AttackRisesThenDecaysToTheSquaredSustain) {
    AmpEG eg(44100.0f);
    eg.setAttackTime(10);
    eg.setDecayTime(10);
    eg.setSustainLevel(64);
    // 64 x 32767 / 127 is about 16512.5, kept as 16512.
    EXPECT_EQ(eg.sustain(), 16512);
    eg.triggerOn();
    EXPECT_EQ(eg.envelopeGain(), 0);
    int frame = 0;
    // The frame limit ends the loop even if the attack stage never does.
    while (eg.stage() == 0 && frame < 1000) {
        eg.process();
        ++frame;
    }
    EXPECT_EQ(frame, 44);
    for (int i = 0; i < 5000; ++i) {
        eg.process();
        eg.interpolateCoef();
    }
    EXPECT_EQ(eg.stage(), 3);
    EXPECT_EQ(eg.envelopeTarget(), 8320); // (16512 / 32767)^2 x 32767
    EXPECT_NEAR(eg.getEG(), 8320, 1);

    // Levels above 127 count as 127 and negative ones as 0.
    for (auto [in, want] : {std::pair{127, 32767}, {200, 32767}, {-3, 0}, {0, 0}}) {
        eg.setSustainLevel(in);
        EXPECT_EQ(eg.sustain(), want);
    }
}

TEST(AmpEG, ZeroTimesAndSustainGiveAShortBlip) {
    AmpEG eg(44100.0f);
    eg.triggerOn();
    EXPECT_EQ(eg.envelopeGain(), 32767);
    // The first frame drops the target to 0; the ramp arrives 346 frames later.
    EXPECT_EQ(framesToFinish(eg), 1 + 346);
}

TEST(AmpEG, ReleaseStartsOnceAndFallsToSilence) {
    AmpEG eg(44100.0f);
    // Full sustain holds the note until its release; the fresh envelope of the test above finishes
    // without one.
    eg.setSustainLevel(127);
    eg.setReleaseTime(100); // 10 ms, 441 frames
    eg.triggerOff();        // before a trigger: releasing from full level
    eg.triggerOn();
    for (int i = 0; i < 100; ++i) {
        eg.process();
        eg.interpolateCoef();
    }
    EXPECT_FALSE(eg.isFinished());
    eg.triggerOff();
    eg.triggerOff();
    const int frames = framesToFinish(eg);
    // The release alone takes 441 frames; the further 600 leave room for the gain to settle at
    // silence.
    EXPECT_GT(frames, 441);
    EXPECT_LT(frames, 441 + 600);
}

} // namespace

// The drum machine's twin of the pad part: ambient mix level, float mixing limited to
// +-1, the declick on retrigger, the send clamp and regions always from the start.

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "PadFixtures.h"
#include "padengine/PadGainTables.h"
#include "padengine/XandelPCMPart.h"

namespace {

using velmar::sorvik::plugin::corvo::PadGainTables;
using XandelPart = velmar::sorvik::plugin::xandel::PCMPart;
using velmar::sorvik::plugin::xandel::XandelPCMSample;
using namespace pad_fixtures;

// Two output pairs of one frame each.
struct XandelBuses {
    // The left side of pair p is at 2 * p and the right side at 2 * p + 1, so pair 1 is data[2]
    // and data[3].
    std::array<float, 4> data{};
    std::array<float*, 4> pointers{};
    XandelBuses() {
        for (size_t c = 0; c < 4; ++c)
            pointers[c] = &data[c];
    }
    // The part adds to what the bus already holds, so a test that wants the level of a single
    // frame clears before each process call.
    void clear() { data.fill(0.0f); }
};

// A sawtooth from 0 to 19990 in steps of 10, which stays inside 16 bits. Below frame 2000 the
// value names the frame: 5990 is frame 599.
int ramp(uint32_t i) {
    return int(i % 2000) * 10;
}

std::unique_ptr<XandelPCMSample> load(const std::string& path) {
    return std::make_unique<XandelPCMSample>(path, 10.0f, false);
}

// Levels are at their maximum and the send is positive, so the sound lands on pair 1, the pair
// levelAfter() reads by default. One frame is processed before any note has been triggered.
std::unique_ptr<XandelPart> make(XandelPCMSample* sample, bool backwardRange = false) {
    auto part = std::make_unique<XandelPart>(44100.0f, 10.0f, 1, backwardRange);
    part->setSample(sample);
    part->setSustainLevel(127);
    part->setAmpLevel(127);
    part->setEffectSendSwitch(1);
    XandelBuses buses;
    part->process(buses.pointers.data(), 1);
    return part;
}

// The left output of pair `pair` after `frames` frames of a note.
float levelAfter(XandelPart& part, int frames, size_t pair = 1) {
    // The buses are cleared ahead of each frame, so the result is the output of the last frame
    // alone and not a sum over the note.
    XandelBuses buses;
    part.triggerOn(127);
    for (int i = 0; i < frames; ++i) {
        buses.clear();
        part.process(buses.pointers.data(), 1);
    }
    return buses.data[2 * pair];
}

} // namespace

TEST(XandelPCMPart, AmbientMixLevelMultipliesTheLevel) {
    auto sample = load(writeConstant("x_c8000.wav", 20000, 8000));
    const std::pair<int, int> cases[] = {{127, 127}, {127, 64}, {64, 64}, {100, 0}};
    auto full = make(sample.get());
    const float reference = levelAfter(*full, 4000);
    ASSERT_GT(reference, 0.05f);
    for (auto [level, ambient] : cases) {
        auto part = make(sample.get());
        part->setAmpLevel(level);
        part->setAmbientMixLevel(ambient);
        // The product is shifted as an integer before the division, so its truncation is part of
        // the expected value. The divisor is the same product at full scale, 32766.
        const float expected = reference *
                               float((PadGainTables::level(level) * PadGainTables::level(ambient)) >> 15) /
                               float((32767 * 32767) >> 15);
        EXPECT_NEAR(levelAfter(*part, 4000), expected, 2e-4f) << level << " " << ambient;
    }
}

TEST(XandelPCMPart, MixesInFloatAndLimitsEachBusToFullScale) {
    auto loud = load(writeConstant("x_c32767.wav", 20000, 32767));
    auto a = make(loud.get());
    auto b = make(loud.get());
    XandelBuses buses;
    a->triggerOn(127);
    b->triggerOn(127);
    for (int i = 0; i < 4000; ++i) {
        buses.clear();
        // The left side starts each frame at 0.9 and the right side at 0, so the left must be held
        // at exactly 1 while the right shows the two parts summed. The first pair must stay
        // untouched.
        buses.data[2] = 0.9f; // something already on the bus
        a->process(buses.pointers.data(), 1);
        b->process(buses.pointers.data(), 1);
    }
    EXPECT_EQ(buses.data[2], 1.0f);
    EXPECT_GT(buses.data[3], 0.6f);
    EXPECT_LE(buses.data[3], 1.0f);
    EXPECT_EQ(buses.data[0], 0.0f);
}

TEST(XandelPCMPart, NegativeSendGoesToTheFirstPair) {
    auto sample = load(writeConstant("x_c8000b.wav", 20000, 8000));
    auto part = make(sample.get());
    // Only the sign matters to the routing here: -3 selects the first pair and 5 the second.
    part->setEffectSendSwitch(-3);
    EXPECT_GT(levelAfter(*part, 4000, 0), 0.05f);
    part->setEffectSendSwitch(5);
    EXPECT_GT(levelAfter(*part, 4000, 1), 0.05f);
}

TEST(XandelPCMPart, RetriggerCarriesTheLastFrameOutThroughADeclick) {
    auto sample = load(writeRamp("x_ramp.wav", 1001, ramp));
    auto part = make(sample.get());
    XandelBuses buses;
    part->triggerOn(127);
    // 600 of the 1001 frames are played, so the part is still sounding when it is triggered again.
    for (int i = 0; i < 600; ++i)
        part->process(buses.pointers.data(), 1);
    ASSERT_TRUE(part->isPlaying());
    part->triggerOn(127);
    EXPECT_TRUE(part->declicking());
    buses.clear();
    part->process(buses.pointers.data(), 1);
    // Frame 0 of the ramp is 0: what is heard is the old frame 599 (5990) held by the fade.
    EXPECT_GT(buses.data[2], 0.5f * 5990.0f / 32767.0f * 0.3f);
    // The frame processed just above already counts. The cap of 2000 ends the loop even if the
    // fade never finishes.
    int frames = 1;
    while (part->declicking() && frames < 2000) {
        part->process(buses.pointers.data(), 1);
        ++frames;
    }
    // 15/16 every third frame takes the 23-bit fade to 0 in some 700 frames.
    EXPECT_GT(frames, 300);
    EXPECT_LT(frames, 1000);
    // A part retriggered from silence has nothing to carry.
    auto quiet = make(sample.get());
    quiet->triggerOn(127);
    EXPECT_FALSE(quiet->declicking());
}

TEST(XandelPCMPart, RegionsAreAlwaysMeasuredFromTheStart) {
    auto sample = load(writeRamp("x_ramp2.wav", 1001, ramp));
    auto part = make(sample.get(), true);
    part->setStart(0.1f);
    part->setEnd(0.5f);
    part->setDirection(1);
    part->triggerOn(127);
    // On 1001 frames, 0.1 and 0.5 fall on frames 100 and 500. Direction 1 begins at the end of the
    // region, hence 500. The part is made with backwardRange set, and the region is still counted
    // from frame 0.
    EXPECT_EQ(part->framePosition(), 500u);
    EXPECT_EQ(part->regionBegin(), 100u);
}

TEST(XandelPCMPart, NoteRepeatSwitchesWithItsType) {
    auto sample = load(writeRamp("x_ramp3.wav", 20000, ramp));
    auto part = make(sample.get());
    // At 120 beats a minute a beat lasts 22050 frames, and this repeat restarts after about a
    // quarter of it, 5512.5 frames. The 12000 frames below hold two restarts and stop before a
    // third.
    part->setNoteRepeat(XandelPart::NoteRepeatType(8));
    part->setTempo(120.0f);
    XandelBuses buses;
    part->triggerOn(100);
    int restarts = 0;
    uint32_t previous = 0;
    for (int i = 0; i < 12000; ++i) {
        part->process(buses.pointers.data(), 1);
        // Playing forward only raises the position, so a drop means the note began again.
        if (part->framePosition() < previous)
            ++restarts;
        previous = part->framePosition();
    }
    EXPECT_EQ(restarts, 2); // at 5513 and 11026
    part->setNoteRepeat(XandelPart::kRepeatOff);
    part->triggerOn(100);
    restarts = 0;
    previous = 0;
    // The sample is longer than the 12000 frames, so with the repeat off the position has no cause
    // to fall.
    for (int i = 0; i < 12000 && part->isPlaying(); ++i) {
        part->process(buses.pointers.data(), 1);
        if (part->framePosition() < previous)
            ++restarts;
        previous = part->framePosition();
    }
    EXPECT_EQ(restarts, 0);
}

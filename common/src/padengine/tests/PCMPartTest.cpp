// One pad: regions forward and backward, played length, pitch, note repeat, triggers and
// the gain tables.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "PadFixtures.h"
#include "padengine/PCMPart.h"
#include "padengine/PadGainTables.h"

namespace {

using namespace velmar::sorvik::plugin::corvo;
using namespace pad_fixtures;

// Rises by 10 a frame from 0 and starts over at frame 2000, so the peak is 19990, which still fits
// the 16-bit samples.
int frameValue(uint32_t i) {
    return int(i % 2000) * 10;
}

// One effect slot: two output pairs.
struct Buses {
    // Each bus holds a single frame, so a part may be asked for only one frame per call with these
    // pointers.
    std::array<std::array<int16_t, 1>, 4> data{};
    std::array<int16_t*, 4> pointers{};
    // The pointers lead into this object's own arrays; a copied Buses would still point at the one
    // it was copied from.
    Buses() {
        for (size_t c = 0; c < 4; ++c)
            pointers[c] = data[c].data();
    }
    void clear() {
        for (auto& d : data)
            d[0] = 0;
    }
};

// The frames a triggered part reads, one frame per call, until it stops.
std::vector<uint32_t> playedFrames(PCMPart& part) {
    // Triggers the part itself and steps it frame by frame; the cap of 100000 ends the loop for a
    // part that never stops.
    Buses buses;
    std::vector<uint32_t> frames;
    part.triggerOn(127);
    while (part.isPlaying() && frames.size() < 100000) {
        // Read before the call, because processing moves the position on.
        const uint32_t at = part.framePosition();
        // Cleared so that a nonzero value after the call was written by that call. The part may
        // already report itself stopped after its last frame, and that frame is then counted by
        // its sound.
        buses.clear();
        part.process(buses.pointers.data(), 1);
        if (part.isPlaying() || buses.data[0][0] != 0 || buses.data[1][0] != 0)
            frames.push_back(at);
    }
    return frames;
}

class PadPart : public testing::Test {
protected:
    void SetUp() override { sample_ = loadNow(writeRamp("ramp1001.wav", 1001, frameValue)); }

    // The part gets a bare pointer to the fixture's sample, which outlives it because a test's
    // locals are destroyed before the fixture.
    std::unique_ptr<PCMPart> make(bool backwardRange = false) {
        auto part = std::make_unique<PCMPart>(44100.0f, 10.0f, 1, backwardRange);
        part->setSample(sample_.get());
        part->setSustainLevel(127);
        Buses buses;
        part->process(buses.pointers.data(), 1); // takes the sample's information
        return part;
    }

    std::unique_ptr<CorvoPCMSample> sample_;
};

// Played backwards without the flag, the region keeps its place and runs from its end, 500, to its
// start, 100. With the flag, start and end are measured from the sample's last frame: 0.1 becomes
// 900 and 0.5 becomes 500. Forward play ignores the flag.
TEST_F(PadPart, PlaysItsRegionForwardAndBackward) {
    struct Case {
        int direction;
        bool flag;
        uint32_t first, last;
    } cases[] = {{0, false, 100, 500}, {1, false, 500, 100}, {1, true, 900, 500}, {0, true, 100, 500}};
    for (const Case& c : cases) {
        auto owned = make(c.flag);
        PCMPart& part = *owned;
        part.setStart(0.1f);
        part.setEnd(0.5f);
        part.setDirection(c.direction);
        const std::vector<uint32_t> frames = playedFrames(part);
        // Both edges are played: 500 - 100 + 1 = 401, and likewise from 900 down to 500.
        ASSERT_EQ(frames.size(), 401u) << c.direction << c.flag;
        EXPECT_EQ(frames.front(), c.first);
        EXPECT_EQ(frames.back(), c.last);
        EXPECT_EQ(part.getPlaybackAddress(), -1.0f);
    }
}

TEST_F(PadPart, PlayedLengthStartsTheFadeHalfWay) {
    auto owned = make();
    PCMPart& part = *owned;
    part.setStart(0.1f);
    part.setEnd(0.5f);
    part.setLength(0.5f);
    // Half of the 400 frames between 100 and 500.
    EXPECT_EQ(part.playLength(), 200u);
    Buses buses;
    part.triggerOn(100);
    while (!part.stopping())
        part.process(buses.pointers.data(), 1);
    // Stepping one frame at a time catches the exact position where the fade begins: start 100
    // plus the 200 played frames.
    EXPECT_EQ(part.framePosition(), 300u);
}

// A sample that ends while it still sounds (a take played backwards ends on its strike)
// fades out before the region's edge instead of stopping there at once.
TEST_F(PadPart, ASoundingSampleFadesOutBeforeItsRegionEnds) {
    // A constant level makes any drop in the output the part's own fade and not the sample's
    // content.
    const auto flat = loadNow(writeRamp("flat20000.wav", 20000, [](uint32_t) { return 12000; }));
    for (const int direction : {0, 1}) {
        PCMPart part(44100.0f, 10.0f, 1);
        part.setSample(flat.get());
        part.setSustainLevel(127);
        part.setDirection(direction);
        Buses buses;
        part.process(buses.pointers.data(), 1);
        part.triggerOn(127);
        std::vector<int> out;
        while (part.isPlaying() && out.size() < 100000) {
            buses.clear();
            part.process(buses.pointers.data(), 1);
            out.push_back(std::abs(int(buses.data[0][0])));
        }
        const int body = *std::max_element(out.begin(), out.end());
        // Without a clearly audible body the comparisons with fractions of it would prove nothing.
        ASSERT_GT(body, 1000) << direction;
        // The last frame it plays is far below the body: no step to silence.
        while (!out.empty() && out.back() == 0)
            out.pop_back();
        EXPECT_LT(out.back(), body / 20) << direction;
        // And the sound plays on until near the region's end.
        ASSERT_GT(out.size(), 19000u) << direction;
        // 1200 frames, about 27 ms, before the last nonzero output the sound is still above half
        // its peak, so the fade is short. The length check before it keeps the index in range.
        EXPECT_GT(out[out.size() - 1200], body / 2) << direction;
    }
}

// 4096 is the sample's own speed. 1200 cents are an octave, so the target doubles to 8192 or
// halves to 2048.
TEST_F(PadPart, PitchFollowsTransposeTuneAndTheSampleRate) {
    auto owned = make();
    PCMPart& part = *owned;
    EXPECT_EQ(part.pitchTarget(), 4096);
    part.setTranspose(1200);
    EXPECT_EQ(part.pitchTarget(), 8192);
    part.setTranspose(-1200);
    part.setTune(0);
    EXPECT_EQ(part.pitchTarget(), 2048);

    auto half = loadNow(writeConstant("c22050.wav", 100, 1000));
    PCMPart slow(88200.0f, 10.0f, 1, false);
    slow.setSample(half.get());
    Buses buses;
    slow.process(buses.pointers.data(), 1);
    // A file at half the part's rate of 88200 must be read at half speed; the tolerance of 1
    // allows for rounding.
    EXPECT_NEAR(slow.pitchTarget(), 2048, 1);
}

TEST_F(PadPart, NoteRepeatRetriggersEveryStepWhileHeld) {
    // Longer than the 20000 frames rendered below, so the sample cannot run out and a position
    // that jumps back means a new trigger.
    auto longSample = loadNow(writeRamp("ramp44100.wav", 44100, frameValue));
    PCMPart part(44100.0f, 10.0f, 1, false);
    part.setSample(longSample.get());
    part.setSustainLevel(127);
    part.setNoteRepeatType(PCMPart::NoteRepeatType(8));
    part.setNoteRepeatSwitch(true);
    part.setTempo(120.0f);
    Buses buses;
    part.process(buses.pointers.data(), 1);
    part.triggerOn(100);
    std::vector<int> restarts;
    uint32_t previous = 0;
    for (int i = 0; i < 20000; ++i) {
        part.process(buses.pointers.data(), 1);
        if (part.framePosition() < previous)
            restarts.push_back(i);
        previous = part.framePosition();
    }
    ASSERT_GE(restarts.size(), 3u);
    // At 120 beats a minute a quarter of a beat is 0.125 s, or 5512.5 frames, rounded to 5513. The
    // next gap is the same, so the half frame is not made up later.
    EXPECT_EQ(restarts[1] - restarts[0], 5513);
    EXPECT_EQ(restarts[2] - restarts[1], 5513);
    // Released, even a one-shot part fades out.
    part.triggerOff();
    // Frames have been rendered since the trigger, so the release leads to a fade, seen after one
    // more frame, and not to an immediate stop.
    part.process(buses.pointers.data(), 1);
    EXPECT_TRUE(part.stopping());
}

TEST_F(PadPart, IgnoresBadVelocitiesMutedPartsAndStopsFreshPartsAtOnce) {
    auto owned = make();
    PCMPart& part = *owned;
    // Only velocities from 1 to 127 start a note; 0 and 128 are the nearest values outside.
    for (int v : {0, 128, -1}) {
        part.triggerOn(v);
        EXPECT_FALSE(part.isPlaying()) << v;
    }
    part.setMute(1);
    part.triggerOn(100);
    EXPECT_FALSE(part.isPlaying());
    part.setMute(0);
    part.triggerOn(100);
    part.triggerOff(); // no frame rendered since the trigger
    EXPECT_FALSE(part.isPlaying());

    part.setTriggerMode(0);
    part.triggerOn(100);
    Buses buses;
    // This frame matters: a release before any frame is rendered would stop the part even as a
    // one-shot.
    part.process(buses.pointers.data(), 1);
    part.triggerOff(); // one-shot: plays on
    EXPECT_TRUE(part.isPlaying());
}

TEST_F(PadPart, SendMovesTheSoundToTheEffectPairWithinAFewFrames) {
    auto loud = loadNow(writeConstant("c8000.wav", 4000, 8000));
    PCMPart part(44100.0f, 10.0f, 1, false);
    part.setSample(loud.get());
    part.setSustainLevel(127);
    Buses buses;
    part.process(buses.pointers.data(), 1);
    part.triggerOn(127);
    // Switched after the trigger, so the sound has to move while the note is already playing.
    part.setEffectSendSwitch(1);
    for (int i = 0; i < 4; ++i) {
        // Clearing on each pass leaves only the fourth frame's output for the checks.
        buses.clear();
        part.process(buses.pointers.data(), 1);
    }
    EXPECT_EQ(buses.data[0][0], 0);
    EXPECT_GT(buses.data[2][0], 2000); // 8000 x level 101 x centre pan
}

// Level follows a square law: index 64 gives 32767 x (64/127)², about 8321. Master reaches 32767
// at 101 and goes on to 65378 at 127, nearly twice that. Indices outside the table take the
// nearest end: 500 reads as 127 and -4 as 0.
TEST(PadGainTables, HitTheirAnchors) {
    struct Anchor {
        int32_t (*table)(int) noexcept;
        int index;
        int32_t value;
    } anchors[] = {
        {PadGainTables::level, 0, 0},
        {PadGainTables::level, 1, 2},
        {PadGainTables::level, 2, 8},
        {PadGainTables::level, 3, 18},
        {PadGainTables::level, 64, 8321},
        {PadGainTables::level, 127, 32767},
        {PadGainTables::pan, 0, 0},
        {PadGainTables::pan, 1, 0},
        {PadGainTables::pan, 2, 259},
        {PadGainTables::pan, 3, 519},
        {PadGainTables::pan, 64, 16384},
        {PadGainTables::pan, 126, 32508},
        {PadGainTables::pan, 127, 32767},
        {PadGainTables::velocity, 0, 0},
        {PadGainTables::velocity, 1, 1800},
        {PadGainTables::velocity, 64, 7681},
        {PadGainTables::velocity, 100, 17597},
        {PadGainTables::velocity, 126, 32022},
        {PadGainTables::velocity, 127, 32767},
        {PadGainTables::master, 0, 0},
        {PadGainTables::master, 1, 8},
        {PadGainTables::master, 14, 327},
        {PadGainTables::master, 24, 1036},
        {PadGainTables::master, 35, 3276},
        {PadGainTables::master, 57, 10361},
        {PadGainTables::master, 101, 32767},
        {PadGainTables::master, 127, 65378},
        {PadGainTables::master, 500, 65378},
        {PadGainTables::level, -4, 0},
    };
    for (const Anchor& a : anchors)
        EXPECT_EQ(a.table(a.index), a.value) << a.index;
    // Looks for dips between the anchors. Equal neighbours are allowed, since pan is 0 at both 0
    // and 1.
    for (int i = 1; i < 128; ++i) {
        EXPECT_GE(PadGainTables::master(i), PadGainTables::master(i - 1));
        EXPECT_GE(PadGainTables::pan(i), PadGainTables::pan(i - 1));
    }
}

} // namespace

/*
 * Drives a slice player block by block and checks what it writes to the output rows and the state
 * it leaves in its voices. Tests build a loop record with makeLoop, trigger slices on a Player
 * fixture and call render, which produces 64 frames at a time and counts blocks in a cycle of
 * eight. Some settings take effect at the 512-frame update, so tests that change polyphony call
 * settle before they rely on it. The loop record is passed by pointer and has to outlive the
 * voices that play it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "CEngineREXSlicePlayer.h"

namespace {

// A loop record over the given 16-bit codes or floats, with slices starting at `starts`.
CDLLREXLoopInfo makeLoop(const std::vector<float>& values, int channels, bool asFloat,
                         const std::vector<int>& starts, int rate = 44100) {
    // Values are laid out one after another, so stereo input must already be interleaved;
    // `channels` is just recorded in the file info, while `starts` counts frames, not values.
    std::vector<unsigned char> bytes;
    for (const float x : values) {
        if (asFloat) {
            const unsigned char* p = reinterpret_cast<const unsigned char*>(&x);
            bytes.insert(bytes.end(), p, p + 4);
        } else {
            // The 16-bit form is unsigned with a bias of 32767: -1.0 gives code 0, 0.0 gives
            // 32767, 0.5 gives 49150 after truncation and 1.0 gives 65534. Input outside -1 to 1
            // would wrap in the cast.
            const uint16_t code = uint16_t(int32_t(std::trunc(32767.0f * x + 32767.0f)));
            // Low byte first, then the high byte.
            bytes.push_back(uint8_t(code));
            bytes.push_back(uint8_t(code >> 8));
        }
    }
    NSREXPODTypes::VLoopParams params;
    params.ppqLength = 61440;
    params.tempo = 120.0f;
    params.sliceCount = int(starts.size());
    for (size_t i = 0; i < starts.size(); ++i) {
        // Nothing here checks `starts` against the size of the params' arrays, so keep the lists
        // short.
        params.frameStarts[i] = starts[i];
        params.ppqPositions[i] = int(i) * 1000;
    }
    REXFileInfo info{channels, rate, asFloat ? 32 : 16};
    CDLLREXLoopInfo loop;
    loop.RTSetupLoopInfo(params, std::move(bytes), &info);
    return loop;
}

// A player with its tables, settings and output rows. Members are initialised in declaration
// order, so `random` has to stay above `player`, whose constructor receives it.
struct Player {
    RexRandomState random;
    SliceSettingsTable settings{};
    CEngineREXSlicePlayer player{8, tables(), random};
    std::vector<float> left = std::vector<float>(64), right = std::vector<float>(64);
    // Counts rendered blocks; its value modulo 8 is the position within a 512-frame cycle.
    int block = 0;

    // Fills the shared tables before handing them out, so that a player can be constructed without
    // any earlier setup call. Tests also use it to look up expected coefficients.
    static VEngineDSPTables& tables() {
        NSDSPTableTools::EnsureTables();
        InitializeInterpolationTables();
        return NSDSPTableTools::GetEngineDSPTables();
    }
    Player() {
        // Value initialisation leaves the words at zero, which need not be what a default settings
        // object packs to, so each word is stored explicitly.
        for (auto& word : settings)
            word.store(CDLLSliceSettings{}.pack());
    }
    void setSlice(int i, CDLLSliceSettings s) { settings[size_t(i)].store(s.pack()); }
    bool render() {
        float* rows[2] = {left.data(), right.data()};
        // The rows hold 64 floats and the call passes 63, the index of the last one. The block
        // number runs 0 to 7 and wraps.
        return player.Render(rows, 63, block++ % 8);
    }
    // Renders until the 512-frame update has run, so that polyphony settings apply.
    void settle() {
        // Renders at least once: a fresh player runs blocks 0 to 7, and one that has already
        // rendered three blocks runs five more. Calling it on a cycle boundary therefore still
        // runs a complete cycle.
        do
            render();
        while (block % 8 != 0);
    }
};

// Produces a sine of amplitude 0.5, not a straight ramp, which keeps the 16-bit codes well inside
// their range. The angle advances per value, so with two channels neighbouring values go to
// different sides.
std::vector<float> ramp(int frames, int channels = 1) {
    std::vector<float> v(size_t(frames * channels));
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = 0.5f * std::sin(0.01f * float(i));
    return v;
}

} // namespace

TEST(MedrinSlicePlayer, BiasedCodesRenderAroundZero) {
    // Code 32768 (from 1/32767 above 0.0) plays as 0; code 32767, the loader's 0.0, as -1/32768.
    struct Case {
        float sample;
        double expected;
    };
    // The extra 1e-7 lifts the product just above 32768, so that truncation cannot drop the code
    // to 32767 and turn the first case into the second.
    for (const Case c : {Case{1.0f / 32767.0f + 1e-7f, 0.0}, Case{0.0f, -1.0 / 32768.0}}) {
        Player p;
        p.player.SetPolyphony(4);
        p.settle();
        const CDLLREXLoopInfo loop = makeLoop(std::vector<float>(4000, c.sample), 1, false, {0});
        p.setSlice(0, CDLLSliceSettings{0, 127, 0, 127, 0, 0, 0, 0});
        // Full level: the gain index 127 of the level curve is exactly 1.
        p.player.SetAmpLevel(127.0f / 128.0f);
        ASSERT_NE(p.player.TriggerVoice(0, &loop, p.settings, 0, 127, 0), nullptr);
        p.render();
        // The first block contains the start delay, so the values are read from the second.
        p.render();
        EXPECT_NEAR(p.left[10], c.expected, 1e-9);
        EXPECT_NEAR(p.right[10], c.expected, 1e-9);
    }
}

TEST(MedrinSlicePlayer, PitchSetsTheReadIncrementUpToSixteen) {
    struct Case {
        int octaves;
        short semitones;
        int expectedIncrement;
    };
    // Increments are 16.16 fixed point: 65536 reads one value per frame. Octave 4 is the neutral
    // setting, 5 doubles the speed to 131072, and 8 with 12 semitones would be 32 times, which has
    // to stop at 16 (0x100000).
    for (const Case c : {Case{4, 0, 65536}, Case{5, 0, 131072}, Case{8, 12, 0x100000}}) {
        Player p;
        // At the top speed a block eats 1024 values, so 40000 leave the voice far from the slice's
        // end while it is measured.
        const CDLLREXLoopInfo loop = makeLoop(ramp(40000), 1, true, {0});
        p.player.SetGlobalTransposeOctaves(c.octaves);
        p.player.SetGlobalTransposeSemitones(c.semitones);
        CEngineREXSlicePlayerVoice* v = p.player.TriggerVoice(0, &loop, p.settings, 0, 100, 0);
        ASSERT_NE(v, nullptr);
        p.render(); // the start delay's block
        // Measuring starts after the delay, which would otherwise lower the average. The tolerance
        // of 1024 allows the position to be off by 2 values over the 128 frames.
        const int before = v->readPosition;
        p.render();
        p.render();
        // Two blocks of 64 frames consumed 128 x increment / 65536 values.
        EXPECT_NEAR(double(v->readPosition - before) / 128.0 * 65536.0, c.expectedIncrement, 1024.0)
            << c.octaves;
    }
}

TEST(MedrinSlicePlayer, ZeroFrameSliceEndsItsVoiceInSilence) {
    Player p;
    // Slices 1 and 2 both start at frame 1000, which leaves slice 1 with no frames.
    const CDLLREXLoopInfo loop = makeLoop(ramp(3000), 1, false, {0, 1000, 1000});
    CEngineREXSlicePlayerVoice* v = p.player.TriggerVoice(0, &loop, p.settings, 1, 127, 0);
    ASSERT_NE(v, nullptr);
    // The loop ends when render reports that nothing sounds any more; 64 blocks is a cap so that a
    // voice that never ends fails the checks below instead of hanging the test.
    for (int i = 0; i < 64 && p.render(); ++i)
        for (const float x : p.left)
            EXPECT_NEAR(x, 0.0f, 1e-4);
    EXPECT_TRUE(v->IsIdle());
    EXPECT_EQ(v->sampleData, nullptr);
}

// A slice's data ending mid-sound fades out over its last milliseconds: no step to silence.
TEST(MedrinSlicePlayer, ASliceEndsWithAFadeNotAStep) {
    for (const bool reverse : {false, true}) {
        Player p;
        // Slice 0 ends at frame 2000 although the data runs on to 3000 at the same level, so a
        // missing fade would show as a jump from full level.
        const CDLLREXLoopInfo loop = makeLoop(std::vector<float>(3000, 0.5f), 1, true, {0, 2000});
        p.setSlice(0, CDLLSliceSettings{0, 127, 0, 127, uint8_t(reverse ? 1 : 0), 0, 0, 0});
        CEngineREXSlicePlayerVoice* v = p.player.TriggerVoice(0, &loop, p.settings, 0, 127, 0);
        ASSERT_NE(v, nullptr);
        std::vector<float> out;
        // 200 blocks are 12800 frames, ample for a 2000-frame slice. The voice is expected to end
        // the loop earlier by making render return false.
        for (int i = 0; i < 200 && p.render(); ++i)
            out.insert(out.end(), p.left.begin(), p.left.end());
        // Finds the peak level and the index of the last audible value. The assertion that `last`
        // exceeds 1900 also keeps the unsigned `last - 256` and `last - 300` below from wrapping.
        float body = 0.0f;
        size_t last = 0;
        for (size_t i = 0; i < out.size(); ++i) {
            body = std::max(body, std::fabs(out[i]));
            if (std::fabs(out[i]) > 1e-6f)
                last = i;
        }
        ASSERT_GT(body, 0.01f);
        // The slice plays 2000 frames; its last 100 frames hold the fade.
        ASSERT_GT(last, 1900u);
        float step = 0.0f;
        // Runs to last + 1 so that the step from the last audible value into silence is measured
        // too. A hard cut would give a step as large as the body; the limit is a twentieth of it.
        for (size_t i = last - 256; i <= last + 1 && i < out.size(); ++i)
            step = std::max(step, std::fabs(out[i] - out[i - 1]));
        EXPECT_LT(step, 0.05f * body) << (reverse ? "reverse" : "forward");
        EXPECT_GT(std::fabs(out[last - 300]), 0.9f * body) << "the fade is short";
    }
}

TEST(MedrinSlicePlayer, StealingTakesTheOldestAndFadesItInTheRainyDayVoice) {
    Player p;
    p.player.SetPolyphony(4);
    p.settle();
    const CDLLREXLoopInfo loop = makeLoop(ramp(90000), 1, true, {0});
    CEngineREXSlicePlayerVoice* first = nullptr;
    // Fills the four voices, one block apart, and remembers the first, which is the oldest when
    // the fifth trigger arrives.
    for (int i = 0; i < 4; ++i) {
        CEngineREXSlicePlayerVoice* v = p.player.TriggerVoice(0, &loop, p.settings, 0, 100, 0);
        if (i == 0)
            first = v;
        p.render();
    }
    CEngineREXSlicePlayerVoice* fifth = p.player.TriggerVoice(0, &loop, p.settings, 0, 100, 0);
    // The new note reuses the same voice object. The stolen sound goes on in the slot after the
    // four playing ones, index 4, and releases there with the first entry of the decay table.
    EXPECT_EQ(fifth, first);
    const CEngineREXSlicePlayerVoice& rainy = p.player.Voice(4);
    EXPECT_TRUE(rainy.rainyDay);
    EXPECT_EQ(rainy.amp.state, CEngineREXEnvelope::kRelease);
    EXPECT_EQ(rainy.amp.releaseCoefficient, Player::tables().decay[0]);

    // Voices 0 and 2 idle, voice 1 released but sounding: the next trigger takes voice 0.
    p.player.StopAllVoices();
    for (int i = 0; i < 3; ++i)
        p.player.TriggerVoice(0, &loop, p.settings, 0, 100, 0);
    p.player.Voice(0).Reset();
    p.player.Voice(2).Reset();
    p.player.Voice(1).VoiceOff();
    // An idle voice has to win over one that is released but still audible, otherwise the trigger
    // would cut off a tail for no reason.
    EXPECT_EQ(p.player.TriggerVoice(0, &loop, p.settings, 0, 100, 0), &p.player.Voice(0));
}

TEST(MedrinSlicePlayer, LoweringPolyphonyReleasesTheOldest) {
    Player p;
    p.player.SetPolyphony(8);
    p.settle();
    const CDLLREXLoopInfo loop = makeLoop(ramp(90000), 1, true, {0});
    for (int i = 0; i < 8; ++i)
        p.player.TriggerVoice(0, &loop, p.settings, 0, 100, 0);
    // The lower limit does not act at once; the settle call that follows runs the 512-frame update
    // that releases the surplus voices.
    p.player.SetPolyphony(2);
    p.settle();
    int held = 0;
    // The comparison is a bool and adds 1 for a held voice.
    for (int i = 0; i < 8; ++i)
        held += p.player.Voice(i).keyState == CEngineREXSlicePlayerVoice::kHeld;
    EXPECT_EQ(held, 2);
    EXPECT_EQ(p.player.Voice(6).keyState, CEngineREXSlicePlayerVoice::kHeld);
    EXPECT_EQ(p.player.Voice(7).keyState, CEngineREXSlicePlayerVoice::kHeld);
    // Two playing voices plus one slot for fading stolen sounds.
    EXPECT_EQ(p.player.SlotCount(), 3);
}

TEST(MedrinSlicePlayer, TagsReleaseOldestFirstAndTheDamperHolds) {
    Player p;
    const CDLLREXLoopInfo loop = makeLoop(ramp(90000), 1, true, {0});
    CEngineREXSlicePlayerVoice* a = p.player.TriggerVoice(0, &loop, p.settings, 0, 100, 0);
    CEngineREXSlicePlayerVoice* b = p.player.TriggerVoice(0, &loop, p.settings, 0, 100, 0);
    CEngineREXSlicePlayerVoice* other = p.player.TriggerVoice(0, &loop, p.settings, 0, 100, 0);
    // Two voices share tag 40, so a release by tag must choose between them; the third carries
    // another tag and has to stay untouched throughout.
    p.player.TagVoice(a, 40);
    p.player.TagVoice(b, 40);
    p.player.TagVoice(other, 140);
    p.player.ReleaseOldestVoiceWithTag(40, false);
    EXPECT_EQ(a->keyState, CEngineREXSlicePlayerVoice::kReleased);
    EXPECT_EQ(b->keyState, CEngineREXSlicePlayerVoice::kHeld);
    // With the second argument true the release is deferred: the voice becomes sustained and its
    // envelope does not enter release until ReleaseSustainedVoices. This call reaches `b`, because
    // `a` has already been released.
    p.player.ReleaseOldestVoiceWithTag(40, true);
    EXPECT_EQ(b->keyState, CEngineREXSlicePlayerVoice::kSustained);
    EXPECT_NE(b->amp.state, CEngineREXEnvelope::kRelease);
    EXPECT_EQ(other->keyState, CEngineREXSlicePlayerVoice::kHeld);
    p.player.ReleaseSustainedVoices();
    EXPECT_EQ(b->keyState, CEngineREXSlicePlayerVoice::kReleased);
    EXPECT_EQ(b->amp.state, CEngineREXEnvelope::kRelease);
}

TEST(MedrinSlicePlayer, LfoShapes) {
    Player p;
    struct Case {
        ELFO1Wave wave;
        int32_t phase;
        float expected;
    };
    // The phase is a signed 32-bit value. The triangle follows 1 - |phase| / 2^30: phase 0 gives
    // 1, 2^30 gives 0 and the most negative phase gives -1. The square is high for a phase above
    // 0, so phases 0 and 1 fall on opposite sides.
    const Case cases[] = {
        {kLFOTriangle, 0, 1.0f},  {kLFOTriangle, 1 << 30, 0.0f}, {kLFOTriangle, INT32_MIN, -1.0f},
        {kLFOSquare, 0, -1.0f},   {kLFOSquare, 1, 1.0f},         {kLFORampUp, 0, 1.0f},
        {kLFORampDown, 0, -1.0f},
    };
    for (const Case& c : cases) {
        p.player.SetLFOWaveform(c.wave);
        p.player.Lfo().phase = c.phase;
        // A zero increment keeps the phase where the test put it while the block is rendered.
        p.player.Lfo().increment = 0;
        p.player.RenderGlobalFS64();
        EXPECT_NEAR(p.player.LfoValue(), c.expected, 1e-6) << c.wave << " at " << c.phase;
    }
    // The LFO rate picks its table entry and its sync division.
    p.player.SetLFORate(0.5f);
    p.player.RenderGlobalFS512();
    // 0.5 x 127 is 63.5 and 0.5 x 15 is 7.5, so the expected indices 63 and 7 are the truncated
    // products. The loop above left the increment at 0, so the value has to come from the
    // 512-frame update.
    EXPECT_EQ(p.player.Lfo().increment, Player::tables().lfoRate[63]);
    EXPECT_EQ(p.player.Lfo().syncRateIndex, 7);
    p.player.SetLFORate(1.0f);
    p.player.RenderGlobalFS512();
    EXPECT_EQ(p.player.Lfo().syncRateIndex, 15);
}

TEST(MedrinSlicePlayer, PitchBendIsSmoothedPerBlock) {
    Player p;
    p.player.SetPitchBend(1.0f);
    p.settle();
    const float start = p.player.SmoothedBend();
    for (int i = 0; i < 100; ++i)
        p.render();
    // 0.63 is close to 1 - 1/e, the share an exponential smoother covers in one time constant,
    // here about 100 blocks. Measuring from `start` leaves out what settle already covered.
    EXPECT_NEAR(p.player.SmoothedBend() - start, 0.63, 0.03);
    for (int i = 0; i < 2000; ++i)
        p.render();
    EXPECT_NEAR(p.player.SmoothedBend(), 1.0, 1e-3);
}

TEST(MedrinSlicePlayer, StopAllVoicesSilencesUntilTheNextTrigger) {
    Player p;
    const CDLLREXLoopInfo loop = makeLoop(ramp(90000), 1, true, {0});
    p.player.TriggerVoice(0, &loop, p.settings, 0, 100, 0);
    EXPECT_TRUE(p.render());
    p.player.StopAllVoices();
    for (int i = 0; i < 3; ++i) {
        // With nothing sounding render returns false, yet both rows must still hold exact zeros,
        // so a caller may use them without looking at the result.
        EXPECT_FALSE(p.render());
        for (int f = 0; f < 64; ++f)
            EXPECT_TRUE(p.left[size_t(f)] == 0.0f && p.right[size_t(f)] == 0.0f);
    }
}

TEST(MedrinSlicePlayer, StereoReverseSliceKeepsItsChannels) {
    Player p;
    std::vector<float> frames;
    for (int f = 0; f < 3000; ++f) {
        // Constant, unequal levels of opposite sign make a channel swap visible: reading backwards
        // by single values instead of whole frames would exchange the signs.
        frames.push_back(0.5f);
        frames.push_back(-0.25f);
    }
    const CDLLREXLoopInfo loop = makeLoop(frames, 2, true, {0});
    CDLLSliceSettings reverse{};
    reverse.reverse = 1;
    p.setSlice(0, reverse);
    CEngineREXSlicePlayerVoice* v = p.player.TriggerVoice(0, &loop, p.settings, 0, 127, 0);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->phase, kLoopPhaseBackward);
    p.render();
    p.render();
    EXPECT_GT(p.left[20], 0.0f);
    EXPECT_LT(p.right[20], 0.0f);
    // The ratio of 0.5 to -0.25 is -2 whatever gain the voice applies equally to both sides.
    EXPECT_NEAR(p.left[20] / p.right[20], -2.0, 1e-3);
}

TEST(MedrinSlicePlayer, VoiceUpdateTurnsParametersIntoIndices) {
    Player p;
    const CDLLREXLoopInfo loop = makeLoop(ramp(9000), 1, true, {0});
    CEngineREXSlicePlayerVoice* v = p.player.TriggerVoice(0, &loop, p.settings, 0, 100, 0);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->cutoffTarget, 1016.0f);                              // "FilterFreq" 1.0: 8 x 127
    EXPECT_EQ(v->amp.releaseCoefficient, Player::tables().decay[10]); // release 10/127
    EXPECT_EQ(v->pitch, 6000.0f);
    p.player.SetFilterMode(kFilterLPF24);
    p.player.SetFilterRes(1.0f);
    // Calls the voice's 512-frame update directly, so the new filter settings are picked up
    // without rendering a cycle of blocks.
    p.player.RenderVoiceFS512(*v);
    // Full resonance in this mode reaches 0.65 of index 31: 20.15, truncated to 20.
    EXPECT_EQ(v->resonanceIndex, int(31 * 0.65f));
}

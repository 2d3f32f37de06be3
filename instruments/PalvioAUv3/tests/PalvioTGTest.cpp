/*
 * Drives a tone generator through queued MIDI messages, normalised parameter values and short
 * renders, then reads its state back through getters. MIDI messages carry a frame offset and wait
 * in a queue until ProcessReplacing reaches that frame, so most tests queue, render a few samples
 * and only then check. PostProcessReplacing is a separate output stage that applies gain and mute
 * to a block. Each test builds its own generator, so nothing carries over between them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PalvioAUv3/PalvioTG.h"
#include "plugin/CParameter.h"

using namespace velmar::sorvik::plugin::palvio;

namespace {

// Stereo buffers with their pointer array. The array is filled at each call rather than in the
// constructor, so a copied block never points into another block's vectors. Inputs and outputs
// share the same pointers, which makes PostProcessReplacing(block.inputs(), block.outputs(), n)
// work in place.
struct Block {
    std::vector<float> left, right;
    explicit Block(int frames, float fill = 0.0f) : left(size_t(frames), fill), right(size_t(frames), fill) {}
    float* out[2] = {nullptr, nullptr};
    float* const* outputs() {
        out[0] = left.data();
        out[1] = right.data();
        return out;
    }
    const float* const* inputs() {
        out[0] = left.data();
        out[1] = right.data();
        return out;
    }
};

// Throws the audio away: it serves to advance time, so that queued events run and clocks count.
void render(PalvioTG& tg, int frames) {
    Block block(frames);
    tg.ProcessReplacing(nullptr, block.outputs(), frames);
}

} // namespace

TEST(PalvioTG, RendersSilenceWithoutVoices) {
    PalvioTG tg;
    tg.SetProgParameter(96, 1.0f, false);
    tg.MidiEvents(0x90, 60, 100, 3);
    tg.MidiEvents(0xE0, 0, 0x50, 5);
    // The NaN fill exposes unwritten samples: NaN equals nothing, so a frame skipped around the
    // events at 3 and 5 would fail the comparison with 0.
    Block block(512, std::nanf(""));
    tg.ProcessReplacing(nullptr, block.outputs(), 512);
    tg.PostProcessReplacing(block.inputs(), block.outputs(), 512);
    for (int i = 0; i < 512; ++i) {
        ASSERT_EQ(block.left[size_t(i)], 0.0f) << i;
        ASSERT_EQ(block.right[size_t(i)], 0.0f) << i;
    }
    EXPECT_EQ(tg.PendingEvents(), 0);
    // Null outputs and a zero length have no result to compare; these calls pass by returning.
    tg.ProcessReplacing(nullptr, nullptr, 64);
    tg.ProcessReplacing(nullptr, block.outputs(), 0);
}

TEST(PalvioTG, EventsAtOneFrameRunInQueueOrder) {
    PalvioTG tg;
    // Swapping either pair would show: off before on would leave 60 down, and on before off would
    // leave no 62.
    tg.MidiEvents(0x90, 60, 100, 10);
    tg.MidiEvents(0x80, 60, 0, 10);
    tg.MidiEvents(0x80, 62, 0, 12);
    tg.MidiEvents(0x90, 62, 90, 12);
    render(tg, 32);
    ASSERT_EQ(tg.Keys().count(), 1);
    EXPECT_EQ(tg.Keys().head()->data.note, 62);
    EXPECT_EQ(tg.Keys().head()->data.velocity, 90);
    EXPECT_EQ(tg.CurrentNote(), 62);
}

TEST(PalvioTG, FullQueueRunsBeforeTheNextEvent) {
    PalvioTG tg;
    // 1024 events fill the queue without running. One more forces the waiting ones to run at once,
    // which leaves just the newcomer pending and the earlier bend applied before any render.
    for (int i = 0; i < 1024; ++i)
        tg.MidiEvents(0xE0, 0, 0x50, 100);
    EXPECT_EQ(tg.PendingEvents(), 1024);
    EXPECT_EQ(tg.PitchBend(), 0);
    tg.MidiEvents(0xE0, 0, 0x60, 100);
    EXPECT_EQ(tg.PendingEvents(), 1);
    // Bend is the 14-bit value less its centre: 0x50 << 7 is 10240, and 10240 - 8192 = 2048 = 0x10
    // << 7.
    EXPECT_EQ(tg.PitchBend(), 0x10 << 7);
    render(tg, 128);
    EXPECT_EQ(tg.PitchBend(), 0x20 << 7);
}

TEST(PalvioTG, ControlChangeSwitchKeepsChannelModeMessages) {
    PalvioTG tg;
    // With the switch off, wheel and damper are ignored, while notes still pass.
    tg.SetGlobalParameter(3, 0.0f, false);
    tg.MidiEvents(0xB0, 1, 100, 0);
    tg.MidiEvents(0xB0, 64, 127, 0);
    tg.MidiEvents(0x90, 60, 100, 1);
    render(tg, 8);
    EXPECT_EQ(tg.ModulationWheel(), 0);
    EXPECT_EQ(tg.Damper(), 0);
    EXPECT_EQ(tg.Keys().count(), 1);
    // Controller 123 is a channel mode message (all notes off), so it must work although the
    // switch is still off.
    tg.MidiEvents(0xB0, 123, 0, 0);
    render(tg, 8);
    EXPECT_EQ(tg.Keys().count(), 0);

    tg.SetGlobalParameter(3, 1.0f, false);
    tg.MidiEvents(0xB0, 1, 127, 0);
    render(tg, 8);
    EXPECT_EQ(tg.ModulationWheel(), 127);
    EXPECT_FLOAT_EQ(tg.ModulationWheelFloat(), 1.0f);
}

TEST(PalvioTG, ControllerValuesAreDecoded) {
    PalvioTG tg;
    tg.SetGlobalParameter(3, 1.0f, false);
    tg.SetGlobalParameter(5, 1.0f, false);
    tg.SetGlobalParameter(6, CParameter::RegulateFromInt(1, 97, -1), false);  // MIDI 1 <- CC 1, "+"
    tg.SetGlobalParameter(8, CParameter::RegulateFromInt(16, 97, -1), false); // MIDI 3 <- CC 16
    tg.SetGlobalParameter(12, 1.0f, false);                                    // MIDI 3 "+-"
    // The order matters for the last six messages: controller 6 carries data for whichever
    // parameter number was selected last. The 24 goes to registered parameter 0, the bend range,
    // and the 77 to NRPN 2, 3 and must leave the range alone.
    const uint8_t messages[][3] = {
        {0xE0, 0x7F, 0x7F}, {0xB0, 1, 64},  {0xB0, 16, 32}, {0xD0, 127, 0}, {0xA0, 60, 127},
        {0xB0, 101, 0},     {0xB0, 100, 0}, {0xB0, 6, 24},  {0xB0, 99, 2},  {0xB0, 98, 3},
        {0xB0, 6, 77},
    };
    for (const auto& m : messages)
        tg.MidiEvents(m[0], m[1], m[2], 0);
    render(tg, 4);
    // The top message decodes to 16383 - 8192 = 8191 but must read 8192, so that a full bend is
    // exactly 1.
    EXPECT_EQ(tg.PitchBend(), 8192);
    EXPECT_FLOAT_EQ(tg.PitchBendFloat(), 1.0f);
    // 64 must be exactly one half, where 64 / 127 would give 0.504. In the "+-" mode 32 lies
    // halfway below the centre: (32 - 64) / 64 = -0.5.
    EXPECT_FLOAT_EQ(tg.MidiSourceValue(0), 0.5f);
    EXPECT_FLOAT_EQ(tg.MidiSourceValue(2), -0.5f);
    EXPECT_EQ(tg.ChannelPressure(), 127);
    EXPECT_FLOAT_EQ(tg.KeyPressureFloat(60), 1.0f);
    EXPECT_EQ(tg.BendRange(), 12);
    EXPECT_EQ(tg.NrpnValue(2, 3), 77);

    // The bend is centred by its own message, so the zero below doesn't depend on what controller
    // 121 does to it. The bend range and the source value do show that reset.
    tg.MidiEvents(0xE0, 0x00, 0x40, 0);
    tg.MidiEvents(0xB0, 121, 0, 0);
    render(tg, 4);
    EXPECT_EQ(tg.PitchBend(), 0);
    EXPECT_EQ(tg.BendRange(), 2);
    EXPECT_FLOAT_EQ(tg.MidiSourceValue(0), 0.0f);
}

TEST(PalvioTG, DamperHoldsKeysUntilReleased) {
    PalvioTG tg;
    tg.MidiEvents(0xB0, 64, 127, 0);
    tg.MidiEvents(0x90, 60, 100, 1);
    // This release comes while the damper is down, so the key stays listed and is only marked
    // held. Lifting the damper drops marked keys; 64 is still pressed and stays.
    tg.MidiEvents(0x80, 60, 0, 2);
    tg.MidiEvents(0x90, 64, 100, 3);
    render(tg, 8);
    ASSERT_EQ(tg.Keys().count(), 2);
    EXPECT_EQ(tg.Keys().head()->data.held, 1);
    tg.MidiEvents(0xB0, 64, 0, 0);
    render(tg, 8);
    ASSERT_EQ(tg.Keys().count(), 1);
    EXPECT_EQ(tg.Keys().head()->data.note, 64);
}

TEST(PalvioTG, TempoClocksFireAtTheirPeriod) {
    PalvioTG tg;
    tg.SetSampleRate(48000.0f);
    tg.SetProgParameter(46, 1.0f, false);             // MG 1 Tempo Sync
    tg.SetProgParameter(47, 3.0f / 9.0f, false);      // "1/4"
    tg.SetProgParameter(48, 1.0f, false);             // "01"
    tg.SetProgParameter(43, 1.0f, false);             // "SAMPLE & HOLD"
    tg.SetTempo(120.0f);
    render(tg, 1);
    EXPECT_DOUBLE_EQ(tg.Clock(0).phase, 120.0) << "fires on the first sample after a rate change";
    EXPECT_DOUBLE_EQ(tg.Clock(1).phase, 120.0);
    // The phase grows by the tempo per sample, and 2.5 is 60 seconds over 24 ticks per quarter.
    // 2,880,000 / 120 gives 24,000 samples, half a second at 48 kHz.
    EXPECT_DOUBLE_EQ(tg.Clock(0).period, 48000.0 * 2.5 * 24.0);

    std::vector<int> fired;
    std::vector<float> leds{tg.GetMg1LedStatus()};
    double previous = tg.Clock(0).phase;
    for (int i = 1; i <= 48000; ++i) {
        render(tg, 1);
        // A falling phase marks a firing. The first render already counted 120, so after i more
        // the sum is 120 * (i + 1), which reaches the period at i = 23999.
        if (tg.Clock(0).phase < previous) {
            fired.push_back(i);
            leds.push_back(tg.GetMg1LedStatus());
        }
        previous = tg.Clock(0).phase;
    }
    // Sample 0 fired; from there the clock fires every 24,000 samples.
    EXPECT_EQ(fired, (std::vector<int>{23999, 47999}));
    for (float led : leds) {
        EXPECT_GE(led, 0.0f);
        EXPECT_LT(led, 1.0f);
    }

    tg.SetProgParameter(47, 2.0f / 9.0f, false); // "1/2T": a dotted quarter, 36/24
    render(tg, 1);
    EXPECT_DOUBLE_EQ(tg.Clock(0).period, 48000.0 * 2.5 * 36.0);

    tg.MidiEvents(0xF4, 3, 0, 0);
    render(tg, 1);
    EXPECT_DOUBLE_EQ(tg.Clock(0).phase, 120.0);
    EXPECT_DOUBLE_EQ(tg.Clock(1).phase, 120.0);
    EXPECT_FLOAT_EQ(tg.CommonMgPhase(0), -1.0f);
    EXPECT_FLOAT_EQ(tg.VoiceGroup(0).mg2Phase[3], -1.0f);
}

TEST(PalvioTG, OutputGainRampsToMuteAndReturnsAtOnce) {
    PalvioTG tg;
    tg.SetProgParameter(96, 0.5f, false); // level 4 x 0.25 = 1
    Block block(64, 0.25f);
    // Brings the gain to 1 first, so that the mute has a level to ramp down from.
    tg.PostProcessReplacing(block.inputs(), block.outputs(), 64);
    EXPECT_FLOAT_EQ(tg.OutputGain(), 1.0f);

    tg.SetOutputMute(true);
    Block muted(64, 0.25f);
    tg.PostProcessReplacing(muted.inputs(), muted.outputs(), 64);
    // The ramp spans the whole block: the first sample is still near 0.25 and the last is down to
    // 0.
    EXPECT_NEAR(muted.left[63], 0.0f, 1e-6f);
    EXPECT_GT(muted.left[0], 0.2f);
    EXPECT_EQ(tg.OutputGain(), 0.0f);

    tg.SetOutputMute(false);
    Block back(64, 0.25f);
    tg.PostProcessReplacing(back.inputs(), back.outputs(), 64);
    // At once at the full gain (a ramp would start near 0); the output's high-pass has
    // taken a little of the constant input by now.
    EXPECT_NEAR(back.left[0], 0.25f, 0.03f);
    EXPECT_FLOAT_EQ(tg.OutputGain(), 1.0f);
}

TEST(PalvioTG, ParameterRowsMapToToneGeneratorValues) {
    PalvioTG tg;
    tg.SetProgParameter(2, 1.0f, false);
    EXPECT_EQ(tg.ProgParam(2).intValue, 24);
    EXPECT_EQ(tg.ProgParam(2).changed, 1);
    // A bipolar row: 2 * 0.75 - 1 = 0.5. Row 94 below is squared instead: 0.5 * 0.5 = 0.25.
    tg.SetProgParameter(0, 0.75f, false);
    EXPECT_FLOAT_EQ(tg.ProgParam(0).value, 0.5f);
    tg.SetProgParameter(94, 0.5f, false); // ramped: the target moves, the value follows in the voices
    EXPECT_FLOAT_EQ(tg.ProgParam(94).target, 0.25f);
    EXPECT_EQ(tg.ProgParam(94).ramping, 1);
    // The last argument asks for the row's default, so the 0.0 passed here doesn't count.
    tg.SetProgParameter(58, 0.0f, true);
    EXPECT_EQ(tg.ProgParam(58).intValue, 3) << "a default of 3 selects the last step";
    tg.SetProgParameter(108, 1.0f, false);
    EXPECT_EQ(tg.Damper(), 127);
    tg.SetProgParameter(108, 0.0f, false);
    EXPECT_EQ(tg.Damper(), 0);
    tg.SetGlobalParameter(0, 0.5f, false);
    EXPECT_NEAR(tg.GlobalParam(0).value, 0.0f, 1e-5f);
    tg.SetGlobalParameter(14, 1.0f, false);
    EXPECT_FLOAT_EQ(tg.GlobalParam(14).value, 2.0f);
    EXPECT_FLOAT_EQ(tg.SetProgParameter(200, 0.3f, false), 0.3f);
}

TEST(PalvioTG, VoiceCountsFollowTotalAndUnison) {
    PalvioTG tg;
    EXPECT_EQ(tg.VoicesInUse(), 32);
    EXPECT_EQ(tg.VoiceGroupsInUse(), 8);
    EXPECT_EQ(tg.FreeVoices().count(), 32);

    // Both rows count from 1, hence 9 / 127 for 10 voices. 10 / 3 leaves room for 3 whole notes,
    // so 9 voices are used, and groups of four round up to 3.
    tg.SetProgParameter(88, 9.0f / 127.0f, false); // 10 voices
    tg.SetProgParameter(89, 2.0f / 15.0f, false);  // unison 3
    render(tg, 1);
    EXPECT_EQ(tg.UnisonVoices(), 3);
    EXPECT_EQ(tg.Notes(), 3);
    EXPECT_EQ(tg.VoicesInUse(), 9);
    EXPECT_EQ(tg.VoiceGroupsInUse(), 3);
    EXPECT_EQ(tg.FreeVoices().count(), 9);

    // The total shrinks after the unison was set, so the limit has to be applied again: 8 voices
    // make one note of 8.
    tg.SetProgParameter(89, 1.0f, false);          // unison 16 (limited to the total of 10)
    tg.SetProgParameter(88, 7.0f / 127.0f, false); // 8 voices
    render(tg, 1);
    EXPECT_EQ(tg.UnisonVoices(), 8);
    EXPECT_EQ(tg.Notes(), 1);
}

TEST(PalvioTG, UserScalesAcceptOnlyValidEntries) {
    PalvioTG tg;
    EXPECT_TRUE(tg.SetUserScale(0, 11, -99));
    EXPECT_FLOAT_EQ(tg.UserScale(0, 11), -0.99f);
    EXPECT_FALSE(tg.SetUserScale(12, 0, 10));
    EXPECT_FALSE(tg.SetUserScale(0, -1, 10));
    // Entries are hundredths of a semitone within -99..99. A refused one must leave the stored
    // value as it was, here 0.
    EXPECT_FALSE(tg.SetUserScale(0, 0, 100));
    EXPECT_FLOAT_EQ(tg.UserScale(0, 0), 0.0f);
}

TEST(PalvioTG, RateTablesHoldTheirEndPoints) {
    PalvioTG tg;
    const float* drive = tg.DriveTable();
    EXPECT_FLOAT_EQ(drive[0], 1e-05f);
    EXPECT_FLOAT_EQ(drive[128], 1.1610008f);
    // The curve x / (c + x) at x = 127 / 128. At x = 0 it would give 0, yet entry 0 holds a small
    // positive value.
    EXPECT_NEAR(drive[127], 1.1610008f * (127.0f / 128.0f) / (1.0f / (128.0f + 4.5454545f) + 127.0f / 128.0f), 1e-5f);
    const float* gain = tg.ResonanceGainTable();
    EXPECT_FLOAT_EQ(gain[87], 1.1610008f);
    EXPECT_FLOAT_EQ(gain[88], 1.161001f);
    EXPECT_FLOAT_EQ(gain[109], 1.001f);
    EXPECT_FLOAT_EQ(gain[128], 1.001f);
    for (int i = 0; i < 129; ++i)
        ASSERT_TRUE(std::isfinite(tg.SecondCoefficientTable()[i])) << i;
    // A higher cutoff needs a smaller pole; equal neighbours are allowed because the top entries
    // may be limited.
    for (int i = 1; i < 128; ++i)
        ASSERT_LE(tg.SemitonePoleTable()[i], tg.SemitonePoleTable()[i - 1]) << i;
    EXPECT_LE(tg.TopPole(), tg.SemitonePoleTable()[127] + 1e-6f);
    tg.SetSampleRate(8000.0f);
    for (int i = 0; i < 129; ++i)
        ASSERT_TRUE(std::isfinite(tg.SecondCoefficientTable()[i])) << i;
    // At 8 kHz note 127 (about 12.5 kHz) lies above half the sample rate. The one-pole formula 2 -
    // cos w - sqrt((2 - cos w)^2 - 1) is then held at cos w = -1, which gives 3 - sqrt(8).
    EXPECT_FLOAT_EQ(tg.SemitonePoleTable()[127], 3.0f - std::sqrt(8.0f));
}

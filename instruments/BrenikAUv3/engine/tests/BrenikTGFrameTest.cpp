// The tone generator's frame: tables, MIDI intake and decoding, the clocks, the voice count,
// the joystick and modulation table, and the requests handed to the host.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "BrenikTGFixtures.h"

using namespace brenik_tg_fixtures;

TEST(BrenikTGFrame, TablesFollowTheirRules) {
    BrenikTG tg;
    EXPECT_DOUBLE_EQ(BrenikTG::FilterFrequency(4416), 0.010233152480352493);
    EXPECT_DOUBLE_EQ(BrenikTG::FilterPole(0.5), 0.17157399654388428);
    EXPECT_FLOAT_EQ(tg.filterCoefficient(4416), float(BrenikTG::FilterPole(0.010233152480352493)));
    for (int i = 1; i < 8192; ++i) ASSERT_LE(tg.filterCoefficient(i), tg.filterCoefficient(i - 1)); // the pole falls as the cutoff rises
    EXPECT_EQ(tg.semitone(176), 8.0);
    EXPECT_EQ(tg.semitone(140), 1.0);
    EXPECT_DOUBLE_EQ(tg.semitone(128), 0.5);
    for (int k : {0, 1, 64, 127}) EXPECT_DOUBLE_EQ(tg.fine(k), std::pow(2.0, k / 1536.0));
    // Completed tables meet their anchor rows.
    EXPECT_FLOAT_EQ(BrenikTG::RateTable(0), 0.99998f);
    EXPECT_FLOAT_EQ(BrenikTG::RateTable(2), 0.5f);
    EXPECT_FLOAT_EQ(BrenikTG::RateTable(16), 0.0625f);
    EXPECT_NEAR(BrenikTG::RateTable(99), 0.000366f, 1e-7);
    EXPECT_EQ(BrenikTG::PitchRampRate(1), 65535);
    EXPECT_EQ(BrenikTG::PitchRampRate(2), 32769);
    EXPECT_EQ(BrenikTG::PitchRampRate(99), 24);
    const int ramp[8] = {0, 1065, 2114, 3147, 4162, 5162, 6145, 7113};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(BrenikTG::PitchRampCurve(i), ramp[i]);
    for (int i = 1; i < 256; ++i) ASSERT_GT(BrenikTG::PitchRampCurve(i), BrenikTG::PitchRampCurve(i - 1));
    EXPECT_EQ(BrenikTG::PanLeft(0), 1.0f);
    EXPECT_EQ(BrenikTG::PanRight(0), 0.0f);
    EXPECT_EQ(BrenikTG::PanLeft(50), 181.0f / 255.0f);
    EXPECT_EQ(BrenikTG::PanRight(50), 181.0f / 255.0f);
    EXPECT_EQ(BrenikTG::PanRight(100), 1.0f);
    EXPECT_EQ(BrenikTG::SquaredGain(64), 0.25f);
    EXPECT_EQ(BrenikTG::SquaredGain(128), 0.99998f);
    EXPECT_EQ(BrenikTG::LfoFade(80), 81);
    EXPECT_EQ(BrenikTG::LfoFade(99), 700);
}

TEST(BrenikTGFrame, PitchBendBankProgramAndBendRange) {
    RecordingHost host;
    BrenikTG tg(&host);
    const struct { int lsb, msb, bend; } bends[] = {{0x7F, 0x7F, 128}, {0x00, 0x40, 0}, {0x00, 0x00, -128}};
    for (const auto& b : bends) {
        tg.MidiEvents(0xE0, uint8_t(b.lsb), uint8_t(b.msb), 0, 0);
        Render(tg, 1);
        EXPECT_EQ(tg.PitchBend(), b.bend);
    }
    // Bank and program loads are recorded during the loop and applied by the host afterwards.
    tg.MidiEvents(0xB0, 32, 5, 0, 0);
    tg.MidiEvents(0xC0, 77, 0, 3, 0);
    float bus[4][32];
    float* outs[4] = {bus[0], bus[1], bus[2], bus[3]};
    tg.ProcessReplacing(nullptr, outs, 8);
    EXPECT_EQ(host.bank, -1);
    EXPECT_EQ(tg.PendingHostRequests().bank, 1);
    EXPECT_EQ(tg.PendingHostRequests().program, 27);
    tg.ApplyHostRequests();
    EXPECT_EQ(host.bank, 1);
    EXPECT_EQ(host.program, 27);
    EXPECT_EQ(tg.PendingHostRequests().program, -1);
    // RPN 0/0 data entry 24: range 12.
    for (auto [cc, v] : {std::pair{101, 0}, {100, 0}, {6, 24}}) tg.MidiEvents(0xB0, uint8_t(cc), uint8_t(v), 0, 0);
    Render(tg, 1);
    EXPECT_EQ(tg.PitchBendRange(), 12);
    EXPECT_EQ(host.bendRange, 12);
    // NRPN 2/3 data entry: stored at decoding, the patch load goes to the host after the block.
    for (auto [cc, v] : {std::pair{99, 2}, {98, 3}, {6, 55}}) tg.MidiEvents(0xB0, uint8_t(cc), uint8_t(v), 0, 0);
    Render(tg, 1);
    EXPECT_EQ(tg.NrpnValue(2, 3), 55);
    EXPECT_EQ(host.nrpnCount, 1);
}

TEST(BrenikTGFrame, EventsAreDueAtTheirOffsetsAndAFullRingDropsNewOnes) {
    RecordingHost host;
    BrenikTG tg(&host);
    tg.MidiEvents(0xB0, 1, 100, 5, 0); // controller 1: type 2 and, assigned to A, type 13
    EXPECT_EQ(tg.QueuedEvents(), 2);
    EXPECT_FLOAT_EQ(host.fx[1], 100.0f / 127.0f);
    EXPECT_FLOAT_EQ(host.fx[10], 100.0f / 127.0f);
    EXPECT_EQ(host.fx[12], 0.0f);
    Render(tg, 5);
    EXPECT_EQ(tg.QueuedEvents(), 2); // due at sample 5
    Render(tg, 1);
    EXPECT_EQ(tg.QueuedEvents(), 0);
    EXPECT_FLOAT_EQ(host.fx[12], 100.0f / 127.0f);

    for (int k = 0; k < 1024; ++k) ASSERT_EQ(tg.MidiEvents(0xB0, 7, uint8_t(k & 127), 0, 0), 1);
    EXPECT_EQ(tg.MidiEvents(0xB0, 7, 9, 0, 0), 0);
    EXPECT_EQ(tg.MidiEvents(0x90, 60, 9, 0, 0), 0);
    EXPECT_EQ(tg.QueuedEvents(), 1024);
    EXPECT_EQ(tg.DroppedEvents(), 2);
    Render(tg, 1);
    EXPECT_EQ(tg.QueuedEvents(), 0);
    // The last volume decoded is the 1,024th queued, not the dropped one.
    EXPECT_EQ(tg.MidiEvents(0xB0, 7, 0, 0, 0), 1);
    EXPECT_EQ(tg.MidiEvents(0x45, 0, 0, 0, 0), 0); // no status byte
}

TEST(BrenikTGFrame, VoiceCountAndTempoLimits) {
    BrenikTG tg;
    tg.SetVoiceNum(-1);
    EXPECT_EQ(tg.RequestedVoiceNum(), 1);
    EXPECT_EQ(tg.CurrentVoiceNum(), 32);
    Render(tg, 1);
    EXPECT_EQ(tg.CurrentVoiceNum(), 1);
    tg.SetVoiceNum(1000);
    EXPECT_EQ(tg.RequestedVoiceNum(), 256);
    Render(tg, 1);
    EXPECT_EQ(tg.CurrentVoiceNum(), 256);
    tg.SetTempo(400.0);
    EXPECT_EQ(tg.Tempo(), 400.0);
    tg.SetTempo(400.5);
    tg.SetTempo(-1.0);
    EXPECT_EQ(tg.Tempo(), 400.0);
}

TEST(BrenikTGFrame, FreeRunningClockTicks2500TimesAMinuteAtAnyRate) {
    for (double rate : {44100.0, 48000.0}) {
        RecordingHost host;
        host.rate = rate;
        BrenikTG tg(&host);
        Render(tg, int(rate * 60.0));
        const uint64_t firstMinute = tg.WaveSequenceTicks();
        EXPECT_NEAR(double(firstMinute), 2500.0, 1.0) << rate;
        Render(tg, int(rate * 60.0));
        EXPECT_EQ(tg.WaveSequenceTicks() - firstMinute, 2500u) << rate;
    }
}

// With nothing sounding a sub-block is silence, and the effects' level source still reads 0
// every 14 ms: 1 s at 44.1 kHz holds 71 such times.
TEST(BrenikTGFrame, SilenceIsZeroAndTheLevelSourceKeepsItsTimes) {
    RecordingHost host;
    BrenikTG tg(&host);
    host.fx[5] = 1.0f;
    std::vector<float> left, right;
    Render(tg, 44100, &left, &right);
    EXPECT_EQ(host.fxCalls, 71);
    EXPECT_EQ(host.fx[5], 0.0f);
    EXPECT_TRUE(std::all_of(left.begin(), left.end(), [](float v) { return v == 0.0f && !std::signbit(v); }));
    EXPECT_TRUE(
        std::all_of(right.begin(), right.end(), [](float v) { return v == 0.0f && !std::signbit(v); }));
}

// With omni off only the receive channel is heard: channel messages of other channels are
// not queued (notes are, and are dropped when decoded).
TEST(BrenikTGFrame, OmniOffHearsOnlyTheReceiveChannel) {
    RecordingHost host;
    BrenikTG tg(&host);
    tg.SetOmni(false, 3);
    EXPECT_EQ(tg.MidiEvents(0xE0, 0x00, 0x00, 0, 0), 0); // bend on channel 1
    EXPECT_EQ(tg.MidiEvents(0xB0, 64, 127, 0, 0), 0);    // sustain on channel 1
    EXPECT_EQ(tg.MidiEvents(0x90, 60, 100, 0, 0), 1);    // a note is queued on any channel
    Render(tg, 1);
    EXPECT_EQ(tg.QueuedEvents(), 0);
    EXPECT_EQ(tg.PitchBend(), 0);
    EXPECT_EQ(tg.Sustain(), 0);
    EXPECT_EQ(tg.HeldKeys(), 0);
    EXPECT_EQ(tg.MidiEvents(0xE3, 0x00, 0x00, 0, 0), 1); // channel 4
    EXPECT_EQ(tg.MidiEvents(0xB3, 64, 127, 0, 0), 1);
    Render(tg, 1);
    EXPECT_EQ(tg.PitchBend(), -128);
    EXPECT_EQ(tg.Sustain(), 127);
    tg.SetOmni(true, 3);
    EXPECT_EQ(tg.MidiEvents(0xE5, 0x00, 0x40, 0, 0), 1);
    Render(tg, 1);
    EXPECT_EQ(tg.PitchBend(), 0);
}

// With tempo sync and the external clock, each MIDI clock (on any channel filter) is one
// tick of the wave-sequence clock, and the clock increment is one over the samples between
// the last two clocks; without the external clock, clocks are ignored.
TEST(BrenikTGFrame, TheExternalClockTicksOncePerMidiClock) {
    RecordingHost host;
    BrenikTG tg(&host);
    tg.SetOmni(false, 5);
    tg.SetTempoSync(true, true);
    Render(tg, 44100); // no clock: no tick
    const uint64_t start = tg.WaveSequenceTicks();
    for (int k = 0; k < 10; ++k) {
        tg.MidiEvents(0xF8, 0, 0, 0, 0);
        Render(tg, 100);
    }
    EXPECT_EQ(tg.WaveSequenceTicks() - start, 10u);
    EXPECT_EQ(tg.LastClockSamples(), 99);
    EXPECT_FLOAT_EQ(tg.ClockIncrement(), 1.0f / 99.0f);
    Render(tg, 44100);
    EXPECT_EQ(tg.WaveSequenceTicks() - start, 10u);

    tg.SetTempoSync(true, false); // the host tempo (0 here) drives the clock; clocks do not
    tg.SetTempo(0.0);
    Render(tg, 32); // the counter the last clock left at 0 ticks once more
    const uint64_t before = tg.WaveSequenceTicks();
    for (int k = 0; k < 10; ++k) {
        tg.MidiEvents(0xF8, 0, 0, 0, 0);
        Render(tg, 100);
    }
    EXPECT_EQ(tg.WaveSequenceTicks(), before);
}

TEST(BrenikTGFrame, ModulationMatrixRowsAndMacroCurves) {
    int slots[2];
    const struct { int destination, count, first, second; } rows[] = {
        {0, 1, 0, 0}, {1, 1, 1, 0}, {2, 1, 2, 0}, {3, 2, 7, 8}, {4, 2, 9, 10}, {5, 1, 3, 0}, {6, 1, 4, 0}, {7, 1, 5, 0}, {8, 1, 6, 0}, {9, 0, 0, 0}, {-1, 0, 0, 0}};
    for (const auto& r : rows) {
        ASSERT_EQ(BrenikTG::convertModMatrixIndex(r.destination, slots), r.count) << r.destination;
        if (r.count > 0) {
            EXPECT_EQ(slots[0], r.first);
        }
        if (r.count > 1) {
            EXPECT_EQ(slots[1], r.second);
        }
    }
    BrenikTG tg;
    tg.updateModMatrix(30, 2);
    EXPECT_EQ(tg.ModSlot(2), 97);
    for (int v : {0, 20, 64, 100, 127}) {
        tg.updateModMatrix(v, 3);
        const float x = float(v * 0.007874015748031496);
        EXPECT_EQ(tg.ModSlot(7), int(127.0f * (1.0f - x) * (1.0f - x))) << v;
        EXPECT_EQ(tg.ModSlot(8), int(127.0f * x)) << v;
        tg.updateModMatrix(v, 4);
        EXPECT_EQ(tg.ModSlot(9), int(127.0f * x));
        EXPECT_EQ(tg.ModSlot(10), int(127.0f * x));
    }
    // X moves to destination 0 while Y drives 2: slot 2 stays, the rest return to 64.
    BrenikTG axes;
    axes.SetJoyStickValue(false, 10);
    axes.SetJoyStickValue(true, 100);
    axes.updateModMatrix(5, 5);
    axes.setXAxisModDestination(0);
    EXPECT_EQ(axes.ModSlot(0), 100);
    EXPECT_EQ(axes.ModSlot(2), 117);
    for (int s : {1, 3, 4, 5, 6, 7, 8, 9, 10}) EXPECT_EQ(axes.ModSlot(s), 64) << s;
    axes.SetJoyStickValue(true, 128); // ignored
    EXPECT_EQ(axes.ModSlot(0), 100);
}

TEST(BrenikTGFrame, RandomIsTheSeededShiftRegister) {
    BrenikTG tg;
    EXPECT_EQ(tg.RandomState(), 0x5555);
    int s = 0x5555;
    for (int k = 0; k < 100; ++k) {
        const int bit = ((s ^ (s << 1) ^ (s << 4) ^ (s << 12)) >> 15) & 1;
        s = ((s << 1) | bit) & 0xFFFF;
        ASSERT_EQ(tg.Random(), s);
    }
    tg.Setup();
    EXPECT_EQ(tg.RandomState(), 0x5555);
}

TEST(BrenikTGFrame, RampsMoveFiveTwoThousandFortyEighthsAndNeverOvershoot) {
    for (float target : {1.0f, -0.5f}) {
        float p[4] = {0, 0, 0, 0}, t[4] = {target, target, target, target}, s[4];
        for (float& v : s) v = BrenikTG::RampStep(0.0f, target);
        EXPECT_FLOAT_EQ(s[0], target * 5.0f / 2048.0f);
        int steps = 0;
        while (p[0] != target && steps < 1000) {
            BrenikTG::StepRamp(p, t, s);
            ++steps;
            ASSERT_LE(std::fabs(p[0]), std::fabs(target));
        }
        EXPECT_EQ(steps, 410); // 409.6 samples
        BrenikTG::StepRamp(p, t, s);
        EXPECT_EQ(p[0], target);
    }
}

TEST(BrenikTGFrame, BankAvailabilityAndResourcePath) {
    EXPECT_FALSE(BrenikTG::getBankAvailability(7));
    BrenikTG::setBankAvailability(9, true);
    EXPECT_FALSE(BrenikTG::getBankAvailability(9));
    BrenikTG::setBankAvailability(1, true);
    EXPECT_TRUE(BrenikTG::getBankAvailability(1));
    BrenikTG::setBankAvailability(1, false);
    const std::string path = BrenikTG::GetApplicationResourcePath();
    EXPECT_TRUE(path.empty() || path.front() == '/');
}

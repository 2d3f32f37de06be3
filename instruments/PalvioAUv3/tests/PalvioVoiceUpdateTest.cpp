#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "PalvioAUv3/PalvioModSlots.h"
#include "PalvioRenderHelpers.h"

using namespace palvio_render;
using Slots = velmar::sorvik::plugin::palvio::PalvioModSlots;

namespace {

constexpr float kRate48k = 48000.0f;

void renderSample(PalvioTG& tg) {
    float l = 0.0f, r = 0.0f;
    float* outs[2] = {&l, &r};
    tg.ProcessReplacing(nullptr, outs, 1);
}

// A tone generator at 48 kHz with the instrument's defaults, after its first block.
void prepare(PalvioTG& tg) {
    tg.SetSampleRate(kRate48k);
    programDefaults(tg, 1, 0, 1.0f);
    renderSample(tg);
}

// Renders sample by sample for at most `samples`, calling atUpdate() after each control
// update of `voice` (its counter falls) until atUpdate returns false.
template <typename F> void eachUpdate(PalvioTG& tg, int voice, int samples, F atUpdate) {
    const auto& group = tg.VoiceGroup(voice / 4);
    int previous = group.controlCounter[voice % 4];
    for (int i = 0; i < samples; ++i) {
        renderSample(tg);
        const int counter = group.controlCounter[voice % 4];
        if (counter < previous && !atUpdate())
            return;
        previous = counter;
    }
}

bool laneActive(const PalvioTG& tg, int voice) {
    return (tg.VoiceGroup(voice / 4).activeMask & (1u << (voice % 4))) != 0;
}

} // namespace

// An attack of 0 is complete at the start's own update; a release of 0 shrinks the level by
// 1 - o / (0.002 x rate) per update (o = 69 or 70 samples at 48 kHz) until it ends below 1e-5.
TEST(PalvioVoiceUpdate, FilterEnvelopeAttacksAtOnceAndReleasesByItsFactorAt48k) {
    PalvioTG tg;
    prepare(tg);
    for (auto [row, value] : {std::pair{28, 0.0f}, {29, 0.0f}, {30, 1.0f}, {31, 0.0f}})
        tg.SetProgParameter(row, value, false);
    tg.SetProgParameter(35, 1.0f, false); // a long amplitude release keeps the lane updating
    tg.NoteOn(60, 100);
    const int v = tg.PlayingVoices().head()->data.voice;
    const auto& group = tg.VoiceGroup(v / 4);
    EXPECT_EQ(group.filterEgState[v % 4], PalvioTG::kEgDecay);
    EXPECT_FLOAT_EQ(group.filterEgLevel[v % 4], 1.0f);

    tg.NoteOff(60);
    float previous = group.filterEgLevel[v % 4];
    int steps = 0;
    eachUpdate(tg, v, 4800, [&] {
        const float level = group.filterEgLevel[v % 4];
        if (group.filterEgState[v % 4] == PalvioTG::kEgFinished) {
            EXPECT_LT(previous, 1e-5f);
            EXPECT_EQ(level, 0.0f);
            return false;
        }
        const float ratio = level / previous;
        const float f69 = 1.0f - 69.0f / (0.002f * kRate48k);
        const float f70 = 1.0f - 70.0f / (0.002f * kRate48k);
        EXPECT_TRUE(std::fabs(ratio - f69) < 1e-4f || std::fabs(ratio - f70) < 1e-4f) << ratio;
        previous = level;
        ++steps;
        return true;
    });
    EXPECT_EQ(group.filterEgState[v % 4], PalvioTG::kEgFinished);
    EXPECT_GE(steps, 8) << "from 1 to below 1e-5 by factors near 0.27";
    EXPECT_TRUE(laneActive(tg, v)) << "the amplitude envelope still sounds";
}

// "GATE": full level from the start, held, and silence soon after the release, whatever
// the amplitude envelope's own rows say.
TEST(PalvioVoiceUpdate, GateModeSoundsAtFullLevelAndStopsOnRelease) {
    struct Case {
        float attack, decay, sustain, release;
    };
    const Case cases[] = {{1.0f, 1.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 0.3f, 0.2f, 0.7f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "A " << c.attack << " D " << c.decay << " S " << c.sustain << " R " << c.release);
        PalvioTG tg;
        prepare(tg);
        tg.SetProgParameter(107, 1.0f, false); // "VCA EG Mode" "GATE"
        const float rows[] = {c.attack, c.decay, c.sustain, c.release};
        for (int i = 0; i < 4; ++i)
            tg.SetProgParameter(32 + i, rows[i], false);
        tg.NoteOn(60, 100);
        const int v = tg.PlayingVoices().head()->data.voice;
        const auto& group = tg.VoiceGroup(v / 4);
        EXPECT_FLOAT_EQ(group.ampEgLevel[v % 4], 1.0f);
        eachUpdate(tg, v, 4800, [] { return true; });
        EXPECT_FLOAT_EQ(group.ampEgLevel[v % 4], 1.0f) << "held at full level";

        tg.NoteOff(60);
        eachUpdate(tg, v, 4800, [] { return true; });
        EXPECT_FALSE(laneActive(tg, v));
        EXPECT_EQ(group.ampEgState[v % 4], PalvioTG::kEgFinished);
        EXPECT_TRUE(tg.PlayingVoices().empty());
    }
}

// With tempo sync, destination "MG n Speed" at +1 runs the MG 16 times faster than its
// tempo setting and at -1 16 times slower.
TEST(PalvioVoiceUpdate, TempoSyncedMgSpeedDestinationScalesBySixteen) {
    struct Case {
        const char* name;
        int keySyncRow, tempoSyncRow, baseRow, timesRow, destination;
        bool second;
    };
    const Case cases[] = {{"MG 1", 45, 46, 47, 48, Slots::kDestMg1Speed, false},
                          {"MG 2", 51, 52, 53, 54, Slots::kDestMg2Speed, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float advance[3] = {};
        for (int speed = -1; speed <= 1; ++speed) {
            PalvioTG tg;
            tg.SetTempo(120.0f);
            prepare(tg);
            tg.SetProgParameter(c.keySyncRow, 1.0f, false); // every note starts the MG at -1
            tg.SetProgParameter(c.tempoSyncRow, 1.0f, false);
            tg.SetProgParameter(c.baseRow, 3.0f / 9.0f, false); // "1/4"
            tg.SetProgParameter(c.timesRow, 1.0f, false);       // "01"
            tg.SetProgParameter(64, 1.0f / 159.0f, false);      // slot 1: Velocity (+)
            tg.SetProgParameter(72, float(c.destination) / 35.0f, false);
            tg.SetProgParameter(80, 0.5f + 0.5f * float(speed), false); // intensity -1, 0, +1
            renderSample(tg);
            tg.NoteOn(60, 127);
            const int v = tg.PlayingVoices().head()->data.voice;
            const auto& group = tg.VoiceGroup(v / 4);
            auto phase = [&] { return c.second ? group.mg2Phase[v % 4] : group.mg1Phase[v % 4]; };
            const float start = phase();
            for (int i = 0; i < 640; ++i)
                renderSample(tg);
            advance[speed + 1] = phase() - start;
            ASSERT_GT(advance[speed + 1], 0.0f) << "no wrap within the window";
        }
        EXPECT_NEAR(advance[2] / advance[1], 16.0f, 16.0f * 1e-3f);
        EXPECT_NEAR(advance[0] / advance[1], 1.0f / 16.0f, 1e-4f);
    }
}

// The common MG's LED with "SAMPLE & HOLD" takes a new value only at the update after the
// MG's phase wrapped, and keeps it until the next wrap.
TEST(PalvioVoiceUpdate, SampleAndHoldLedHoldsBetweenSteps) {
    struct Case {
        int mg, waveformRow, frequencyRow, tempoSyncRow;
    };
    const Case cases[] = {{0, 43, 44, 46}, {1, 49, 50, 52}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mg == 0 ? "MG 1" : "MG 2");
        PalvioTG tg;
        prepare(tg);
        tg.SetProgParameter(c.waveformRow, 1.0f, false); // "SAMPLE & HOLD"
        tg.SetProgParameter(c.tempoSyncRow, 0.0f, false);
        tg.SetProgParameter(c.frequencyRow, 1.0f, false); // 100 cycles a second
        auto led = [&] { return c.mg == 0 ? tg.GetMg1LedStatus() : tg.GetMg2LedStatus(); };
        for (int i = 0; i < 200; ++i)
            renderSample(tg);
        float previousLed = led();
        float previousPhase = tg.CommonMgPhase(c.mg);
        bool wrapped = false;
        int steps = 0;
        for (int i = 0; i < 24000; ++i) {
            renderSample(tg);
            if (led() != previousLed) {
                EXPECT_TRUE(wrapped) << "the LED changed without a wrap at sample " << i;
                wrapped = false;
                ++steps;
            }
            const float phase = tg.CommonMgPhase(c.mg);
            if (phase < previousPhase)
                wrapped = true;
            previousLed = led();
            previousPhase = phase;
            ASSERT_GE(previousLed, 0.0f);
            ASSERT_LT(previousLed, 1.0f);
        }
        EXPECT_GE(steps, 10);
    }
}

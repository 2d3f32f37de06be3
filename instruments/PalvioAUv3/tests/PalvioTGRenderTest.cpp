/*
 * Renders held notes through the tone generator and measures the result: pitch by waveform,
 * spectrum by filter type, and the spacing of a voice's control updates. Each measurement starts
 * from a fresh PalvioTG set up by programDefaults(), so no voice or parameter carries over. The
 * first two tests analyse rendered audio, while the last steps sample by sample and reads the
 * voice's counter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PalvioAUv3/PalvioTG.h"
#include "PalvioRenderHelpers.h"

using namespace velmar::sorvik::plugin;
using velmar::sorvik::plugin::palvio::PalvioTG;

using namespace palvio_render;

// The PCM waveform, value 4, is left out because it needs a multisound bundle.
TEST(PalvioTGRender, AnalogWaveformsSoundAtTheirKeysPitch) {
    const char* names[] = {"TRIANGLE", "SAW", "PWM", "PW"};
    for (int waveform = 0; waveform < 4; ++waveform) {
        for (int note : {36, 57, 69, 84}) {
            PalvioTG tg;
            programDefaults(tg, waveform, 0, 1.0f);
            tg.SetProgParameter(21, 0.0f, false); // a moving pulse width would blur the measurement
            const std::vector<float> out = render(tg, note, 0.6);
            SCOPED_TRACE(testing::Message() << names[waveform] << " note " << note);
            expectSoundingAndFinite(out);
            EXPECT_NEAR(cents(measuredFrequency(out, noteFrequency(note)), noteFrequency(note)), 0.0, 1.0);
        }
    }
}

// Compares ratios between bands and not raw energies, so a filter type that is merely louder or
// quieter overall does not affect the outcome.
TEST(PalvioTGRender, EveryFilterTypeShapesTheSpectrumAsItsTypeSays) {
    const int note = 45; // 110 Hz saw
    const double f0 = noteFrequency(note);
    auto spectrum = [&](int type, float cutoff, double& low, double& band, double& high) {
        PalvioTG tg;
        programDefaults(tg, 1, type, cutoff);
        const std::vector<float> out = render(tg, note, 0.6);
        expectSoundingAndFinite(out);
        low = energy(out, f0);
        band = energy(out, 3.0 * f0);
        high = 0.0;
        // Harmonics 30 to 40 of 110 Hz lie between 3300 and 4400 Hz.
        for (int h = 30; h <= 40; ++h)
            high += energy(out, h * f0);
    };
    double openLow, openBand, openHigh;
    spectrum(0, 1.0f, openLow, openBand, openHigh);
    // The reference is the same saw through filter type 0 with the cutoff fully up; the other
    // renders use half cutoff.
    const double openTilt = openHigh / openLow;

    double l12, b12, h12, l24, b24, h24, lhp, bhp, hhp, lbp, bbp, hbp, lsr, bsr, hsr, lvq, bvq, hvq;
    spectrum(0, 0.5f, l12, b12, h12);
    spectrum(1, 0.5f, l24, b24, h24);
    spectrum(2, 0.5f, lhp, bhp, hhp);
    spectrum(3, 0.5f, lbp, bbp, hbp);
    spectrum(4, 0.5f, lsr, bsr, hsr);
    spectrum(5, 0.5f, lvq, bvq, hvq);
    EXPECT_LT(h12 / l12, openTilt * 0.1) << "LPF12 removes the highs";
    EXPECT_LT(h24 / l24, h12 / l12 * 0.1) << "LPF24 is steeper than LPF12";
    EXPECT_GT(hhp / lhp, openTilt * 10.0) << "HPF removes the fundamental";
    EXPECT_GT(bbp / lbp, openBand / openLow * 2.0) << "BPF passes its band over the fundamental";
    EXPECT_GT(bbp / hbp, openBand / openHigh * 2.0) << "and over the highs";
    EXPECT_LT(hsr / lsr, openTilt * 0.1) << "SR4 is a low-pass";
    EXPECT_LT(hvq / lvq, openTilt * 0.1) << "VQ40 is a low-pass";
}

TEST(PalvioTGRender, SoundingVoiceIsUpdatedEvery69Or70SamplesAt48k) {
    PalvioTG tg;
    tg.SetSampleRate(48000.0f);
    programDefaults(tg, 1, 0, 1.0f);
    float l = 0.0f, r = 0.0f;
    float* outs[2] = {&l, &r};
    // Lets pending voice-count changes take effect before the note starts.
    tg.ProcessReplacing(nullptr, outs, 1);
    tg.NoteOn(60, 100);
    // Voices sit four to a group, so voice 5 would be slot 1 of group 1.
    const int v = tg.PlayingVoices().head()->data.voice;
    EXPECT_EQ(tg.VoiceGroup(v / 4).controlCounter[v % 4], 0);
    int previous = 0, last = 0;
    std::vector<int> intervals;
    for (int i = 1; i <= 1000; ++i) {
        tg.ProcessReplacing(nullptr, outs, 1);
        const int counter = tg.VoiceGroup(v / 4).controlCounter[v % 4];
        // The counter rises between updates, so a drop means it has wrapped and an update took
        // place.
        if (counter < previous) {
            intervals.push_back(i - last);
            last = i;
        }
        previous = counter;
    }
    // A thousand samples at no more than 70 per update give 14 intervals, so ten leaves some room
    // and keeps the loop below from passing on an empty list.
    ASSERT_GE(intervals.size(), 10u);
    EXPECT_EQ(intervals.front(), 70) << "o = 70 right after an update at counter 0";
    for (int interval : intervals)
        EXPECT_TRUE(interval == 69 || interval == 70) << interval;
}


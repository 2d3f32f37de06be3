// Vossel's plain and normalised values and the value texts of its tooltip provider, at
// the table's own figures.

#include <gtest/gtest.h>

#include "VosselParameters.h"
#include "VosselPresetWaveforms.h"
#include "VosselTooltipProvider.h"

namespace {

TEST(VosselParameters, PlainValuesOwnEqualSharesOfTheNormalisedRange) {
    struct Case {
        unsigned index;
        float normalised;
        float plain;
    };
    // A range of n whole values is cut into n equal shares, the last also taking 1.0. Three detune
    // types change at 1/3 and 2/3: 0.333 x 3 = 0.999 is still 0. Of 256 wave levels, 136/255 x 256
    // = 136.5 gives 136, so a level divided by 255 comes back unchanged.
    const Case cases[] = {
        {Vossel::kDetuneType, 0.0f, 0},
        {Vossel::kDetuneType, 0.333f, 0},
        {Vossel::kDetuneType, 1.0f / 3.0f, 1},
        {Vossel::kDetuneType, 0.666f, 1},
        {Vossel::kDetuneType, 2.0f / 3.0f, 2},
        {Vossel::kDetuneType, 1.0f, 2},
        {Vossel::kPitchBendRange, 0.0f, 2},
        {Vossel::kPitchBendRange, 1.0f, 24},
        {Vossel::kPitchBend, 0.4999f, 0},
        {Vossel::kPitchBend, 0.5f, 1},
        {Vossel::kWaveAmp1, 136.0f / 255.0f, 136},
        {Vossel::kWaveAmp1, 1.0f, 255},
        {Vossel::kPitchStartLevel, 0.5f, 0},
        {Vossel::kAmpAttack, 0.05f, 250},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Vossel::getPlainParamFromNormalized(c.index, c.normalised), c.plain)
            << Vossel::getParamInfo(c.index).name << " at " << c.normalised;
    // The way back must agree with the rows above: the lowest bend range, 2, is 0.0, and a start
    // level of 0 is the middle.
    EXPECT_EQ(Vossel::getNormalizedParamFromPlain(Vossel::kPitchBendRange, 2), 0.0f);
    EXPECT_EQ(Vossel::getNormalizedParamFromPlain(Vossel::kPitchStartLevel, 0), 0.5f);
}

TEST(VosselParameters, TheLfoWaveformListHoldsAFifthTextItsRangeNeverReaches) {
    const Vossel::ParamInfo& lfo = Vossel::getParamInfo(Vossel::kLfo1Waveform);
    EXPECT_EQ(lfo.choiceCount, 5);
    EXPECT_STREQ(lfo.choices[4], "S/H");
    EXPECT_EQ(lfo.maximum, 3.0);
    // The range, not the number of texts, sets the shares: the top of the control stops at 3, so
    // the text at index 4 is not selected.
    EXPECT_EQ(Vossel::getPlainParamFromNormalized(Vossel::kLfo1Waveform, 1.0f), 3.0f);
}

TEST(VosselTooltips, ReadTheTablesFigures) {
    struct Case {
        unsigned long index;
        float value;
        const char* text;
    };
    // Pitch bend reads as 2 x value - 1, so 0.75 is "+0.50". The centre step 64/127 would come to
    // +0.01 by that rule but has to read "0.00". Wave levels show as 0 to 15 although their plain
    // values run to 255.
    const Case cases[] = {
        {Vossel::kPitchBend, 0.5f, "0.00"},
        {Vossel::kPitchBend, 64.0f / 127.0f, "0.00"},
        {Vossel::kPitchBend, 1.0f, "+1.00"},
        {Vossel::kPitchBend, 0.0f, "-1.00"},
        {Vossel::kPitchBend, 0.75f, "+0.50"},
        {Vossel::kWaveAmp1 + 5, 1.0f, "15"},
        {Vossel::kWaveAmp32, 0.5f, "8"},
        {Vossel::kAmpAttack, 0.05f, "250"},
        {Vossel::kPitchStartLevel, 0.5f, "0"},
        {Vossel::kLfo2Depth, 1.0f, "+2400"},
        {Vossel::kPitchBendRange, 0.0f, "+2"},
        {Vossel::kPitchBendRange, 1.0f, "+24"},
        {Vossel::kDetuneType, 1.0f, "+2"},
        {Vossel::kNoiseMode, 0.5f, "On"},
        {Vossel::kPolyMono, 0.2f, "Poly"},
        {Vossel::kLfo1Waveform, 1.0f, "Triangle"},
        {Vossel::kModMode, 0.5f, "Pitch"},
        {Vossel::kDelayCount, 1.0f, "8"},
        {Vossel::kMasterVolume, 0.8f, "80%"},
        {Vossel::kModWheel, 1.0f, "100%"},
        {70, 0.25f, "25%"},
    };
    VosselTooltipProvider provider;
    for (const Case& c : cases) {
        // One provider serves all the rows, so a later value for the same index, as with pitch
        // bend, has to replace the earlier one.
        provider.setParameter(c.index, c.value);
        EXPECT_EQ(provider.getTooltip(c.index), c.text) << "index " << c.index << " at " << c.value;
    }
    EXPECT_EQ(provider.getCaption(Vossel::kPitchBend), "");
}

TEST(VosselPresetWaveforms, HoldTheNinetySevenWavesOfSixteenLevels) {
    EXPECT_EQ(VosselPresetWaveforms::kCount, 97u);
    EXPECT_EQ(VosselPresetWaveforms::name(96), "96");
    const auto& square = VosselPresetWaveforms::waveform(15);
    for (size_t i = 0; i < 32; ++i)
        EXPECT_EQ(square[i], i < 16 ? 255 : 0);
    // Thirty-two samples climb sixteen levels, two samples to a level: sample 3 is on level 1,
    // stored as 17, and sample 31 on level 15, stored as 255.
    const auto& ramp = VosselPresetWaveforms::waveform(16);
    EXPECT_EQ(ramp[0], 0);
    EXPECT_EQ(ramp[3], 17);
    EXPECT_EQ(ramp[31], 255);
    const auto& sine = VosselPresetWaveforms::waveform(0);
    // The trough is at sample 24, three quarters through the 32; rounding to whole levels brings
    // its neighbours to 0 too.
    for (size_t i : {23u, 24u, 25u})
        EXPECT_EQ(sine[i], 0);
    EXPECT_EQ(sine[0], 7 * 17);
    // Levels 0 to 15 are stored times 17 to fill 0 to 255, so a byte that is no multiple of 17 is
    // not a level.
    for (size_t n = 0; n < VosselPresetWaveforms::kCount; ++n)
        for (uint8_t b : VosselPresetWaveforms::waveform(n))
            ASSERT_EQ(b % 17, 0) << "waveform " << n;
    EXPECT_THROW(VosselPresetWaveforms::waveform(97), std::out_of_range);
}

} // namespace

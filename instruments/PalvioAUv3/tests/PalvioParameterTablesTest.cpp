/*
 * Pins the program and global parameter tables and the conversions around them: normalised values
 * 0..1 to display text, to edit integers and to the tone generator's own units. Rows are addressed
 * by number, so a row inserted or moved in the tables shows up as failures here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "PalvioAUv3/PalvioParameterTables.h"
#include "PalvioAUv3/PalvioTG.h"
#include "synth/SynthParameterFormat.h"

using namespace velmar::sorvik::plugin::palvio;
using velmar::sorvik::plugin::synth::MidiSourceAssignment;
using velmar::sorvik::plugin::synth::SynthParameterFormat;
using T = PalvioParameterTables;

namespace {

// By default there are ten multisounds and a default-built assignment, in which the MIDI sources
// have no controller.
std::string display(int row, float v, int multisounds = 10, MidiSourceAssignment sources = {}) {
    return T::ProgParameterDisplay(row, v, multisounds, sources);
}

// Normalised value of one entry in a list, with the last entry at 1.0: index 17 of 36 is 17 / 35.
// The count must be above 1, or this divides by zero.
float index01(int index, int count) { return float(index) / float(count - 1); }

} // namespace

TEST(PalvioParameterTables, ProgramRowsShowTheirTexts) {
    struct Case {
        int row;
        float value;
        const char* text;
    };
    // Row 0 is bipolar with its middle at 0.5, so 0.75 reads + 50.0. Row 93 has 101 positions with
    // CENTER at index 50, hence index 49 is L 1. Row 48 runs downwards, from 16 at 0.0 to 01 at
    // 1.0. Rows -1 and 109 lie outside the table and must give "---".
    const Case cases[] = {
        {0, 0.75f, "+ 50.0"},       {0, 0.25f, "- 50.0"},      {2, 0.5f, "+ 0"},
        {27, 0.0f, "-2.00"},        {88, 1.0f, "128"},         {89, 1.0f, "16"},
        {1, 1.0f, "PCM"},           {43, 1.0f, "SAMPLE & HOLD"}, {47, index01(2, 10), "1/2T"},
        {48, 0.0f, "16"},           {48, 1.0f, "01"},          {93, 0.5f, "CENTER"},
        {93, 0.0f, "L50"},          {93, index01(49, 101), "L 1"}, {95, 1.0f, "R50"},
        {101, 1.0f, "VQ40"},        {72, index01(17, 36), "VCF Cutoff"}, {64, index01(113, 160), "MG 2 (+) * PitchBend"},
        {64, index01(70, 160), "MG 1 (+)"}, {64, index01(84, 160), "MG 1 (+) * VCF EG (+)"},
        {64, index01(159, 160), "Noise * VCA EG (+-)"}, {24, 1.0f, "10.00"}, {104, 1.0f, "150.0"},
        {58, 1.0f, "POLY"},         {56, 1.0f, "SINGLE"},
        {-1, 0.0f, "---"},          {109, 0.0f, "---"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(display(c.row, c.value), c.text) << "row " << c.row << " at " << c.value;
}

TEST(PalvioParameterTables, MidiSourcesNameTheirController) {
    MidiSourceAssignment sources;
    // Index 0 is MIDI 1 and index 1 is MIDI 2. Text 24 has MIDI 1 as its factor and text 11 is
    // MIDI 2 alone, so they name controllers 1 and 74; text 155 uses MIDI 4, which is not set here
    // and reads "No Assign".
    sources.controller[0] = 1;
    sources.controller[1] = 74;
    EXPECT_EQ(display(64, index01(24, 160), 10, sources), "VCF EG (+) * CC 1:Modulation");
    EXPECT_EQ(display(64, index01(11, 160), 10, sources), "CC74");
    EXPECT_EQ(display(64, index01(155, 160), 10, sources), "Noise * No Assign");
    // A controller of -1 means unassigned. Text 9, the mod wheel, does not depend on the
    // assignment.
    sources.controller[0] = -1;
    EXPECT_EQ(display(64, index01(10, 160), 10, sources), "No Assign");
    EXPECT_EQ(display(64, index01(9, 160), 10, sources), "Mod.Wheel (+-)");
}

TEST(PalvioParameterTables, PcmRowsCountTheMultisounds) {
    EXPECT_EQ(display(97, 1.0f, 12), "11");
    EXPECT_EQ(display(100, 0.0f, 12), "0");
    // The row's count comes from the argument: 12 multisounds are numbered 0..11, so 1.0 converts
    // to 11.
    const PARAM_DESC row = T::ProgRow(98, 12);
    EXPECT_EQ(row.count, 12);
    EXPECT_EQ(row.max, 11.0f);
    EXPECT_EQ(SynthParameterFormat::ConvertFloatToIntValue(row, 1.0f), 11);
}

TEST(PalvioParameterTables, RowFlagsAndDefaults) {
    for (int i = 0; i < T::kProgParamCount; ++i) {
        const PARAM_DESC& row = T::sm_amProgParamDesc[i];
        EXPECT_NE(row.name[0], '\0') << i;
        EXPECT_EQ(row.automatable != 0, i != 57) << row.name;
        // Row 57 is the one row that is not automatable; flag2 is clear for it and also for the
        // rows above 92.
        EXPECT_EQ(row.flag2 != 0, i <= 92 && i != 57) << row.name;
        EXPECT_GE(row.def, row.min) << row.name;
        EXPECT_LE(row.def, row.max) << row.name;
        if (row.texts != nullptr) {
            for (int k = 0; k < row.count; ++k)
                ASSERT_NE(row.texts[k], nullptr) << row.name << " " << k;
        }
    }
    EXPECT_STREQ(T::sm_amProgParamDesc[0].unit, "cent");
    EXPECT_STREQ(T::sm_amProgParamDesc[108].name, "Damper");
    EXPECT_EQ(T::sm_amProgParamDesc[64].count, 160);
    EXPECT_EQ(T::sm_amProgParamDesc[72].count, 36);
    EXPECT_EQ(T::sm_amProgParamDesc[43].max, 3.0f);
    // Five texts go with a max of 3 on this row, so the number of texts cannot be worked out from
    // max.
    EXPECT_EQ(T::sm_amProgParamDesc[43].count, 5);

    const PARAM_DESC& riff = T::sm_amProgMiscParamDesc[1];
    ASSERT_EQ(riff.count, 92);
    EXPECT_EQ(std::strlen(riff.texts[0]), 14u);
    // Seven letters, six blanks and the \x01 byte make 14 characters, the same length as the first
    // riff name, so that byte belongs to the text.
    EXPECT_EQ(std::string(riff.texts[91]), std::string("Reverse      \x01"));
    EXPECT_EQ(T::sm_amGlobalParamDesc[6].count, 97);
    EXPECT_STREQ(T::sm_amGlobalParamDesc[6].texts[0], "No Assign");
    // "No Assign" takes text 0 and shifts the controllers up by one, so controller 1 is text 2.
    EXPECT_STREQ(T::sm_amGlobalParamDesc[6].texts[2], "CC 1:Modulation");
    EXPECT_STREQ(T::sm_amGlobalCategoryNameParamDesc[15].defaultText, "USER CATEGORY 3");
    EXPECT_STREQ(T::reservedDesc_.name, "reserved");
}

TEST(PalvioParameterTables, EditIntegersFollowTheRows) {
    const PARAM_DESC& semitone = T::sm_amProgParamDesc[2];
    EXPECT_EQ(SynthParameterFormat::ConvertFloatToIntValue(semitone, 0.5f), 600);
    // This row moves in 48 steps. Its middle, step 24, is the integer 600; 620 falls between steps
    // and lands on step 25.
    EXPECT_FLOAT_EQ(SynthParameterFormat::ConvertIntToFloatValue(semitone, 620), 25.0f / 48.0f);
    // The integer carries two decimals: -200 is the -2.00 that this row displays.
    EXPECT_EQ(SynthParameterFormat::ConvertFloatToIntValue(T::sm_amProgParamDesc[27], 0.0f), -200);
    EXPECT_EQ(SynthParameterFormat::ConvertFloatToIntValue(T::sm_amProgParamDesc[88], 1.0f), 128);
    // The integer is the controller number rather than the text index, so "No Assign" is -1.
    EXPECT_EQ(SynthParameterFormat::ConvertFloatToIntValue(T::sm_amGlobalParamDesc[6], 0.0f), -1);
    EXPECT_EQ(SynthParameterFormat::ConvertFloatToIntValue(T::sm_amGlobalParamDesc[0], 0.5f), 44000);
}

TEST(PalvioParameterTables, ToneGeneratorConverters) {
    PalvioTG tg;
    struct Case {
        // A pointer to member lets one loop call converters of the same signature on a single tone
        // generator.
        float (PalvioTG::*converter)(float) const noexcept;
        float in;
        float out;
    };
    // Tempo sync times count down, 16 minus the index, in step with the texts of row 48. Master
    // tune is in semitones from 440 Hz: 460 Hz at 1.0 gives 12 * log2(460 / 440), about 0.77. The
    // four output gain settings run from 0.25 to 2.0, with unity at index 2.
    const Case cases[] = {
        {&PalvioTG::getVcfKbdTrack, 0.0f, -2.0f},
        {&PalvioTG::getVcfKbdTrack, 1.0f, 2.0f},
        {&PalvioTG::getTempoSyncBaseNote, 0.0f, 96.0f},
        {&PalvioTG::getTempoSyncBaseNote, index01(2, 10), 36.0f},
        {&PalvioTG::getTempoSyncBaseNote, index01(3, 10), 24.0f},
        {&PalvioTG::getTempoSyncBaseNote, 1.0f, 3.0f},
        {&PalvioTG::getTempoSyncTimes, 0.0f, 16.0f},
        {&PalvioTG::getTempoSyncTimes, index01(1, 16), 15.0f},
        {&PalvioTG::getTempoSyncTimes, 1.0f, 1.0f},
        {&PalvioTG::getArpeggiatorRange, 0.0f, 1.0f},
        {&PalvioTG::getArpeggiatorRange, 0.5f, 2.0f},
        {&PalvioTG::getArpeggiatorRange, 1.0f, 6.0f},
        {&PalvioTG::getUnisonVoiceNum, 0.0f, 1.0f},
        {&PalvioTG::getUnisonVoiceNum, 1.0f, 16.0f},
        {&PalvioTG::getPotCurveA, 0.5f, 0.25f},
        {&PalvioTG::getVcfSr4KbdTrack, 0.666f, 1.0f},
        {&PalvioTG::getVcfSr4KbdTrack, 0.5f, 0.75f},
        {&PalvioTG::getMasterTune, 0.5f, 0.0f},
        {&PalvioTG::getMasterTune, 1.0f, 12.0f * std::log2(460.0f / 440.0f)},
        {&PalvioTG::getOutputGain, 0.0f, 0.25f},
        {&PalvioTG::getOutputGain, 1.0f, 2.0f},
        {&PalvioTG::getOutputGain, index01(2, 4), 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR((tg.*c.converter)(c.in), c.out, 1e-4f) << c.in;
}

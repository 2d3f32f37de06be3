#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tg/KrevisParameters.h"

using namespace velmar::sorvik::plugin::krevis;

namespace {

// A PCM file of 40 multisamples named "MS00".."MS39".
struct FortyMultisamples : KrevisMultisampleSource {
    // The file number is ignored, so the zeros in the values arrays below have no effect on the
    // count or the names.
    int GetMultisampleCount(int) override { return 40; }
    std::string GetMultisampleName(int, int index) override {
        // Holds exactly "MS39" padded to eight characters plus the terminator; a three-digit index
        // would lose its last blank.
        char name[9];
        std::snprintf(name, sizeof name, "MS%02d    ", index);
        return name;
    }
};

std::string timbreText(int index, float value) {
    FortyMultisamples source;
    // Two timbres of 82 values each, so an index of 82 or more addresses timbre 2.
    float values[164] = {};
    return GetProgParameterDisplay(0, index, value, values, &source);
}

} // namespace

TEST(KrevisParameters, RowsHoldTheirNamesRangesAndDefaults) {
    EXPECT_STREQ(sm_amProgParamDesc[kPcmFileIndex].name, "PCM File Index");
    EXPECT_EQ(sm_amProgParamDesc[kPcmFileIndex].steps, 256);
    // The table keeps this default as a step number, not as a normalized value; RegulatedDefault
    // gives the 0 to 1 form.
    EXPECT_EQ(sm_amProgParamDesc[kPcmFileIndex].defaultValue, 8.0f);
    EXPECT_STREQ(sm_amProgParamDesc[kMgFrequency].name, "MG Frequency");
    EXPECT_FLOAT_EQ(RegulatedDefault(sm_amProgParamDesc[kMgFrequency]), 0.25f);
    EXPECT_STREQ(sm_amProgParamDesc[81].name, "Reserved");
    EXPECT_FLOAT_EQ(RegulatedDefault(sm_amGlobalParamDesc[kMasterTune]), 0.5f);
    EXPECT_STREQ(sm_amGlobalParamDesc[14].name, "Output Gain");
    EXPECT_STREQ(sm_amGlobalParamDesc[15].name, "");
    EXPECT_TRUE(sm_amProgParamDesc[kFineTune].secondFlag);
    EXPECT_FALSE(sm_amProgParamDesc[kAmpVelSens].secondFlag);
    for (const auto& row : sm_amProgParamDesc)
        EXPECT_TRUE(row.automatable) << row.name;
}

TEST(KrevisParameters, ValueTexts) {
    struct Case {
        int index;
        // Normalized: step n of a row with N steps is n / (N - 1). The hold key zone has 129
        // positions with OFF first, so 61/128 is key 60, "C4", and 128/128 is key 127, "G9". The
        // MG times run backwards, from "16" at 0 to "01" at 1.
        float value;
        const char* text;
    } cases[] = {
        {kTranspose, 0.5f, "+ 0"},
        {kTranspose, 0.0f, "-24"},
        {kTranspose, 1.0f, "+24"},
        {kHoldKeyZone, 0.0f, "OFF"},
        {kHoldKeyZone, 61.0f / 128.0f, "C4"},
        {kHoldKeyZone, 1.0f, "G9"},
        {kFilterCutoff, 1.0f, "10.00"},
        {kPcmFileIndex, 9.0f / 255.0f, "reserved"},
        {kPcmFileIndex, 0.0f, "Preset"},
        {kPcmFileIndex, 3.0f / 255.0f, "Expansion"},
        {kPcmFileIndex, 4.0f / 255.0f, "Expansion2"},
        {kMs1WaveSelect, 0.0f, "OFF"},
        {kMs1WaveSelect, 1.0f, "39 MS39    "},
        {kMgBaseNote, 2.0f / 9.0f, "1/2T"},
        {kMgTimes, 1.0f, "01"},
        {kMgTimes, 0.0f, "16"},
        {kFineTune, 0.0f, "-100.0"},
        {kFilterKeyTrk, 0.75f, "+1.00"},
        {kFilterEgInt, 0.25f, "- 5.00"},
        {kPitchBend, 0.5f, "+0.00"},
        {kAmpVelSens, 1.0f, "127"},
        {82 + kTranspose, 0.5f, "+ 0"}, // timbre 2
        {kMs1BottomVelo, std::numeric_limits<float>::quiet_NaN(), "1"},
        {kMs1BottomVelo, 7.0f, "127"},
    };
    // The modulo folds timbre 2 onto the same 82 rows, just to name the row in a failure message.
    for (const auto& c : cases)
        EXPECT_EQ(timbreText(c.index, c.value), c.text) << sm_amProgParamDesc[c.index % 82].name << " " << c.value;
    // These two texts need neither the timbre values nor a source, so both pointers may be null.
    EXPECT_EQ(GetProgParameterDisplay(4, 3, 1.0f, nullptr, nullptr), "Post");
    EXPECT_EQ(GetProgParameterDisplay(4, 0, 1.0f, nullptr, nullptr), "10.00");
    EXPECT_EQ(GetGlobalParameterDisplay(kVirtualPatchCc1, 0.0f), "No Assign");
    // Position 0 is "No Assign", so the controller number is one below the position: 2 gives CC 1.
    EXPECT_EQ(GetGlobalParameterDisplay(kVirtualPatchCc1, 2.0f / 96.0f), "CC 1:Modulation");
    EXPECT_EQ(GetGlobalParameterDisplay(kScaleKey, 1.0f), "B ");
    EXPECT_EQ(GetGlobalParameterDisplay(kOutputGain, 1.0f), "+6dB");
}

TEST(KrevisParameters, ConversionsRoundTripOverEveryKind) {
    // Every timbre row: an integer of its scale survives int -> float -> int.
    for (int i = 0; i < kTimbreParamCount; ++i) {
        // A value such as 0.3 can fall between two steps. The first conversion snaps it to a step,
        // and that integer, not the float, has to survive the way back.
        for (float v : {0.0f, 0.3f, 0.5f, 1.0f}) {
            const int n = ConvertFloatToIntValue(0, i, v, 40);
            EXPECT_EQ(ConvertFloatToIntValue(0, i, ConvertIntToFloatValue(0, i, n, 40), 40), n) << i << " " << v;
        }
    }
    // With 40 multisamples the scale has 41 positions, -1 for off and then 0 to 39.
    EXPECT_EQ(ConvertFloatToIntValue(0, kMs1WaveSelect, 0.0f, 40), -1);
    EXPECT_EQ(ConvertFloatToIntValue(0, kMs1WaveSelect, 1.0f, 40), 39);
    EXPECT_EQ(ConvertFloatToIntValue(0, kMs1WaveSelect, 1.0f, 0), -1); // a missing bank: off only
    EXPECT_EQ(ConvertFloatToIntValue(5, kMasterTune, 0.5f), 44000);
    EXPECT_EQ(ConvertFloatToIntValue(0, kTriggerMode, 0.5f), 1);
    // The same setting reads "10.00" as text, so 128 integer steps make one displayed unit.
    EXPECT_EQ(ConvertFloatToIntValue(0, kFilterCutoff, 1.0f), 1280);
    // Hundredths: the scale runs from -2.00 to +2.00, which is why 0.75 reads "+1.00" above.
    EXPECT_EQ(ConvertFloatToIntValue(0, kFilterKeyTrk, 0.0f), -200);
    // Values from outside are clamped first.
    // ("Transpose", kind 12, converts over 1,201 steps; non-finite values count as 0.)
    EXPECT_EQ(ConvertFloatToIntValue(0, kTranspose, 9.0f), 1200);
    EXPECT_EQ(ConvertFloatToIntValue(0, kTranspose, -std::numeric_limits<float>::infinity()), 0);
    EXPECT_EQ(ConvertFloatToIntValue(6, 0, 0.5f), 0);
    // -1 lands on 0.0, the position whose text is "OFF".
    EXPECT_EQ(ConvertIntToFloatValue(0, kHoldKeyZone, -1), 0.0f);
}

TEST(KrevisParameters, HostDescriptions) {
    FortyMultisamples source;
    float values[164] = {};
    auto d = GetParameterDescription(kFilterCutoff, values, &source);
    EXPECT_EQ(d.name, "Filter Cutoff");
    // The last displayed digit over the full scale: 0.01 / 10.
    EXPECT_FLOAT_EQ(d.increment, 0.001f);
    d = GetParameterDescription(82 + kMs1WaveSelect, values, &source);
    // The maximum is the last multisample index, while the increment also counts the off position:
    // 41 positions are 40 steps apart.
    EXPECT_EQ(d.maximum, 39.0f);
    EXPECT_FLOAT_EQ(d.increment, 1.0f / 40.0f);
    d = GetParameterDescription(kFineTune, values, &source);
    // One displayed digit, 0.1, over the span from -100.0 to +100.0.
    EXPECT_FLOAT_EQ(d.increment, 0.1f / 200.0f);
    d = GetParameterDescription(202, values, &source);
    EXPECT_EQ(d.name, "Fx1 Pre");
    // A two-way switch crosses its whole range in one step.
    EXPECT_FLOAT_EQ(d.increment, 1.0f);
    EXPECT_EQ(GetParameterDescription(170, values, &source).name, "reserved");
    EXPECT_EQ(GetParameterDescription(kEgKeyTrkCenter, values, &source).name, "EG KeyTrk Center");
}

/*
 * Checks the texts and captions that PalvioTooltipProvider derives from parameter values between 0
 * and 1. Each test stores values with setParameter, then reads them back through getTooltip or
 * getCaption. Some results depend on a second parameter: an LFO speed on its sync switch, an
 * effect knob's caption on the chosen effect type. The last test does the same through the base
 * class pointer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PalvioAUv3/PalvioTooltipProvider.h"

namespace {

struct TextCase {
    unsigned long index;
    float value;
    const char* text;
};

} // namespace

TEST(PalvioTooltipProvider, ValueTextsFollowEachParametersRule) {
    // Bipolar ranges are centred on 0.5: for index 34, 0.51 * 20 - 10 gives +0.20. A 0 to 127
    // value rounds, so 0.5 * 127 = 63.5 reads 64. Switches turn on at 0.5, with 0.49 still off.
    // Index 60 expects an empty text.
    const TextCase cases[] = {
        {0, 0.0f, "Triangle"},     {4, 1.0f, "Pulse 2"},
        {0, 0.5f, "Square"},       {1, 0.5f, "0"},
        {1, 1.0f, "+24"},          {5, 0.0f, "-24"},
        {3, 1.0f, "200"},          {7, 0.5f, "100"},
        {11, 1.0f, "Poly"},        {11, 0.5f, "Mono 2"},
        {12, 0.0f, "LPF24"},       {12, 1.0f, "HPF"},
        {13, 1.0f, "10.00"},       {13, 0.0f, "0.00"},
        {13, 0.2545f, "2.55"},     {15, 0.5f, "0.00"},
        {15, 0.75f, "+5.00"},      {15, 0.0f, "-10.00"},
        {24, 1.0f, "Sample&Hold"}, {28, 0.34f, "Saw"},
        {26, 0.49f, "Off"},        {31, 0.5f, "On"},
        {51, 1.0f, "On"},          {32, 0.0f, "No Assign"},
        {35, 1.0f, "Key Track"},   {38, 2.0f / 7.0f, "Amp Env"},
        {33, 1.0f, "LFO 2 Speed"}, {34, 0.51f, "+0.20"},
        {37, 0.5f, "0.00"},        {40, 0.0f, "-10.00"},
        {43, 0.49f, "-0.20"},      {44, 0.0f, "Bypass"},
        {47, 1.0f, "Gate Reverb"}, {44, 8.0f / 25.0f, "Tube Drive"},
        {50, 1.0f, "+2.00"},       {50, 0.25f, "-1.00"},
        {2, 1.0f, "127"},          {14, 0.5f, "64"},
        {45, 0.0f, "0"},           {49, 1.0f, "127"},
        {60, 0.5f, ""},            {25, 0.5f, "64"},
    };
    for (const auto& c : cases) {
        // A new provider for each case keeps values stored by earlier cases out of the result.
        PalvioTooltipProvider provider;
        provider.setParameter(c.index, c.value);
        EXPECT_EQ(provider.getTooltip(c.index), c.text) << "index " << c.index << " value " << c.value;
    }
}

// The destinations follow the picker's list, where the modulation envelope comes first.
TEST(PalvioTooltipProvider, MatrixDestinationsFollowThePickerOrder) {
    const char* const expected[] = {"No Assign",  "Pitch",       "Portamento", "Cutoff",    "Resonance",
                                    "Env Amount", "Noise",       "Output",     "Mod Env A", "Mod Env D",
                                    "Mod Env S",  "Mod Env R",   "Amp Env A",  "Amp Env D", "Amp Env S",
                                    "Amp Env R",  "LFO 1 Speed", "LFO 2 Speed"};
    PalvioTooltipProvider provider;
    for (int k = 0; k < 18; ++k) {
        // Eighteen entries span 0 to 1 in 17 steps, so k = 3 sends 3/17 for Cutoff and k = 17
        // sends exactly 1.
        provider.setParameter(42, float(k) / 17.0f);
        EXPECT_EQ(provider.getTooltip(42), expected[k]) << k;
    }
}

TEST(PalvioTooltipProvider, LfoSpeedShowsNoteValuesWhileItsTempoSyncIsOn) {
    const struct { unsigned long speed, sync, otherSync; } lfos[] = {{25, 27, 31}, {29, 31, 27}};
    for (const auto& lfo : lfos) {
        PalvioTooltipProvider provider;
        provider.setParameter(lfo.speed, 0.5f);
        // The other LFO's sync goes on first: the speed must still read as a number, which fails
        // if the two switches are swapped.
        provider.setParameter(lfo.otherSync, 1.0f);
        EXPECT_EQ(provider.getTooltip(lfo.speed), "64");
        // The speed is not sent again, so the text must be worked out from the stored speed and
        // the current sync state on reading.
        provider.setParameter(lfo.sync, 1.0f);
        EXPECT_EQ(provider.getTooltip(lfo.speed), "1/6");
        provider.setParameter(lfo.speed, 0.0f);
        EXPECT_EQ(provider.getTooltip(lfo.speed), "8/1");
        provider.setParameter(lfo.speed, 1.0f);
        EXPECT_EQ(provider.getTooltip(lfo.speed), "1/32");
        // 0.4 is below the switch's halfway point and counts as off; the stored speed of 1 reads
        // 127 again.
        provider.setParameter(lfo.sync, 0.4f);
        EXPECT_EQ(provider.getTooltip(lfo.speed), "127");
    }
}

TEST(PalvioTooltipProvider, EffectKnobCaptionsNameWhatTheChosenTypeDoes) {
    // The knob's own value is never set, as only the type decides the caption. In the last case
    // 0.1144 * 26 = 2.97 truncates to type 2, whereas rounding 0.1144 * 25 = 2.86 would give type
    // 3.
    const struct {
        unsigned long knob;
        unsigned long typeIndex;
        float type;
        const char* caption;
    } cases[] = {
        {45, 44, 0.0f, "----"},
        {46, 44, 0.0f, "----"},
        {45, 44, 8.0f / 25.0f, "TUBE GAIN"},
        {46, 44, 8.0f / 25.0f, "----"},
        {48, 47, 1.0f, "TIME"},
        {49, 47, 1.0f, "LEVEL"},
        {48, 47, 1.0f / 25.0f, "FREQ"},
        {49, 47, 2.0f / 25.0f, "HIGH GAIN"},
        // The caption truncates: just below type 3's own value still reads type 2.
        {45, 44, 3.0f / 26.0f - 0.001f, "LOW GAIN"},
    };
    for (const auto& c : cases) {
        PalvioTooltipProvider provider;
        provider.setParameter(c.typeIndex, c.type);
        EXPECT_EQ(provider.getCaption(c.knob), c.caption) << "knob " << c.knob << " type " << c.type;
    }
    PalvioTooltipProvider provider;
    // Only the first slot's type is set; the second slot's, index 47, stays at its initial 0,
    // whose caption is dashes.
    provider.setParameter(44, 1.0f);
    EXPECT_EQ(provider.getCaption(48), "----") << "the second slot reads its own type";
}

TEST(PalvioTooltipProvider, OtherParametersHaveNoCaption) {
    PalvioTooltipProvider provider;
    // Indices 44 and 47 select the captions of other knobs but have none themselves. No caption is
    // an empty string, distinct from the dashes of an effect knob without a function.
    for (unsigned long index : {0ul, 13ul, 44ul, 47ul, 50ul, 60ul})
        EXPECT_EQ(provider.getCaption(index), "") << index;
}

TEST(PalvioTooltipProvider, ServesTheHostThroughTheBaseInterface) {
    std::shared_ptr<velmar::sorvik::tooltip::SorvikTooltipProvider> provider =
        std::make_shared<PalvioTooltipProvider>();
    // Four filter types lie 1/3 apart, so this value is the second one.
    provider->setParameter(12, 1.0f / 3.0f);
    EXPECT_EQ(provider->getTooltip(12), "LPF12");
    EXPECT_EQ(provider->getTooltip(11), "Mono 1") << "a value never given reads 0";
}
